// How OpenDocument hands texts to the desktop, and FolderOfPath.
#include <gtest/gtest.h>

#include "online/open_document.h"
#include "support/online_fixture.h"

using namespace skyvane;

namespace {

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

TEST(OpenDocument, HandsTextsToTheShell) {
    test::TempFolder temp;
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
        OpenDocument(shell, c.text);
        ASSERT_EQ(shell.calls.size(), 1u) << c.legend;
        EXPECT_EQ(shell.calls[0].file, c.opened.file) << c.legend;
        EXPECT_EQ(shell.calls[0].parameters, c.opened.parameters) << c.legend;
        EXPECT_EQ(shell.calls[0].workingFolder, c.opened.workingFolder) << c.legend;
    }
}

}  // namespace
