// `cmake --install` into a temporary prefix: every file in its place, the desktop entry,
// AppStream data and manual pages as their tools read them, and the installed program started
// from a copy of the prefix that has no source tree or build folder near it.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "installed_files.h"
#include "support/run_program.h"
#include "support/temp_folder.h"

namespace skyvane::test {
namespace {

namespace fs = std::filesystem;

const fs::path Source = SKYVANE_SOURCE_DIR;

// Width and height from a PNG's header; {0, 0} for anything else.
std::pair<int, int> pngSize(const fs::path& file) {
    const std::string bytes = readFile(file).value_or("");
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || bytes.compare(12, 4, "IHDR") != 0)
        return {0, 0};
    const auto number = [&](std::size_t at) {
        int value = 0;
        for (std::size_t i = at; i < at + 4; ++i) value = value * 256 + static_cast<unsigned char>(bytes[i]);
        return value;
    };
    return {number(16), number(20)};
}

// The value of `key=` in a desktop entry; empty when it has none.
std::string entryValue(const std::string& entry, const std::string& key) {
    std::smatch match;
    if (!std::regex_search(entry, match, std::regex("(^|\n)" + key + "=([^\n]*)"))) return {};
    return match[2];
}

class Installed : public ::testing::Test {
protected:
    void SetUp() override {
        // A DESTDIR from outside would put the files elsewhere.
        const ProgramRun run = runProgram({SKYVANE_CMAKE, "--install", SKYVANE_BINARY_DIR, "--prefix", prefix.string()},
                                          {{"DESTDIR", std::nullopt}});
        ASSERT_EQ(run.exitCode, 0) << described(run);
    }

    TempFolder root{"skyvane-install"};
    fs::path prefix = root.path() / "prefix";
};

TEST_F(Installed, HasEveryFileInItsPlace) {
    for (const auto& file : installedFiles()) EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;
    for (const auto& program : Programs)
        EXPECT_EQ(::access((prefix / "bin" / program).c_str(), X_OK), 0) << program << " is not executable";

    // Every shipped language file, byte for byte.
    for (const auto& entry : fs::directory_iterator(Source / "i18n" / "languages")) {
        if (entry.path().extension() != ".lng") continue;
        const fs::path installed = prefix / "share" / "skyvane" / "Language" / entry.path().filename();
        EXPECT_EQ(readFile(installed), readFile(entry.path())) << installed;
    }
    for (int size : IconSizes) {
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        EXPECT_EQ(pngSize(prefix / "share/icons/hicolor" / folder / "apps" / (std::string(AppId) + ".png")),
                  std::make_pair(size, size))
            << folder;
    }
    // Nothing else lands in the prefix, such as the tests or the build's static libraries.
    const std::vector<std::string> files = installedFiles();
    const std::set<std::string> expected(files.begin(), files.end());
    for (const auto& entry : fs::recursive_directory_iterator(prefix)) {
        if (!entry.is_regular_file()) continue;
        const std::string relative = entry.path().lexically_relative(prefix).string();
        if (relative.rfind("share/skyvane/Language/", 0) == 0) continue;
        EXPECT_TRUE(expected.count(relative)) << "also installed: " << relative;
    }
}

// The desktop entry starts a program that is installed and shows an icon that is; the AppStream
// data launches that entry and names the installed programs.
TEST_F(Installed, DesktopEntryAndAppStreamDataNameWhatIsInstalled) {
    const std::string id = AppId;
    const std::string entry = readFile(prefix / "share/applications" / (id + ".desktop")).value_or("");
    const std::string exec = entryValue(entry, "Exec");
    EXPECT_TRUE(fs::is_regular_file(prefix / "bin" / exec.substr(0, exec.find(' ')))) << "Exec=" << exec;
    EXPECT_EQ(entryValue(entry, "Icon"), id);
    EXPECT_EQ(entryValue(entry, "GenericName"), "GPS status display");
    EXPECT_EQ(entryValue(entry, "Categories"), "Utility;Science;Geography;");

    const std::string metainfo = readFile(prefix / "share/metainfo" / (id + ".metainfo.xml")).value_or("");
    EXPECT_NE(metainfo.find("<id>" + id + "</id>"), std::string::npos);
    EXPECT_NE(metainfo.find("<launchable type=\"desktop-id\">" + id + ".desktop</launchable>"), std::string::npos);
    for (const auto& program : Programs)
        EXPECT_NE(metainfo.find("<binary>" + program + "</binary>"), std::string::npos) << program;
    // The release the metadata announces is the one built.
    EXPECT_NE(metainfo.find("<release version=\"" SKYVANE_VERSION "\""), std::string::npos);
}

struct Validation {
    const char* tool;
    std::vector<std::string> options;
    const char* file;  // relative to the prefix
};

void PrintTo(const Validation& v, std::ostream* os) { *os << v.tool << " " << v.file; }

class InstalledValidates : public Installed, public ::testing::WithParamInterface<Validation> {};

TEST_P(InstalledValidates, ByItsTool) {
    const Validation& v = GetParam();
    const std::string tool = onPath(v.tool);
    if (tool.empty()) GTEST_SKIP() << v.tool << " is not installed (scripts/install-deps.sh installs it)";
    std::vector<std::string> argv{tool};
    argv.insert(argv.end(), v.options.begin(), v.options.end());
    argv.push_back((prefix / v.file).string());
    const ProgramRun run = runProgram(argv);
    EXPECT_EQ(run.exitCode, 0) << described(run);
}

INSTANTIATE_TEST_SUITE_P(
    DesktopFiles, InstalledValidates,
    ::testing::Values(Validation{"desktop-file-validate", {}, "share/applications/org.skyvane.Skyvane.desktop"},
                      Validation{"appstreamcli", {"validate", "--no-net"}, "share/metainfo/org.skyvane.Skyvane.metainfo.xml"}),
    [](const auto& info) { return info.index == 0 ? std::string("DesktopEntry") : std::string("AppStream"); });

// Each manual page renders through man with all of groff's warnings on, and says nothing on
// standard error.
TEST_F(Installed, ManPagesRenderWithoutWarnings) {
    if (onPath("man").empty()) GTEST_SKIP() << "man is not installed (Debian: man-db)";
    for (const auto& program : Programs) {
        const fs::path page = prefix / "share/man/man1" / (program + ".1.gz");
        const ProgramRun run = runProgram({"man", "--warnings=w", "-l", page.string()},
                                          {{"MANWIDTH", "80"}, {"LC_ALL", "C.UTF-8"}, {"MANPAGER", "cat"}, {"PAGER", "cat"}});
        EXPECT_EQ(run.exitCode, 0) << program << ": " << described(run);
        EXPECT_EQ(run.err, "") << program;
        EXPECT_NE(run.out.find("NAME"), std::string::npos) << program;
        EXPECT_NE(run.out.find(program), std::string::npos) << program;
    }
}

// The options ("--baud", "-h") and environment variables ("SKYVANE_PORTS") a text names.
std::set<std::string> namesIn(std::string text) {
    // The manual page's escapes: "\-" is a minus, "\fB" and the like change the font.
    text = std::regex_replace(text, std::regex(R"(\\-)"), "-");
    text = std::regex_replace(text, std::regex(R"(\\f[BIRP])"), "");
    std::set<std::string> names;
    const std::regex name(R"((^|[^A-Za-z0-9_-])(--?[a-z][a-z0-9-]*[a-z0-9]|-[a-z]|SKYVANE_[A-Z_]+))");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), name); it != std::sregex_iterator(); ++it)
        names.insert((*it)[2]);
    return names;
}

// A manual page written by hand drifts from the program; it names the same options and
// variables as the program's --help.
TEST_F(Installed, ManPagesNameWhatHelpNames) {
    for (const auto& program : Programs) {
        const ProgramRun help = runProgram({(prefix / "bin" / program).string(), "--help"});
        ASSERT_EQ(help.exitCode, 0) << program << ": " << described(help);
        const std::string page = readFile(Source / "packaging" / "man" / (program + ".1")).value_or("");
        ASSERT_FALSE(page.empty()) << program;
        const std::set<std::string> inHelp = namesIn(help.out);
        const std::set<std::string> inPage = namesIn(page);
        std::vector<std::string> onlyHelp;
        std::vector<std::string> onlyPage;
        std::set_difference(inHelp.begin(), inHelp.end(), inPage.begin(), inPage.end(), std::back_inserter(onlyHelp));
        std::set_difference(inPage.begin(), inPage.end(), inHelp.begin(), inHelp.end(), std::back_inserter(onlyPage));
        EXPECT_TRUE(onlyHelp.empty()) << program << "(1) lacks " << ::testing::PrintToString(onlyHelp);
        EXPECT_TRUE(onlyPage.empty()) << program << " --help lacks " << ::testing::PrintToString(onlyPage);
        EXPECT_GE(inHelp.size(), 3u) << program;
    }
}

// --help and --version answer without a display: the window program must not start Qt for them.
TEST_F(Installed, HelpAndVersionNeedNoDisplay) {
    const EnvironmentChanges noDisplay{{"DISPLAY", std::nullopt},
                                       {"WAYLAND_DISPLAY", std::nullopt},
                                       {"QT_QPA_PLATFORM", std::nullopt}};
    for (const auto& program : Programs) {
        const std::string path = (prefix / "bin" / program).string();
        const ProgramRun version = runProgram({path, "--version"}, noDisplay);
        EXPECT_EQ(version.exitCode, 0) << program << ": " << described(version);
        EXPECT_EQ(version.out, program + " " SKYVANE_VERSION "\n");
        const ProgramRun help = runProgram({path, "--help"}, noDisplay);
        EXPECT_EQ(help.exitCode, 0) << program << ": " << described(help);
        EXPECT_EQ(help.out.rfind("usage: " + program + " ", 0), 0u) << help.out;
        EXPECT_EQ(help.err, "") << program;
    }
}

// The recordings' options are checked before Qt starts, so a mistyped one needs no display.
TEST_F(Installed, RecordingOptionsThatCannotBeUsedAreRefused) {
    const EnvironmentChanges noDisplay{{"DISPLAY", std::nullopt},
                                       {"WAYLAND_DISPLAY", std::nullopt},
                                       {"QT_QPA_PLATFORM", std::nullopt}};
    const struct {
        std::vector<std::string> options;
        const char* says;
    } cases[] = {
        {{"--play-speed", "3"}, "--play-speed takes 1, 2, 5 or 10, not 3"},
        {{"--play"}, "--play needs a value"},
        {{"--record", ""}, "--record needs a value"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> argv{(prefix / "bin" / "skyvane").string()};
        argv.insert(argv.end(), c.options.begin(), c.options.end());
        const ProgramRun run = runProgram(argv, noDisplay);
        EXPECT_EQ(run.exitCode, 2) << described(run);
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
}

// A copy of the installation elsewhere, away from the source tree and the build folder, started
// in a new home: it seeds its program folder from the installed language files (the system
// language's file becomes Standard.lng) and shows its window.
TEST_F(Installed, CopiedElsewhereSeedsItsFolderAndShowsItsWindow) {
    const fs::path elsewhere = root.path() / "elsewhere";
    fs::copy(prefix, elsewhere, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    fs::remove_all(prefix);
    const fs::path home = root.path() / "home";
    fs::create_directories(home);
    const fs::path shot = root.path() / "window.png";
    const ProgramRun run = runProgram({(elsewhere / "bin" / "skyvane").string()},
                                      {{"HOME", home.string()},
                                       {"XDG_CONFIG_HOME", (home / ".config").string()},
                                       {"XDG_DATA_HOME", (home / ".local/share").string()},
                                       {"SKYVANE_MACHINE_DIR", (home / "etc").string()},
                                       {"SKYVANE_PORTS", (root.path() / "no-receiver").string()},
                                       {"SKYVANE_SCREENSHOT", shot.string()},
                                       {"SKYVANE_SCREENSHOT_DELAY", "500"},
                                       {"QT_QPA_PLATFORM", "offscreen"},
                                       {"LANG", "de_DE.UTF-8"},
                                       {"LC_ALL", std::nullopt},
                                       {"LC_MESSAGES", std::nullopt},
                                       {"LANGUAGE", std::nullopt}},
                                      std::chrono::seconds(30));
    ASSERT_EQ(run.exitCode, 0) << described(run);

    const fs::path folder = home / ".local/share/skyvane/Language";
    const fs::path installed = elsewhere / "share/skyvane/Language";
    EXPECT_EQ(readFile(folder / "German.lng"), readFile(installed / "German.lng"));
    EXPECT_EQ(readFile(folder / "English.lng"), readFile(installed / "English.lng"));
    EXPECT_EQ(readFile(folder / "Standard.lng"), readFile(installed / "German.lng"));
    const auto [width, height] = pngSize(shot);
    EXPECT_GT(width, 100) << "no picture of the window";
    EXPECT_GT(height, 100);
}

}  // namespace
}  // namespace skyvane::test
