// GSV, satellites in view:
//
//   $GPGSV,3,1,11,03,03,111,00,04,15,270,00,06,01,010,00,13,06,292,00*74
//          8 10 12 |  |  |   |
//                  P  el az  SNR (up to the next comma, or to "*" for the last entry)
//   satellites in view: 12..C-1 with C = comma from 12; then up to 11 entries of four fields.
// An SNR field wider than two characters, or no comma after it, marks the last entry.
// Numbers are read with LeadingNumber (" 16" and "5x" are satellites 16 and 5).
#include "nmea/decoders.h"
#include "base/values.h"

namespace skyvane {

void DecodeGSV(std::string_view s, ReceiverState& rs) {
    rs.GsvSeen = 1;

    rs.WatchCount += 1;
    if (rs.WatchCount > 6) rs.WatchCount = 0;

    // A satellite drops out when seven GSV sentences in a row did not name it.
    for (int prn = SatelliteTable::First; prn <= SatelliteTable::Last; ++prn)
        if (rs.Satellites[prn].SeenStamp == rs.WatchCount) rs.Satellites[prn].InView = 0;

    int c = commaFrom(s, 12);
    if (auto field = chars(s, 12, c - 1))
        if (auto n = NumberOf(*field))
            if (auto r = RoundToInt16(*n)) rs.SatsInView = *r;

    for (int entry = 0; entry < 11; ++entry) {
        // Without a further comma the sentence has no more entries. (Walking on would start
        // again at the sentence header and write it into satellite rows.)
        int c2 = commaFrom(s, c + 1);
        if (c2 == 0) break;
        SatelliteRow scratch;  // stores for numbers without a row go nowhere
        SatelliteRow* row = &scratch;
        if (auto p = chars(s, c + 1, c2 - 1))
            if (auto r = RoundToInt16(LeadingNumber(*p)); r && SatelliteTable::hasRow(*r)) row = &rs.Satellites[*r];
        row->InView = 1;
        row->SeenStamp = rs.WatchCount;

        c = c2;
        c2 = commaFrom(s, c + 1);
        if (c2 == 0) break;  // a truncated entry: keep what it had
        assignIf(row->Elevation, chars(s, c + 1, c2 - 1), LeadingNumber);

        c = c2;
        c2 = commaFrom(s, c + 1);
        if (c2 == 0) {
            // No signal field before the "*": the azimuth stays, and the signal reads as the
            // walk reads it (from the "$" up to the "*", no number), so 0: not tracked.
            if (findFrom(s, '*', 1) > 0) row->Snr = 0;
            break;
        }
        assignIf(row->Azimuth, chars(s, c + 1, c2 - 1), LeadingNumber);

        c = c2;
        c2 = commaFrom(s, c + 1);
        const bool last = c2 == 0 || c2 - 3 > c;
        if (last) c2 = findFrom(s, '*', c + 1);
        assignIf(row->Snr, chars(s, c + 1, c2 - 1), LeadingNumber);
        c = c2;
        if (last) break;
    }
}

void CountSatellitesShown(ReceiverState& rs) {
    if (rs.GsvSeen == 0) {
        rs.SatsShown = rs.SatsInUse;
        return;
    }
    int count = 0;
    for (int prn = SatelliteTable::First; prn <= SatelliteTable::Last; ++prn)
        if (rs.Satellites[prn].InView == 1 && rs.Satellites[prn].Snr > 0) ++count;
    rs.SatsShown = PlainText(count);
}

}  // namespace skyvane
