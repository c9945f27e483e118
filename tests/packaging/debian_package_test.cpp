// The Debian package that `cpack -G DEB` makes from the build folder: its files, its control
// data (section, the libraries it depends on, no maintainer scripts) and lintian's verdict.
// One test, because building the package is the slow part.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "installed_files.h"
#include "support/run_program.h"
#include "support/temp_folder.h"

namespace skyvane::test {
namespace {

namespace fs = std::filesystem;

TEST(DebianPackage, BuildsWithEveryFileAndPassesLintian) {
    for (const char* tool : {"dpkg-deb", "dpkg-shlibdeps"})
        if (onPath(tool).empty()) GTEST_SKIP() << tool << " is not installed (Debian: dpkg-dev)";

    TempFolder root("skyvane-deb");
    const ProgramRun cpack = runProgram({SKYVANE_CPACK, "-G", "DEB", "--config",
                                         std::string(SKYVANE_BINARY_DIR) + "/CPackConfig.cmake", "-B",
                                         root.path().string()},
                                        {{"DESTDIR", std::nullopt}}, std::chrono::minutes(5));
    ASSERT_EQ(cpack.exitCode, 0) << described(cpack);
    fs::path deb;
    for (const auto& entry : fs::directory_iterator(root.path()))
        if (entry.path().extension() == ".deb") deb = entry.path();
    ASSERT_FALSE(deb.empty()) << "no package in " << root.path() << "\n" << cpack.out;
    EXPECT_EQ(deb.filename().string().rfind("skyvane_" SKYVANE_VERSION "_", 0), 0u) << deb;

    // The files, under /usr and owned by root.
    const ProgramRun contents = runProgram({"dpkg-deb", "-c", deb.string()});
    ASSERT_EQ(contents.exitCode, 0) << described(contents);
    std::set<std::string> listed;
    std::istringstream lines(contents.out);
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        ASSERT_TRUE(std::regex_match(line, match, std::regex(R"((\S+) (\S+)/(\S+) +\d+ \S+ \S+ \./(.*))"))) << line;
        EXPECT_EQ(match[2].str() + "/" + match[3].str(), "root/root") << line;
        if (match[1].str()[0] == '-') listed.insert(match[4]);
    }
    for (const auto& file : installedFiles()) EXPECT_TRUE(listed.count("usr/" + file)) << "missing: usr/" << file;
    EXPECT_EQ(listed.size(), installedFiles().size()) << contents.out;

    // The control data: dpkg-shlibdeps found the libraries, and there are no maintainer scripts.
    const ProgramRun fields = runProgram({"dpkg-deb", "-f", deb.string(), "Package", "Section", "Depends"});
    ASSERT_EQ(fields.exitCode, 0) << described(fields);
    EXPECT_NE(fields.out.find("Package: skyvane\n"), std::string::npos) << fields.out;
    EXPECT_NE(fields.out.find("Section: science\n"), std::string::npos) << fields.out;
    for (const char* library : {"libc6", "libqt6widgets6", "libqt6network6", "libqt6dbus6"})
        EXPECT_NE(fields.out.find(library), std::string::npos) << library << " missing from " << fields.out;
    const fs::path control = root.path() / "control";
    const ProgramRun extracted = runProgram({"dpkg-deb", "-e", deb.string(), control.string()});
    ASSERT_EQ(extracted.exitCode, 0) << described(extracted);
    for (const char* script : {"preinst", "postinst", "prerm", "postrm"})
        EXPECT_FALSE(fs::exists(control / script)) << script;

    const std::string lintian = onPath("lintian");
    if (lintian.empty()) GTEST_SKIP() << "lintian is not installed (scripts/install-deps.sh installs it)";
    const ProgramRun verdict = runProgram({lintian, "--tag-display-limit", "0", deb.string()}, {}, std::chrono::minutes(5));
    // Its warnings are shown, not failed on: they are listed where the packaging is described.
    std::cout << "lintian:\n" << verdict.out << verdict.err;
    EXPECT_EQ(verdict.exitCode, 0) << described(verdict);
    EXPECT_FALSE(std::regex_search(verdict.out, std::regex("(^|\n)E: "))) << verdict.out;
}

}  // namespace
}  // namespace skyvane::test
