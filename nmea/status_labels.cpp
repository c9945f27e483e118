#include "nmea/status_labels.h"

#include <cmath>
#include <string>

#include "base/cp1252.h"
#include "i18n/text_helpers.h"
#include "base/values.h"
#include "seams/control_names.h"

namespace skyvane {

namespace {

struct Rating {
    TextRow row;
    std::uint32_t colour;
};

// Zero is what a receiver sends without any reception. A negative value is no HDOP at all,
// so it is rated like zero instead of passing for a fair one.
Rating rateReception(double hdop) {
    if (hdop > 4) return {TextRow::ReceptionPoor, ReceptionRed};
    if (hdop > 0 && hdop < 2) return {TextRow::ReceptionGood, ReceptionGreen};
    if (hdop >= 2) return {TextRow::ReceptionFair, ReceptionYellow};
    return {TextRow::ReceptionNone, ReceptionRed};
}

std::string bufferCaption(const ReceiverState& rs, const LanguageTable& texts,
                          const std::string& unchanged) {
    const auto percent = RoundToInt16(static_cast<double>(rs.RxBuffer.size()) / 50);
    if (!percent) return unchanged;
    return texts.text(TextRow::BufferFill) + SignedText(*percent) + "%";
}

std::string altitudeCaption(const ReceiverState& rs, const LanguageTable& texts) {
    return texts.text(TextRow::AltitudeLead) + Format0_0(rs.Altitude) + " " + toLowerCp1252(rs.AltitudeUnit) +
           " (GeoID " + Format0_0(rs.GeoidSeparation) + " " + toLowerCp1252(rs.GeoidUnit) + ")";
}

std::string dgpsCaption(ReceiverState& rs, const LanguageTable& texts) {
    if (rs.FixQuality == 2) {
        rs.LastDgpsFixAt = rs.CycleTime;
        std::string caption = FillPlaceholders(texts.text(TextRow::DgpsWithAge), rs.DgpsAge);
        if (LeadingNumber(rs.DgpsStation) > 0) caption += texts.text(TextRow::DgpsStationLead) + rs.DgpsStation;
        return caption;
    }
    if (rs.FixQuality == 1 && rs.LastDgpsFixAt >= 0) {
        // Both are times of day; a midnight in between leaves the difference negative.
        double since = rs.CycleTime - rs.LastDgpsFixAt;
        since -= std::floor(since);
        return texts.text(TextRow::DgpsLostSince) + FormatHhNnSs(since);
    }
    if (rs.FixQuality != 1) rs.LastDgpsFixAt = -1;
    return texts.text(TextRow::NoDgps);
}

}  // namespace

std::string receptionRatingText(const LanguageTable& texts, double hdop) { return texts.text(rateReception(hdop).row); }
Colour receptionRatingColour(double hdop) { return rateReception(hdop).colour; }

void WriteClockLabel(ReceiverState& rs, WindowControls& window, const LanguageTable&) {
    window.setCaption(ctl::Uhrzeit, rs.ClockText);
}

void WriteOdometerLabel(ReceiverState& rs, WindowControls& window, const LanguageTable& texts) {
    window.setCaption(ctl::Kilometer, Format0_000(rs.Odometer) + " " + texts.text(TextRow::OdometerUnit));
}

void WriteLabelBlock(ReceiverState& rs, WindowControls& window, const LanguageTable& texts) {
    window.setCaption(ctl::GPS_Satelliten, FillPlaceholders(texts.text(TextRow::Satellites), rs.SatsShown,
                                                            PlainText(rs.SatsInView), rs.SatsInUse));

    window.setCaption(ctl::Buffer, bufferCaption(rs, texts, window.caption(ctl::Buffer)));

    const Rating rating = rateReception(rs.Hdop);
    rs.ReceptionColour = rating.colour;
    window.setCaption(ctl::GPS_Empfang, texts.text(TextRow::Reception) + SignedText(rs.Hdop) + texts.text(rating.row));

    window.setCaption(ctl::GPS_Hoehe, altitudeCaption(rs, texts));

    // Age and station come with GGA only, and the station lives for one pass: rewritten after
    // any other sentence, the label would drop the station and jump in width every second.
    if (rs.FixQuality == 2 && rs.GgaSeen != 1) return;
    window.setCaption(ctl::GPS_DGPS, dgpsCaption(rs, texts));
}

void WriteSpeedLabels(ReceiverState& rs, WindowControls& window, const LanguageTable& texts) {
    window.setCaption(ctl::Geschwindigkeit, SignedText(rs.Speed) + " " + texts.text(TextRow::SpeedUnit));
    window.setCaption(ctl::Geschwindigkeit2, PlainText(rs.Speed));
}

}  // namespace skyvane
