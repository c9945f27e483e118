#pragma once
// `OpenDocument`: every file and address the program opens goes through here to the desktop.
#include <string>
#include <string_view>

#include "i18n/language_table.h"
#include "seams/shell.h"
#include "seams/window.h"

namespace skyvane {

// The text up to and including its last "/"; empty when it has none.
std::string FolderOfPath(std::string_view text);

// What the desktop is asked to open.
struct OpenRequest {
    std::string file;
    std::string parameters;
    std::string workingFolder;
};

// How a text is read:
// - an address (a scheme such as "http:" or "https:" in front) is opened whole, with no
//   working folder;
// - a path that names an existing file or folder is opened whole, in its folder;
// - otherwise a program followed by a switch, "program /switch": the program is the part before
//   the first " /", the parameters everything from that "/" on, the folder the program's;
// - anything else is opened whole, in its folder.
OpenRequest ReadOpenRequest(const std::string& text);

// Hands the text to the shell as ReadOpenRequest reads it; onFailure hears why it could not
// be opened, at once or later from the event loop (see Shell::open).
void OpenDocument(Shell& shell, const std::string& text, OpenFailed onFailure);

// The box for a text the desktop could not open: LanguageTable `Messages` 144 as the title and
// 145 as the text, with #1 = the address or path as given (so that the user can open it by
// hand) and #2 = the opener's reason; a language file without these rows gets the English or
// German text of its own.
void ShowOpenFailure(MessageBoxes& boxes, const LanguageTable& texts, const std::string& text,
                     const std::string& reason);

}  // namespace skyvane
