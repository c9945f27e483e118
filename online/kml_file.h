#pragma once
// `WriteKmlFile`: the current position as a small KML document, Skyvane.kml in the program
// folder, which the desktop hands to the application registered for KML files.
#include <string>
#include <string_view>

#include "i18n/language_table.h"

namespace skyvane {

struct KmlValues {
    double LatDeg = 0;
    double LonDeg = 0;
    int Speed = 0;                 // km/h
    double AltitudeSmoothed = 0;   // m
    std::string date;              // today, in the user's short date format (Windows-1252)
    std::string time;              // the time of day as the user's locale writes it
};

// ProgramFolder + "/Skyvane.kml".
std::string KmlFilePath(const std::string& programFolder);

// The 37 lines, each ended by CR LF, in UTF-8. The description (LanguageTable `Text` 95 with
// speed, altitude, date and time) and the name (`Text` 96 without its placeholders) come from
// the language file; characters that would break the XML are written so that they cannot.
std::string KmlDocument(const KmlValues& values, const LanguageTable& texts, std::string_view logoHost);

// Creates or truncates the file at path and writes the document. Nothing at all while either
// coordinate is 0 (no position). False when nothing was written or the writing failed.
bool WriteKmlFile(const std::string& path, const KmlValues& values, const LanguageTable& texts,
                  std::string_view logoHost);

}  // namespace skyvane
