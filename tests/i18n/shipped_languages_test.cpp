// Where a program finds its shipped language files: next to itself in ../share/skyvane, and the
// source tree only while it is still in its build folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "i18n/shipped_languages.h"
#include "support/temp_folder.h"

namespace skyvane {
namespace {

namespace fs = std::filesystem;

struct Case {
    const char* what;
    const char* program;            // relative to the temporary folder
    bool installedFilesNextToIt;    // <program>/../../share/skyvane/Language exists
    bool sourceTreeThere;
    const char* expected;           // "installed", "source" or "" for none
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.program; }

class ShippedLanguages : public ::testing::TestWithParam<Case> {};

TEST_P(ShippedLanguages, FollowsTheOneRule) {
    const Case& c = GetParam();
    test::TempFolder root("skyvane-shipped");
    const fs::path build = root.path() / "build";
    const fs::path source = root.path() / "src" / "i18n" / "languages";
    const fs::path program = root.path() / c.program;
    fs::create_directories(program.parent_path());
    test::writeFile(program, "");
    const fs::path installed = program.parent_path().parent_path() / "share" / "skyvane" / "Language";
    if (c.installedFilesNextToIt) fs::create_directories(installed);
    if (c.sourceTreeThere) fs::create_directories(source);

    const fs::path found = shippedLanguageFolder(program, build, source);
    const std::string expected = c.expected;
    if (expected == "installed") EXPECT_EQ(found, installed.lexically_normal());
    else if (expected == "source") EXPECT_EQ(found, source);
    else EXPECT_TRUE(found.empty()) << found;
}

INSTANTIATE_TEST_SUITE_P(
    Places, ShippedLanguages,
    ::testing::Values(Case{"installed", "prefix/bin/skyvane", true, true, "installed"},
                      Case{"installed_without_source", "prefix/bin/skyvane", true, false, "installed"},
                      Case{"installed_into_the_build_folder", "build/stage/bin/skyvane", true, true, "installed"},
                      Case{"in_the_build_folder", "build/app/qt/skyvane", false, true, "source"},
                      Case{"build_folder_without_source", "build/app/qt/skyvane", false, false, ""},
                      Case{"copied_elsewhere", "copy/bin/skyvane", false, true, ""},
                      Case{"folder_named_like_the_build_folder", "build-old/app/qt/skyvane", false, true, ""},
                      Case{"dot_dot_out_of_the_build_folder", "build/../copy/skyvane", false, true, ""}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(ShippedLanguages, NoProgramPathFindsNothing) {
    EXPECT_TRUE(shippedLanguageFolder({}, "/", "/").empty());
}

// This test program lives in the build folder, so it reads the source tree's files.
TEST(ShippedLanguages, ThisProgramInItsBuildFolderReadsTheSourceTree) {
    EXPECT_EQ(shippedLanguageFolder(), fs::path(SKYVANE_SOURCE_DIR) / "i18n" / "languages");
}

}  // namespace
}  // namespace skyvane
