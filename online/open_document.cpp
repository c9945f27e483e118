/*
 * Turns a text the program wants opened into a request for the desktop shell, and shows a warning
 * box when opening fails. ReadOpenRequest decides whether the text is an address, an existing path
 * or a "program /switch" command line. OpenDocument hands the result to Shell::open together with
 * the failure callback. ShowOpenFailure builds the box from the language table, falling back to
 * built-in English or German text.
 */
#include "online/open_document.h"

#include <filesystem>
#include <utility>

#include "base/cp1252.h"
#include "i18n/text_helpers.h"

namespace skyvane {
namespace {

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// "scheme:" as addresses begin (RFC 3986): a letter, then letters, digits, "+", "-" or ".".
// One letter alone is not taken for a scheme.
bool isAddress(std::string_view text) {
    const auto colon = text.find(':');
    if (colon == std::string_view::npos || colon < 2 || !isAsciiLetter(text[0])) return false;
    for (std::size_t i = 1; i < colon; ++i) {
        const char c = text[i];
        if (!isAsciiLetter(c) && !isAsciiDigit(c) && c != '+' && c != '-' && c != '.') return false;
    }
    return true;
}

bool namesExistingItem(const std::string& text) {
    std::error_code ec;
    // With the error_code overload, exists does not throw; a path it cannot check counts as not
    // existing.
    return !text.empty() && std::filesystem::exists(text, ec);
}

}  // namespace

std::string FolderOfPath(std::string_view text) {
    const auto slash = text.rfind('/');
    // Only "/" counts as a separator: "/opt/app/run" gives "/opt/app/", and a path with
    // backslashes only gives empty.
    return slash == std::string_view::npos ? std::string() : std::string(text.substr(0, slash + 1));
}

OpenRequest ReadOpenRequest(const std::string& text) {
    if (isAddress(text)) return {text, {}, {}};
    // Only a text naming nothing that exists is split, so an existing file whose name holds " /"
    // opens whole.
    if (!namesExistingItem(text)) {
        // Example: "/usr/bin/tool /x /y" has its first " /" at 13, giving program "/usr/bin/tool",
        // parameters "/x /y" and folder "/usr/bin/".
        const auto switchAt = text.find(" /");
        if (switchAt != std::string::npos) {
            std::string program = text.substr(0, switchAt);
            while (!program.empty() && program.back() == ' ') program.pop_back();
            // A text that starts with " /" leaves an empty program and falls through to opening
            // the whole text.
            if (!program.empty()) {
                std::string folder = FolderOfPath(program);
                return {std::move(program), text.substr(switchAt + 1), std::move(folder)};
            }
        }
    }
    return {text, {}, FolderOfPath(text)};
}

void OpenDocument(Shell& shell, const std::string& text, OpenFailed onFailure) {
    const OpenRequest request = ReadOpenRequest(text);
    shell.open(request.file, request.parameters, request.workingFolder, std::move(onFailure));
}

void ShowOpenFailure(MessageBoxes& boxes, const LanguageTable& texts, const std::string& text,
                     const std::string& reason) {
    // A language file from before these rows still tells what failed and where to find it.
    const bool german = texts.currentLanguage == "german";
    const auto row = [&](MessageRow which, const char* english, const char* inGerman) {
        const std::string& found = texts.message(which);
        // An empty row stands for one the language file lacks; German is chosen only when
        // currentLanguage is exactly "german".
        return found.empty() ? ExpandLineBreaks(german ? inGerman : english) : found;
    };
    const std::string title = row(MessageRow::CannotOpenTitle, "Cannot open", "\xD6" "ffnen nicht m\xF6" "glich");
    const std::string templ =
        row(MessageRow::CannotOpenText,
            "This could not be opened:\xB5#1\xB5\xB5Reason: #2\xB5\xB5"
            "You can open it yourself, for example in your web browser or file manager.",
            "Dies konnte nicht ge\xF6" "ffnet werden:\xB5#1\xB5\xB5Grund: #2\xB5\xB5"
            "Sie k\xF6" "nnen es selbst \xF6" "ffnen, z. B. im Webbrowser oder im Dateimanager.");
    // Paths and the opener's words are UTF-8; the boxes show Windows-1252.
    boxes.show(title,
               FillPlaceholdersOnce(templ, utf8ToCp1252(text, MalformedUtf8::ByteItself),
                       utf8ToCp1252(reason, MalformedUtf8::ByteItself)),
               MsgIcon::Warning);
}

}  // namespace skyvane
