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
#include "nmea/sentences.h"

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

GsaSentence readGSA(std::string_view s) {
    GsaSentence g;
    const std::vector<std::string_view> f = sentenceFields(s);
    if (f.size() < 3) return g;
    g.fixType = std::string(f[2]);

    if (f.size() > 18)
        if (const auto id = NumberOf(f[18])) g.system = systemOfId(static_cast<long long>(*id));
    g.talker = f[0].size() >= 3 ? systemOfTalker(f[0].substr(1, 2)) : std::nullopt;
    if (!g.system && g.talker && *g.talker != Gnss::Gps) g.system = g.talker;

    for (std::size_t i = 3; i < f.size() && i <= 14; ++i) {
        const auto n = NumberOf(f[i]);
        if (!n || *n < 1 || *n > 999) continue;
        const int number = static_cast<int>(*n);
        if (g.system) g.used.push_back({*g.system, number});
        else if (const auto system = systemOfNumber(number)) g.used.push_back({*system, number});
    }
    return g;
}

void applyGSA(const GsaSentence& g, ReceiverState& rs) {
    if (!g.fixType) return;

    if (g.noFix()) {
        for (std::size_t k = 0; k < kGnssCount; ++k) clearUsed(rs, static_cast<Gnss>(k));
    } else if (g.system) {
        clearUsed(rs, *g.system);
    } else {
        for (const GsaSatellite& u : g.used) clearUsed(rs, u.system);
        // An empty GP GSA speaks for GPS; an empty GN one may be any system's (a receiver
        // sends one per system in turn) and clears nothing.
        if (g.used.empty() && g.talker == Gnss::Gps) clearUsed(rs, Gnss::Gps);
    }
    for (const GsaSatellite& u : g.used) markUsed(rs, u.system, u.number);
}

void DecodeGSA(std::string_view s, ReceiverState& rs) { applyGSA(readGSA(s), rs); }

}  // namespace skyvane
