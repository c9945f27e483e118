#pragma once
// `InternetUpdate`: asks the update server for a newer program version, a newer file of the
// current language or a file for the system's language, and offers at most one of them.
// Language files are fetched over the installed Standard.lng and loaded at once; a newer
// program is only announced, and the user is sent to the homepage for it.
//
// The server's update.ini:
//   [Version]     Version=<newest version>   german=/english=<announcement>
//   [Languages]   <language>=<status of its file; 0 = none>
//   [NewLanguage] german=/english=<offer; "#1" stands for the language>
//   [Text]        german=/english=<added to the new-version and the no-update messages>
#include <functional>
#include <string>
#include <string_view>

#include "seams/clock.h"
#include "seams/download.h"
#include "seams/window.h"
#include "i18n/language_table.h"

namespace skyvane {

// The program's version, major "." minor revision: 1.0.0 is "1.00".
inline constexpr const char* ProgramVersion = "1.00";

// "german" for German, "english" for every other language: the only two languages the
// messages of the check exist in.
std::string UiLanguage(const std::string& currentLanguage);

// The number at the start of a text, "." as the decimal point; 0 when it has none.
double Val(std::string_view text);

// True when the file reads as a language file: a [General] section with a Language.
bool IsLanguageFile(const std::string& path);

struct UpdateEnv {
    Download& download;
    MessageBoxes& boxes;
    EventPump& events;
    const LanguageTable& texts;   // `CurrentLanguage`, which a downloaded file may change
    std::string programFolder;
    // The English name of the system's language in lower case; empty: `CurrentLanguage`.
    std::string systemLanguage;
    std::string updateServer;     // address without a trailing "/"
    std::function<void()> openLanguage;   // loads the installed language file again
    std::function<void()> openHomepage;
};

// What a failed fetch is told as, from the language file (English where it lacks the row);
// empty when the reason is unknown or no network is reachable at all, where the designed
// texts stand.
std::string FetchFailureText(const LanguageTable& texts, const FetchFailure& failure);

// One check; updateMode 0 when the user asked for it, 1 at the first start (then an
// unreachable server is not reported, and a marker file of the system language is requested).
// The notice window and the hourglass are the caller's.
void InternetUpdate(UpdateEnv& env, int updateMode);

}  // namespace skyvane
