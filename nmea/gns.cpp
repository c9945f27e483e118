// GNS, fix data of several systems:
//
//   $GNGNS,122310.2,3722.425671,N,12258.856215,W,DAAA,14,0.9,1005.543,6.5,,,V*0E
//          time, lat, N/S, lon, E/W, mode per system, satellites, HDOP, altitude (m),
//          geoid separation (m), DGPS age, DGPS station, navigation status
// It carries what GGA carries, with the fix as one mode letter per system. It is rewritten
// into that GGA and decoded by the GGA walk, so both show alike.
#include "nmea/decoders.h"
#include "nmea/fields.h"
#include "nmea/sentences.h"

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

GnsSentence readGNS(std::string_view s) {
    const auto f = sentenceFields(s);
    const auto field = [&](std::size_t k) { return std::string(k < f.size() ? f[k] : std::string_view()); };
    GnsSentence g;
    g.time = field(1);
    g.latitude = field(2);
    g.latHemisphere = field(3);
    g.longitude = field(4);
    g.lonHemisphere = field(5);
    g.modes = field(6);
    g.satellites = field(7);
    g.hdop = field(8);
    g.altitude = field(9);
    g.geoidSeparation = field(10);
    g.dgpsAge = field(11);
    g.dgpsStation = field(12);
    return g;
}

std::string ggaText(const GnsSentence& g) {
    std::string gga = "$GPGGA";
    for (const std::string* text : {&g.time, &g.latitude, &g.latHemisphere, &g.longitude, &g.lonHemisphere})
        (gga += ',') += *text;
    (gga += ',') += qualityOfModes(g.modes);
    // Satellites, with the two digits GGA gives them.
    gga += ',';
    if (g.satellites.size() == 1) gga += '0';
    gga += g.satellites;
    (gga += ',') += g.hdop;
    (gga += ',') += g.altitude;
    gga += ",M,";
    gga += g.geoidSeparation;
    gga += ",M,";
    gga += g.dgpsAge;
    (gga += ',') += g.dgpsStation;
    gga += '*';
    return gga;
}

std::string GgaOfGns(std::string_view gns) { return ggaText(readGNS(gns)); }

// Through the text of that GGA, not field by field: the GGA walk reads its time field by
// position, and a GNS must show as the GGA it stands for would, whatever its widths.
void applyGNS(const GnsSentence& g, ReceiverState& rs, std::string_view clockCaption) {
    applyGGA(readGGA(ggaText(g)), rs, clockCaption);
}

void DecodeGNS(std::string_view s, ReceiverState& rs, std::string_view clockCaption) {
    applyGNS(readGNS(s), rs, clockCaption);
}

}  // namespace skyvane
