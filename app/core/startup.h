#pragma once
// Start-up (`WindowSession::Form_Load`) and the saving at the end (`WindowSession::EndeSpeichern`),
// with what they need of the platform beyond the window.
#include <filesystem>
#include <string>
#include <string_view>

#include "seams/screens.h"
#include "settings/stored_settings.h"
#include "settings/time_zone.h"

namespace skyvane {

// The program's file, looked for in the stored `Directory`.
inline constexpr std::string_view ProgramFileName = "skyvane";
// An executable of this name runs without the window procedure (a development build).
inline constexpr std::string_view UnhookedExecutableName = "Projekt1";

struct StartupPlatform {
    Screens& screens;
    const TimeZone& timeZone;
    // Where the language file, Update.ini and the KML file live: on this platform a folder the
    // user can write, filled with the shipped language files before the language file is
    // looked for.
    std::filesystem::path programFolder;
    // The language files that come with the program; empty when there are none.
    std::filesystem::path shippedLanguages;
    // The system's language in English, lower case ("german"): picks the first Standard.lng.
    std::string systemLanguage;
    std::filesystem::path currentDirectory;
    // The running program's file name, without its folder.
    std::string executableName;
};

// True when something of that name exists and can be examined; false for an empty file whose
// path holds a "." anywhere. So a folder counts as present.
bool FileExists(const std::filesystem::path& path);

// A desktop metric as stored (negative twips, or positive pixels) in twips: "-285" and "19"
// both give 285. A text that is no number gives 0.
double MetricTwips(std::string_view stored);

// The caption, menu and border sizes of "Control Panel\Desktop\WindowMetrics" (defaults for
// what is not stored: caption and menu 270 twips, border 15), as the window's frame width and
// caption-plus-menu height.
DesktopMetrics ReadDesktopMetrics();

}  // namespace skyvane
