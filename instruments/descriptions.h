#pragma once
// What a screen reader reads for the instruments and the data log: a name and a description of
// what each shows now, in the language file's words (`Text` rows 110 to 137). A file without
// those rows gets English ones, so the instruments never go nameless.
#include <optional>
#include <string>
#include <vector>

#include "i18n/language_table.h"
#include "nmea/sky.h"

namespace skyvane {

enum class Described { Speedometer, Compass, SkyView, Profile, SignalBar, DataLog };

std::string accessibleName(const LanguageTable& texts, Described what);

// "Speed 52 km/h, mean 40 km/h, maximum 88 km/h".
std::string describeSpeed(const LanguageTable& texts, double speed, double mean, double maximum);
// "Course 247 degrees, south-west": the direction word of the nearest of the eight points.
std::string describeCourse(const LanguageTable& texts, double courseDeg);
// "12 satellites in view, 9 used, strongest 12 (45 dB), 5 (41 dB), 17 (38 dB)": at most three,
// strongest first, a tie to the one earlier in the list; named as the sky view names them.
// With more than one system in view, one beyond the GPS table, the count per system too:
// "26 satellites in view (GPS 8, GLONASS 6, Galileo 5, BeiDou 7), 20 used, strongest ...".
std::string describeSky(const LanguageTable& texts, const std::vector<SkySatellite>& satellites, int inView,
                        const std::string& used);
// "Altitude 545 m, minimum 500 m, maximum 610 m"; without extremes yet only the altitude.
std::string describeAltitude(const LanguageTable& texts, double altitude, std::optional<int> minimum,
                             std::optional<int> maximum);
// "HDOP 0.9, good": the rating the reception label shows, without its brackets.
std::string describeReception(const LanguageTable& texts, double hdop);

}  // namespace skyvane
