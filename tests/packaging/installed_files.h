/*
 * Builds the list of paths, relative to the prefix, that an installation of the programs must
 * contain. Each program contributes its binary and its gzipped section-1 manual page, followed by
 * a fixed set of language, desktop, metainfo, icon and documentation files, and then one PNG icon
 * per size. The AppId supplies the base name of the desktop, metainfo and icon files.
 */
#pragma once
// The files an installation holds, relative to its prefix.
#include <string>
#include <vector>

namespace skyvane::test {

inline const char* const AppId = "org.skyvane.Skyvane";
inline const std::vector<std::string> Programs = {"skyvane", "skyvane-sim", "skyvane-replay"};
inline const std::vector<int> IconSizes = {16, 22, 24, 32, 48, 64, 128, 256};

// Entries come in a fixed order: programs, then fixed files, then sized icons. Three programs,
// nine fixed paths and eight sizes give 6 + 9 + 8 = 23 entries.
inline std::vector<std::string> installedFiles() {
    const std::string id = AppId;
    std::vector<std::string> files;
    for (const auto& program : Programs) {
        files.push_back("bin/" + program);
        files.push_back("share/man/man1/" + program + ".1.gz");
    }
    files.insert(files.end(), {"share/skyvane/Language/English.lng", "share/skyvane/Language/German.lng",
                               "share/applications/" + id + ".desktop", "share/metainfo/" + id + ".metainfo.xml",
                               "share/icons/hicolor/scalable/apps/" + id + ".svg", "share/doc/skyvane/README.md",
                               "share/doc/skyvane/LICENSE", "share/doc/skyvane/copyright",
                               "share/doc/skyvane/changelog.gz"});
    for (int size : IconSizes) {
        // A size of 48 gives the folder "48x48", the hicolor theme's naming for square icons.
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        files.push_back("share/icons/hicolor/" + folder + "/apps/" + id + ".png");
    }
    return files;
}

}  // namespace skyvane::test
