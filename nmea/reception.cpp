#include "nmea/reception.h"

namespace skyvane {

namespace {

struct Rating {
    TextRow row;
    Colour colour;
};

// Zero is what a receiver sends without any reception. A negative value is no HDOP at all,
// so it is rated like zero instead of passing for a fair one.
Rating rateReception(double hdop) {
    if (hdop > 4) return {TextRow::ReceptionPoor, ReceptionRed};
    if (hdop > 0 && hdop < 2) return {TextRow::ReceptionGood, ReceptionGreen};
    if (hdop >= 2) return {TextRow::ReceptionFair, ReceptionYellow};
    return {TextRow::ReceptionNone, ReceptionRed};
}

}  // namespace

TextRow receptionRatingRow(double hdop) { return rateReception(hdop).row; }
std::string receptionRatingText(const LanguageTable& texts, double hdop) { return texts.text(rateReception(hdop).row); }
Colour receptionRatingColour(double hdop) { return rateReception(hdop).colour; }

void NoteReception(ReceiverState& rs) {
    rs.ReceptionColour = rateReception(rs.Hdop).colour;
    if (rs.FixQuality == 2 && !rs.GgaSeen) return;
    if (rs.FixQuality == 2)
        rs.LastDgpsFixAt = rs.CycleTime;
    else if (rs.FixQuality != 1)
        rs.LastDgpsFixAt = -1;
}

}  // namespace skyvane
