#pragma once
// What each sentence says, as typed values: the read step of every decoder. Reading touches no
// receiver state; the decoders (decoders.h) put the values into it.
//
// A field the decoders would leave unchanged (the sentence does not hold it whole, or its number
// does not fit) is absent. An empty field is read as the decoders read it: an empty text, or 0
// for a number, unless the field's own comment says otherwise.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "nmea/talkers.h"

namespace skyvane {

// The time field of GGA and RMC as the clock reads it: by position from the "$" (counted from
// 1), whatever characters stand there, so a short time reads on into the next field.
struct TimeField {
    std::string text;     // position 8 up to the comma that ends the field
    double hour = 0;      // positions 8..9 as a number
    std::string minutes;  // positions 10..11
    std::string seconds;  // positions 12..13
    bool operator==(const TimeField&) const = default;
};
// Absent when no comma ends the field after position 8: an empty or missing time.
std::optional<TimeField> readTimeField(std::string_view sentence);

struct GgaSentence {
    std::optional<TimeField> time;
    std::optional<std::string> latitude, latHemisphere, longitude, lonHemisphere;  // hemispheres: first letter
    std::optional<double> fixQuality;  // the field's first character
    std::optional<std::string> satsInUse;
    std::optional<double> hdop;  // absent also when empty: an empty HDOP keeps the one before
    std::optional<double> altitude;
    std::optional<std::string> altitudeUnit;  // first letter
    std::optional<float> geoidSeparation;
    std::optional<std::string> geoidUnit;  // first letter
    std::optional<std::string> dgpsAge, dgpsStation;
    bool operator==(const GgaSentence&) const = default;
};
GgaSentence readGGA(std::string_view sentence);

struct VtgSentence {
    std::optional<float> course;     // true course, degrees
    std::optional<double> knotsKmh;  // the knots field, in km/h
    std::optional<double> kmh;       // the km/h field
    bool operator==(const VtgSentence&) const = default;
};
VtgSentence readVTG(std::string_view sentence);

struct RmcSentence {
    std::optional<TimeField> clock;   // the time field as the clock reads it
    std::optional<std::string> time;  // the time field between its commas
    std::optional<std::string> date;  // "ddmmyy"; absent unless six digits
    std::optional<std::string> latitude, latHemisphere, longitude, lonHemisphere;  // hemispheres: first letter
    std::optional<double> knots;
    std::optional<float> course;
    bool operator==(const RmcSentence&) const = default;
};
RmcSentence readRMC(std::string_view sentence);

// GNS's fields as the GGA it stands for takes them: texts, a field the sentence lacks read as
// empty.
struct GnsSentence {
    std::string time, latitude, latHemisphere, longitude, lonHemisphere;
    std::string modes;  // one mode letter per system
    std::string satellites, hdop, altitude, geoidSeparation, dgpsAge, dgpsStation;
    bool operator==(const GnsSentence&) const = default;
};
GnsSentence readGNS(std::string_view sentence);
// The GGA sentence a GNS sentence stands for ("$GPGGA,..." with the fix quality from the modes).
std::string ggaText(const GnsSentence& gns);

// One entry of the GPS table's walk, which reads a GP or GN GSV by position from its 12th
// character on.
struct GsvGpsEntry {
    int number = 0;  // the satellite number, rounded; 0 when it reads as none
    std::optional<double> elevation, azimuth, snr;
    // The entry ends in its azimuth in a sentence with a "*": no azimuth, and the SNR reads 0
    // (not tracked) on whatever signal the satellite was heard.
    bool untracked = false;
    bool operator==(const GsvGpsEntry&) const = default;
};

// A satellite of a system other than GPS, read field by field.
struct GsvSatellite {
    Gnss system = Gnss::Gps;
    int number = 0;
    std::optional<double> elevation, azimuth;  // absent when not a number
    double snr = 0;                            // 0 when not a number
    bool operator==(const GsvSatellite&) const = default;
};

struct GsvSentence {
    // The talker's own system; nullopt for GN and unknown talkers. GP, GN and unknown talkers
    // fill the GPS table.
    std::optional<Gnss> talker;
    bool fillsGpsTable() const { return !talker || *talker == Gnss::Gps; }
    // The NMEA 4.11 signal ID; 0 when the sentence names none.
    int signal = 0;
    // Satellites in view: read by position for the GPS table (absent unless a number that
    // rounds into 16 bits); the third field for another system's talker (absent unless 0..999).
    std::optional<int> inView;
    std::vector<GsvGpsEntry> gpsEntries;  // only for the GPS table
    // Of the other systems: the talker's own, or GLONASS and QZSS by number in a GP or GN one.
    std::vector<GsvSatellite> satellites;
    bool operator==(const GsvSentence&) const = default;
};
GsvSentence readGSV(std::string_view sentence);

struct GsaSatellite {
    Gnss system = Gnss::Gps;
    int number = 0;
    bool operator==(const GsaSatellite&) const = default;
};

struct GsaSentence {
    // The fix type field; absent when the sentence ends before it, and then says nothing.
    std::optional<std::string> fixType;
    bool noFix() const { return fixType == "1"; }
    // The one system the sentence speaks for: its system ID (NMEA 4.10 and later), else its
    // talker's system unless GPS. nullopt when it does not say.
    std::optional<Gnss> system;
    std::optional<Gnss> talker;
    // The used satellites, each of the system named, or by number range when none is.
    std::vector<GsaSatellite> used;
    bool operator==(const GsaSentence&) const = default;
};
GsaSentence readGSA(std::string_view sentence);

}  // namespace skyvane
