// How OpenDocument hands texts to the desktop, FolderOfPath, and the box for a text that could
// not be opened.
#include <gtest/gtest.h>

#include "online/open_document.h"
#include "support/online_fixture.h"

using namespace skyvane;

namespace {

// The result runs up to and including the last '/', and is empty when the text has none. A
// backslash does not count as a separator, so the path in the last case gives "".
TEST(FolderOfPath, UpToAndIncludingTheLastSlash) {
    const struct {
        const char* legend;
        const char* text;
        const char* folder;
    } cases[] = {
        {"file path", "/home/anna/.local/share/skyvane/Skyvane.kml", "/home/anna/.local/share/skyvane/"},
        {"folder with its slash", "/home/anna/", "/home/anna/"},
        {"file at the root", "/Skyvane.kml", "/"},
        {"no slash", "Skyvane.kml", ""},
        {"empty", "", ""},
        {"a backslash is a character like any other", "C:\\Programme\\Skyvane.kml", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(FolderOfPath(c.text), c.folder) << c.legend;
}

// OpenDocument makes exactly one shell call with a file, parameters and a working folder.
// Addresses beginning with http, https or mailto go whole, with no folder. Any other text is split
// at its first " /" into program and switches, unless the whole text names an existing file. The
// working folder is FolderOfPath of the file part, so "prog /quiet" gets none.
TEST(OpenDocument, HandsTextsToTheShell) {
    test::TempFolder temp;
    // This file really exists, so "my maps /x.kml" must stay whole even though it contains " /".
    const std::string spaced = (temp.path() / "my maps /x.kml").string();
    test::writeFile(spaced, "kml");
    const std::string spacedFolder = (temp.path() / "my maps /").string();

    const struct {
        const char* legend;
        std::string text;
        RecordingShell::Call opened;
    } cases[] = {
        {"KML file in its folder", "/home/anna/.local/share/skyvane/Skyvane.kml",
         {"/home/anna/.local/share/skyvane/Skyvane.kml", "", "/home/anna/.local/share/skyvane/"}},
        {"http address whole, no folder", "http://www.skyvane.example.de/", {"http://www.skyvane.example.de/", "", ""}},
        {"https address with slashes after the host",
         "https://www.openstreetmap.org/?mlat=48.5&mlon=11.5#map=8/48.5/11.5",
         {"https://www.openstreetmap.org/?mlat=48.5&mlon=11.5#map=8/48.5/11.5", "", ""}},
        {"an address with a blank before a slash stays whole", "https://example.org/a /b",
         {"https://example.org/a /b", "", ""}},
        {"mailto address", "mailto:info@skyvane.example.de", {"mailto:info@skyvane.example.de", "", ""}},
        {"program followed by a switch", "/usr/bin/prog /s", {"/usr/bin/prog", "/s", "/usr/bin/"}},
        {"program with two switches", "/opt/tool/run /a /b:c", {"/opt/tool/run", "/a /b:c", "/opt/tool/"}},
        {"program by name with a switch", "prog /quiet", {"prog", "/quiet", ""}},
        {"an existing path with a blank before a slash is not split", spaced, {spaced, "", spacedFolder}},
        {"a relative name", "Skyvane.kml", {"Skyvane.kml", "", ""}},
    };
    for (const auto& c : cases) {
        RecordingShell shell;
        OpenDocument(shell, c.text, {});
        ASSERT_EQ(shell.calls.size(), 1u) << c.legend;
        EXPECT_EQ(shell.calls[0].file, c.opened.file) << c.legend;
        EXPECT_EQ(shell.calls[0].parameters, c.opened.parameters) << c.legend;
        EXPECT_EQ(shell.calls[0].workingFolder, c.opened.workingFolder) << c.legend;
    }
}

// Row 144 of MessagesColumn is the title, and row 145 is the text, with #1 for what was opened and
// #2 for the reason. Substitution is not repeated, so a "#2" inside the address survives. For
// German, UTF-8 input is shown in its single-byte code-page form. The icon is a warning in every
// case.
TEST(ShowOpenFailure, NamesTheTextAndTheReason) {
    const struct {
        const char* legend;
        const char* language;
        const char* titleRow;  // Messages 144 and 145; empty: a file from before them
        const char* textRow;
        std::string text;
        std::string reason;
        std::string title;
        std::string shown;
    } cases[] = {
        {"rows of the language file", "english", "Nope", "Open #1 failed: #2.", "https://example.org/a",
         "no browser", "Nope", "Open https://example.org/a failed: no browser."},
        {"a #2 in the address stays as it is", "english", "Nope", "#1 / #2", "https://example.org/#2", "gone",
         "Nope", "https://example.org/#2 / gone"},
        {"the reason comes where the row puts it", "english", "Nope", "#2 (#1)", "/x.kml", "gone", "Nope",
         "gone (/x.kml)"},
        {"UTF-8 path and reason in the code page", "german", "Nope", "#1: #2", "/home/j\xC3\xB6rg/Skyvane.kml",
         "kein Programm f\xC3\xBCr KML", "Nope", "/home/j\xF6rg/Skyvane.kml: kein Programm f\xFCr KML"},
    };
    for (const auto& c : cases) {
        LanguageTable texts;
        texts.currentLanguage = c.language;
        texts.cells[144][MessagesColumn] = c.titleRow;
        texts.cells[145][MessagesColumn] = c.textRow;
        RecordingMessageBoxes boxes;
        ShowOpenFailure(boxes, texts, c.text, c.reason);
        ASSERT_EQ(boxes.boxes.size(), 1u) << c.legend;
        EXPECT_EQ(boxes.boxes[0].title, c.title) << c.legend;
        EXPECT_EQ(boxes.boxes[0].text, c.shown) << c.legend;
        EXPECT_EQ(boxes.boxes[0].icon, MsgIcon::Warning) << c.legend;
    }
}

// When rows 144 and 145 are empty, a built-in title is used per language, and French falls back to
// the English one. The text still puts the path on its own line between CR LF pairs and includes
// the reason. It leaves no '#' placeholder and no line-break mark behind.
TEST(ShowOpenFailure, LanguageFileWithoutTheRowsStillSaysWhatAndWhy) {
    const struct {
        const char* language;
        std::string title;
    } cases[] = {
        {"english", "Cannot open"},
        {"french", "Cannot open"},
        {"german", "\xD6" "ffnen nicht m\xF6" "glich"},
    };
    for (const auto& c : cases) {
        LanguageTable texts;
        texts.currentLanguage = c.language;
        RecordingMessageBoxes boxes;
        ShowOpenFailure(boxes, texts, "/data/Skyvane.kml", "xdg-open failed");
        ASSERT_EQ(boxes.boxes.size(), 1u) << c.language;
        EXPECT_EQ(boxes.boxes[0].title, c.title) << c.language;
        const std::string& shown = boxes.boxes[0].text;
        EXPECT_NE(shown.find("\r\n/data/Skyvane.kml\r\n"), std::string::npos) << c.language << ": " << shown;
        EXPECT_NE(shown.find("xdg-open failed"), std::string::npos) << c.language << ": " << shown;
        EXPECT_EQ(shown.find('#'), std::string::npos) << c.language << ": placeholder left in " << shown;
        EXPECT_EQ(shown.find('\xB5'), std::string::npos) << c.language << ": line break mark left in " << shown;
    }
}

}  // namespace
