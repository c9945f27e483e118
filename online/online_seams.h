#pragma once
// What the online extras get from the program around them.
#include <functional>
#include <string>

#include "seams/download.h"
#include "seams/shell.h"

namespace skyvane {

struct OnlineSeams {
    Shell* shell = nullptr;          // without it nothing opens
    Download* download = nullptr;    // without it nothing is fetched
    std::string programFolder;
    // The English name of the system's language in lower case, as the locale gives it.
    std::string systemLanguage;
    // Today's date in the user's short format and the time of day as the user's locale
    // writes it (Windows-1252); unset, they stay empty.
    std::function<std::string()> shortDate;
    std::function<std::string()> timeOfDay;
};

}  // namespace skyvane
