// GSA, satellites used in the fix:
//
//   $GNGSA,A,3,80,71,73,79,69,,,,,,,,1.83,1.09,1.47,2*0D
//          mode, fix type, 12 satellite fields, PDOP, HDOP, VDOP, system ID (NMEA 4.10 and later)
// Each GSA names the used satellites of one system: the one its system ID or its talker names;
// a GP or GN GSA without an ID names GPS numbers, or GLONASS and QZSS by their ranges. A GSA
// clears the marks of the systems it speaks for before setting its own; one without a fix
// (type 1) clears every system's.
#include <vector>

#include "base/values.h"
#include "nmea/decoders.h"
#include "nmea/fields.h"

namespace skyvane {

namespace {

void clearUsed(ReceiverState& rs, Gnss system) {
    if (system == Gnss::Gps) {
        for (int prn = SatelliteTable::First; prn <= SatelliteTable::Last; ++prn) rs.Satellites[prn].Used = false;
        return;
    }
    for (GnssSatellite& s : rs.OtherSatellites.rows)
        if (s.System == system) s.Row.Used = false;
}

void markUsed(ReceiverState& rs, Gnss system, int number) {
    if (system == Gnss::Gps || system == Gnss::Sbas) {
        if (SatelliteTable::hasRow(number)) rs.Satellites[number].Used = true;
        return;
    }
    if (GnssSatellite* s = rs.OtherSatellites.findOrAdd(system, number)) s->Row.Used = true;
}

}  // namespace

void DecodeGSA(std::string_view s, ReceiverState& rs) {
    const std::vector<std::string_view> f = sentenceFields(s);
    if (f.size() < 3) return;

    std::optional<Gnss> named;  // the one system the sentence speaks for, when it says so
    if (f.size() > 18)
        if (const auto id = NumberOf(f[18])) named = systemOfId(static_cast<long long>(*id));
    const auto talker = f[0].size() >= 3 ? systemOfTalker(f[0].substr(1, 2)) : std::nullopt;
    if (!named && talker && *talker != Gnss::Gps) named = talker;

    std::vector<std::pair<Gnss, int>> used;
    for (std::size_t i = 3; i < f.size() && i <= 14; ++i) {
        const auto n = NumberOf(f[i]);
        if (!n || *n < 1 || *n > 999) continue;
        const int number = static_cast<int>(*n);
        if (named) used.emplace_back(*named, number);
        else if (const auto system = systemOfNumber(number)) used.emplace_back(*system, number);
    }

    if (f[2] == "1") {
        for (std::size_t k = 0; k < kGnssCount; ++k) clearUsed(rs, static_cast<Gnss>(k));
    } else if (named) {
        clearUsed(rs, *named);
    } else {
        bool any = false;
        for (const auto& [system, number] : used) {
            (void)number;
            clearUsed(rs, system);
            any = true;
        }
        // An empty GP GSA speaks for GPS; an empty GN one may be any system's (a receiver
        // sends one per system in turn) and clears nothing.
        if (!any && talker == Gnss::Gps) clearUsed(rs, Gnss::Gps);
    }
    for (const auto& [system, number] : used) markUsed(rs, system, number);
}

}  // namespace skyvane
