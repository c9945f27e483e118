// GNS, fix data of several systems:
//
//   $GNGNS,122310.2,3722.425671,N,12258.856215,W,DAAA,14,0.9,1005.543,6.5,,,V*0E
//          time, lat, N/S, lon, E/W, mode per system, satellites, HDOP, altitude (m),
//          geoid separation (m), DGPS age, DGPS station, navigation status
// It carries what GGA carries, with the fix as one mode letter per system. It is rewritten
// into that GGA and decoded by the GGA walk, so both show alike.
#include "nmea/decoders.h"
#include "nmea/fields.h"

namespace skyvane {

namespace {

// The fix quality GGA would give for the best of the systems' mode letters.
char qualityOfModes(std::string_view modes) {
    // Ordered from the least to the most a mode letter says about the fix.
    constexpr std::string_view kRank = "NEMSAPDFR";
    constexpr std::string_view kQuality = "067813254";
    std::size_t best = 0;
    for (const char m : modes) {
        const std::size_t at = kRank.find(m);
        if (at != std::string_view::npos && at > best) best = at;
    }
    return kQuality[best];
}

}  // namespace

std::string GgaOfGns(std::string_view gns) {
    const auto f = sentenceFields(gns);
    const auto field = [&](std::size_t k) { return k < f.size() ? f[k] : std::string_view(); };
    std::string gga = "$GPGGA";
    for (std::size_t k = 1; k <= 5; ++k) (gga += ',') += field(k);
    (gga += ',') += qualityOfModes(field(6));
    // Satellites, with the two digits GGA gives them.
    gga += ',';
    if (field(7).size() == 1) gga += '0';
    gga += field(7);
    (gga += ',') += field(8);   // HDOP
    (gga += ',') += field(9);   // altitude
    gga += ",M,";
    gga += field(10);           // geoid separation
    gga += ",M,";
    gga += field(11);           // DGPS age
    (gga += ',') += field(12);  // DGPS station
    gga += '*';
    return gga;
}

void DecodeGNS(std::string_view s, ReceiverState& rs, std::string_view clockCaption) {
    DecodeGGA(GgaOfGns(s), rs, clockCaption);
}

}  // namespace skyvane
