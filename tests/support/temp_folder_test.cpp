// The temporary folder every test area builds on: it must go without a trace and touch nothing
// outside itself, and its files must hold exactly the bytes given.
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace skyvane::test {
namespace {

namespace fs = std::filesystem;

// All 256 values from 0x00 up, NUL included, so a write that stopped at a zero byte or changed
// line ends would show.
std::string allByteValues() {
    std::string bytes;
    for (int b = 0; b <= 0xFF; ++b) bytes += static_cast<char>(b);
    return bytes;
}

TEST(TempFolder, IsAFreshFolderOfItsOwnUnderTheTemporaryFolder) {
    const TempFolder first("skyvane-support");
    const TempFolder second("skyvane-support");
    EXPECT_NE(first.path(), second.path());
    for (const TempFolder* folder : {&first, &second}) {
        EXPECT_TRUE(fs::is_directory(folder->path()));
        EXPECT_TRUE(fs::is_empty(folder->path()));
        // mkdtemp fills the six X's with a unique suffix, so two folders with the same prefix
        // never share a path; rfind from 0 checks the name starts with the prefix.
        EXPECT_TRUE(fs::equivalent(folder->path().parent_path(), fs::temp_directory_path()));
        EXPECT_EQ(folder->path().filename().string().rfind("skyvane-support-", 0), 0u) << folder->path();
    }
}

TEST(TempFolder, ThrowsWhenNoneCanBeMade) {
    // The slash puts the pattern inside a folder that does not exist, so mkdtemp fails and the
    // constructor throws.
    EXPECT_THROW(TempFolder("skyvane-support-no-such-folder/x"), std::runtime_error);
}

TEST(TempFolder, GoesWithEverythingInItAndTouchesNothingOutside) {
    const TempFolder outside("skyvane-support");
    const fs::path guarded = outside.path() / "guarded";
    fs::create_directories(guarded);
    writeFile(guarded / "keep", "mine");
    fs::permissions(guarded, fs::perms::owner_read | fs::perms::owner_exec);

    fs::path removed;
    {
        const TempFolder folder("skyvane-support");
        removed = folder.path();
        folder.write("deep/er/file", "x");
        // Folders left without the owner's permissions go too, with what is in them.
        const fs::path locked = folder.path() / "locked";
        // The file is written before the permissions are taken away; locked is restricted last,
        // since after that inner can no longer be reached.
        writeFile(locked / "inner" / "file", "y");
        // Removal only works because the destructor gives locked its permissions back before it
        // walks into inner, and inner before its file.
        fs::permissions(locked / "inner", fs::perms::none);
        fs::permissions(locked, fs::perms::owner_read);
        // A link to a folder outside: the clean-up leaves that folder as it is.
        fs::create_directory_symlink(guarded, folder.path() / "link");
    }
    EXPECT_FALSE(fs::exists(removed));
    EXPECT_EQ(static_cast<unsigned>(fs::status(guarded).permissions() & fs::perms::all), 0500u)
        << "permissions of a linked folder changed";
    EXPECT_EQ(readFile(guarded / "keep"), std::optional<std::string>("mine"));
}

TEST(TempFolder, WriteCreatesTheFoldersAndKeepsEveryByte) {
    const TempFolder folder;
    const std::string bytes = allByteValues() + "\r\n\n\r";
    const std::string path = folder.write("Language/sub/Standard.lng", bytes);
    EXPECT_EQ(readFile(path), std::optional<std::string>(bytes));

    folder.write("Language/sub/Standard.lng", "short");
    EXPECT_EQ(readFile(path), std::optional<std::string>("short")) << "nothing of the longer file remains";
}

TEST(WriteFile, PutsANewFileInPlaceOfTheOld) {
    const TempFolder folder;
    const fs::path file = folder.path() / "store.reg";
    const fs::path other = folder.path() / "other name";
    writeFile(file, "before");
    // Both names share one file, so "other" shows whether writeFile replaced the file or overwrote
    // it in place.
    fs::create_hard_link(file, other);
    writeFile(file, "after");
    EXPECT_EQ(readFile(file), std::optional<std::string>("after"));
    EXPECT_EQ(readFile(other), std::optional<std::string>("before")) << "the old file was truncated, not replaced";
}

TEST(ReadFile, TellsAMissingFileFromAnEmptyOne) {
    const TempFolder folder;
    writeFile(folder.path() / "empty", "");
    // An empty file gives an empty string, not nullopt; a path whose folders are missing gives
    // nullopt like a missing file.
    EXPECT_EQ(readFile(folder.path() / "empty"), std::optional<std::string>(""));
    EXPECT_EQ(readFile(folder.path() / "missing"), std::optional<std::string>());
    EXPECT_EQ(readFile(folder.path() / "no" / "such" / "file"), std::optional<std::string>());
}

}  // namespace
}  // namespace skyvane::test
