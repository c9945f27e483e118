#pragma once
// The language file: the menu captions go straight onto the window, every other text into
// the LanguageTable, from which the rest of the program takes its texts by row.
#include <string>

#include "seams/window.h"
#include "i18n/language_table.h"

namespace skyvane {

// programFolder + "/Language/Standard.lng".
std::string LanguageFilePath(const std::string& programFolder);

// Whether a language file can be used at all: it reads, and names its language in [General]
// Language. A file that lacks rows is usable; its missing texts are empty.
bool LanguageFileUsable(const std::string& languageFile);

// Loads or reloads the language file. A menu caption without a key keeps the caption the item
// has now, so a first load falls back to the design captions and a reload to the previous
// file's; every other text without a key becomes empty. Menu captions keep "µ", the other
// texts turn it into CR LF. Missing sections, keys or the whole file are no error.
void OpenLanguage(const std::string& languageFile, LanguageTable& table, WindowControls& window,
                  MessageBoxes& boxes);

}  // namespace skyvane
