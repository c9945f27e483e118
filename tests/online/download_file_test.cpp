// DownloadFile keeps the previous file until a new one has arrived; FileExists as the
// download sees files.
#include <gtest/gtest.h>

#include <filesystem>

#include "online/download_file.h"
#include "support/online_fixture.h"

using namespace skyvane;
using skyvane::test::readFile;
using skyvane::test::ScriptedDownload;
using skyvane::test::writeFile;

namespace {

namespace fs = std::filesystem;

// Key into the scripted answers; a test that adds no answer for it gets a failed fetch.
constexpr const char* Url = "http://server/update.ini";

// Traced by the cases: a file with content exists; a missing path, an empty path, and an empty
// file or a folder whose path contains a dot do not.
TEST(FileExists, AsTheDownloadSeesFiles) {
    test::TempFolder temp;
    const fs::path base = temp.path();
    writeFile(base / "full.ini", "x");
    writeFile(base / "empty.ini", "");
    fs::create_directories(base / "folder.d");
    fs::create_directories(base / "folder");
    writeFile(base / "emptyfile", "");

    EXPECT_TRUE(FileExists((base / "full.ini").string())) << "a file with content";
    EXPECT_FALSE(FileExists((base / "missing.ini").string())) << "nothing of that name";
    EXPECT_FALSE(FileExists((base / "empty.ini").string())) << "an empty file with a dot in its path";
    EXPECT_FALSE(FileExists((base / "folder.d").string())) << "a folder with a dot in its path";
    EXPECT_FALSE(FileExists("")) << "no path";
    // The dot-free cases only hold when the temp folder's own path has no dot, so they are skipped
    // otherwise.
    if (base.string().find('.') == std::string::npos) {
        EXPECT_TRUE(FileExists((base / "folder").string())) << "a folder without a dot";
        EXPECT_TRUE(FileExists((base / "emptyfile").string())) << "an empty file without a dot";
    }
}

// Each test gets its own temp folder; the backup is the target's name with .tmp, in the same
// folder.
class DownloadFileTest : public ::testing::Test {
protected:
    test::TempFolder folder;
    std::string target = (folder.path() / "Update.ini").string();
    std::string backup = (folder.path() / "Update.tmp").string();
    ScriptedDownload download;
};

// In every outcome the target ends up holding either the new content or the old content, never a
// partial file, and no backup is left behind. An empty fetch still returns true but keeps "old".
TEST_F(DownloadFileTest, OutcomesOverAPreviousFile) {
    const struct {
        const char* legend;
        std::optional<ScriptedDownload::Answer> answer;  // none: the fetch fails, writes nothing
        bool accepted;
        bool result;
        const char* content;
    } cases[] = {
        {"fetched", ScriptedDownload::Answer{true, "new"}, true, true, "new"},
        {"fetch fails", std::nullopt, true, false, "old"},
        {"fetch fails after writing part of the file", ScriptedDownload::Answer{false, "ne"}, true, false, "old"},
        {"fetched, but the check turns the file down", ScriptedDownload::Answer{true, "garbage"}, false, false, "old"},
        {"fetched an empty file", ScriptedDownload::Answer{true, ""}, true, true, "old"},
    };
    for (const auto& c : cases) {
        // Rewritten for every case, because a case that succeeds replaces it.
        writeFile(target, "old");
        download.answers.clear();
        if (c.answer) download.answers[Url] = *c.answer;
        const FileCheck accept = [&](const std::string&) { return c.accepted; };

        EXPECT_EQ(DownloadFile(download, Url, target, accept), c.result) << c.legend;
        EXPECT_EQ(readFile(target), std::optional<std::string>(c.content)) << c.legend;
        EXPECT_FALSE(fs::exists(backup)) << c.legend << ": no backup left behind";
    }
}

// During the fetch the target is gone and the old content sits in the backup, replacing a stale
// one; the fetch then fails and the old content comes back.
TEST_F(DownloadFileTest, PreviousFileWaitsInItsBackupDuringTheFetch) {
    writeFile(target, "old");
    writeFile(backup, "stale backup of an earlier run");
    download.onFetch = [&](const std::string& fetchedInto) {
        EXPECT_EQ(fetchedInto, target);
        EXPECT_FALSE(fs::exists(target));
        EXPECT_EQ(readFile(backup), std::optional<std::string>("old"));
    };
    EXPECT_FALSE(DownloadFile(download, Url, target));
    EXPECT_EQ(readFile(target), std::optional<std::string>("old"));
    ASSERT_EQ(download.fetched.size(), 1u);
}

TEST_F(DownloadFileTest, WithoutPreviousFile) {
    EXPECT_FALSE(DownloadFile(download, Url, target)) << "fails";
    EXPECT_FALSE(fs::exists(target));

    download.answers[Url] = {false, "part"};
    EXPECT_FALSE(DownloadFile(download, Url, target)) << "fails after writing a part";
    EXPECT_FALSE(fs::exists(target)) << "a half file is no file";

    download.answers[Url] = {true, "new"};
    EXPECT_TRUE(DownloadFile(download, Url, target));
    EXPECT_EQ(readFile(target), std::optional<std::string>("new"));
}

// For a target ending in .tmp, an existing file is deleted before the fetch and the fetched file
// is deleted afterwards, even though the call returns true.
TEST_F(DownloadFileTest, TargetEndingInTmpIsDeletedBeforeAndAfter) {
    const std::string marker = (folder.path() / "temp.tmp").string();
    writeFile(marker, "left from before");
    download.answers[Url] = {true, "marker"};
    download.onFetch = [&](const std::string&) { EXPECT_FALSE(fs::exists(marker)) << "deleted before"; };
    EXPECT_TRUE(DownloadFile(download, Url, marker));
    EXPECT_FALSE(fs::exists(marker)) << "the fetched file goes too";
}

// When the previous file cannot be moved to its backup, nothing is fetched, false is returned and
// the target keeps its content.
TEST_F(DownloadFileTest, PreviousFileThatCannotBeBackedUpIsNotRisked) {
    // A folder of the backup's name: the previous file cannot move there.
    writeFile(target, "old");
    // The folder holds a file, so it is not empty.
    fs::create_directories(backup);
    writeFile(fs::path(backup) / "inside", "x");
    download.answers[Url] = {true, "garbage"};
    EXPECT_FALSE(DownloadFile(download, Url, target, [](const std::string&) { return false; }));
    EXPECT_TRUE(download.fetched.empty()) << "nothing fetched";
    EXPECT_EQ(readFile(target), std::optional<std::string>("old"));
}

}  // namespace
