#pragma once
// The program's web addresses. They are stored values under "Software\Skyvane\Programm", read
// at each use, so that a site that moves needs no new program (and tests can point them at a
// server of their own). A value that is not stored gives the default.
#include <string>

namespace skyvane {

// Value names and defaults.
inline constexpr const char* HomepageGermanValue = "HomepageGerman";
inline constexpr const char* HomepageGermanDefault = "https://www.skyvane.example.de/";
inline constexpr const char* HomepageInternationalValue = "HomepageInternational";
inline constexpr const char* HomepageInternationalDefault = "https://www.skyvane.example.org/";
inline constexpr const char* UpdateServerValue = "UpdateServer";
inline constexpr const char* UpdateServerDefault = "https://www.skyvane.example.de";
inline constexpr const char* LogoHostValue = "LogoHost";
inline constexpr const char* LogoHostDefault = "https://www.skyvane.example.de";

std::string GermanHomepage();
std::string InternationalHomepage();
// The German homepage for "german", the international one for every other language.
std::string Homepage(const std::string& currentLanguage);
// The update server and the host of the KML file's logo, without a trailing "/": the paths
// that follow begin with one.
std::string UpdateServer();
std::string LogoHost();

}  // namespace skyvane
