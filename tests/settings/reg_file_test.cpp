// The store file on disk: private, saved atomically, kept whole when a save fails, and read as
// far as it goes when damaged.
#include <csignal>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "settings/registry.h"
#include "support/store_files.h"

namespace skyvane {
namespace {

namespace fs = std::filesystem;
using test::folderEntries;
using test::permissionBits;
using test::readFile;
using test::writeFile;

// Backslashes separate the key levels under HKEY_CURRENT_USER.
const std::string Programm = "Software\\Skyvane\\Programm";

// Members start up in declaration order. The temp folder must exist before the folder paths are
// built from it, and the folder paths before the registry.
class RegFileTest : public ::testing::Test {
protected:
    test::TempFolder temp;
    RegistryFolders folders{temp.path() / "config" / "skyvane", temp.path() / "etc" / "skyvane"};
    Registry registry{folders};

    fs::path userFile() const { return folders.currentUser / RegFile::FileName; }
    // A fresh Registry reads what is on disk rather than what the fixture's registry holds in
    // memory. "DEFAULT" marks a missing value.
    std::string read(std::string_view key, std::string_view name) {
        return Registry(folders).readString(HKEY_CURRENT_USER, key, name, "DEFAULT");
    }
};

// Whether this process can write where permissions say it may not (root can).
bool permissionsBindUs() { return ::geteuid() != 0; }

// A umask of 0 would leave new files open to all, so the private modes checked here must be set by
// the store itself.
TEST_F(RegFileTest, NewStoreIsPrivateWhateverTheUmask) {
    // umask returns the old mask. It is put back before the ASSERT, because a failing ASSERT
    // returns early.
    const mode_t old = ::umask(0);
    const bool written = registry.writeString(HKEY_CURRENT_USER, Programm, "Directory", "/x");
    ::umask(old);
    ASSERT_TRUE(written);
    // The parent folder created by the save is made private as well.
    EXPECT_EQ(permissionBits(temp.path() / "config"), 0700u);
    EXPECT_EQ(permissionBits(folders.currentUser), 0700u);
    EXPECT_EQ(permissionBits(userFile()), 0600u);
}

// A store that already exists with mode 0644 becomes 0600 once it is saved.
TEST_F(RegFileTest, SavingMakesAnOpenStorePrivate) {
    writeFile(userFile(), "[HKEY_CURRENT_USER\\Software\\Skyvane\\Programm]\n\"Directory\"=\"/x\"\n");
    fs::permissions(userFile(), fs::perms(0644));
    ASSERT_TRUE(registry.writeString(HKEY_CURRENT_USER, Programm, "Directory", "/y"));
    EXPECT_EQ(permissionBits(userFile()), 0600u);
}

// After five saves and a delete, which saves too, no temporary file is left beside the store.
TEST_F(RegFileTest, SavesLeaveOnlyTheStoreBehind) {
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(registry.writeString(HKEY_CURRENT_USER, Programm, "DezBreite", std::to_string(i)));
    }
    ASSERT_TRUE(registry.deleteKey(HKEY_CURRENT_USER, Programm));
    EXPECT_EQ(folderEntries(folders.currentUser), std::vector<std::string>{RegFile::FileName});
}

// "POSTOP" matches the stored "PosTop", so names compare without case. An unchanged inode shows
// the file was not replaced, because a save by rename would give a new one.
TEST_F(RegFileTest, WritingTheStoredTextAgainLeavesTheFileAlone) {
    ASSERT_TRUE(registry.writeString(HKEY_CURRENT_USER, Programm, "PosTop", "120"));
    struct stat before {};
    ASSERT_EQ(::stat(userFile().c_str(), &before), 0);
    EXPECT_TRUE(registry.writeString(HKEY_CURRENT_USER, Programm, "POSTOP", "120"));
    struct stat after {};
    ASSERT_EQ(::stat(userFile().c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "saved although nothing changed";
}

// The copies of damaged stores in the folder, oldest first.
std::vector<std::string> damagedCopies(const fs::path& folder) {
    std::vector<std::string> copies;
    for (const std::string& name : folderEntries(folder)) {
        if (name.starts_with("registry.reg.damaged-")) copies.push_back(name);
    }
    return copies;
}

// "registry.reg.damaged-YYYYmmdd-HHMMSS", with a "-N" when that second already has a copy.
bool isDamagedCopyName(const std::string& name) {
    // The stamp is what follows the prefix.
    const std::string stamp = name.substr(std::string("registry.reg.damaged-").size());
    // It needs 8 date digits, a dash at index 8 and 6 time digits, which makes at least 15
    // characters.
    if (stamp.size() < 15 || stamp[8] != '-') return false;
    // Every position except index 8 must be a digit.
    for (std::size_t i = 0; i < 15; ++i) {
        if (i != 8 && (stamp[i] < '0' || stamp[i] > '9')) return false;
    }
    // Anything after the 15 characters must start with a dash, as the "-N" count does; the count's
    // digits are not checked.
    return stamp.size() == 15 || stamp[15] == '-';
}

// The lines before and after the junk are kept. The last value has no closing quote or newline and
// is dropped. The original is copied aside when it is read, and the damage is reported once.
TEST_F(RegFileTest, DamagedStoreKeepsItsGoodLinesAndTheOriginalBesideIt) {
    const std::string damaged =
        "[HKEY_CURRENT_USER\\Software\\Skyvane\\Programm]\n"
        "\"OrgCapHeight\"=\"600\"\n"
        "\x01\x02 junk \xFF\xFE\n"
        "\"BorderWidth\"=\"60\"\n"
        "\"DezBreite\"=\"52.5";
    writeFile(userFile(), damaged);
    EXPECT_EQ(registry.readString(HKEY_CURRENT_USER, Programm, "OrgCapHeight", "NO"), "600");
    const std::vector<std::string> copies = damagedCopies(folders.currentUser);
    // The copy exists after a read alone, before any save.
    ASSERT_EQ(copies.size(), 1u) << "kept when read, before any save";
    EXPECT_TRUE(isDamagedCopyName(copies[0])) << copies[0];
    // The copy holds the damaged bytes unchanged.
    EXPECT_EQ(readFile(folders.currentUser / copies[0]).value_or(""), damaged);
    // The notice names the copy. Taking the notice clears it.
    EXPECT_EQ(registry.takeDamageNotice(), "settings file was damaged; kept as " + copies[0] + "; defaults used");
    EXPECT_EQ(registry.takeDamageNotice(), "") << "said once";

    // A save rewrites the store from the values that were read, so the junk line goes.
    ASSERT_TRUE(registry.writeString(HKEY_CURRENT_USER, Programm, "WindowState", "0"));
    EXPECT_EQ(read(Programm, "OrgCapHeight"), "600");
    EXPECT_EQ(read(Programm, "BorderWidth"), "60");
    EXPECT_EQ(read(Programm, "WindowState"), "0");
    EXPECT_EQ(read(Programm, "DezBreite"), "DEFAULT");
    EXPECT_EQ(readFile(userFile()).value_or("").find("junk"), std::string::npos);

    // The repaired store is clean: later saves and starts leave the kept original as it is.
    ASSERT_TRUE(registry.writeString(HKEY_CURRENT_USER, Programm, "WindowState", "1"));
    Registry later(folders);
    EXPECT_EQ(later.readString(HKEY_CURRENT_USER, Programm, "WindowState", "D"), "1");
    EXPECT_EQ(later.takeDamageNotice(), "");
    EXPECT_EQ(damagedCopies(folders.currentUser), copies);
    EXPECT_EQ(readFile(folders.currentUser / copies[0]).value_or(""), damaged);
}

// Every start that finds damage adds a copy, and the oldest copy beyond five is removed. With five
// earlier copies, each run moves the first copy along: earlier[1] after the first run, earlier[2]
// after the second.
TEST_F(RegFileTest, EachDamagedStoreIsKeptAndOnlyTheFiveNewestStay) {
    // Damage found in earlier runs, the oldest first; a plain ".damaged" of older versions is
    // no copy of this kind and stays.
    const std::vector<std::string> earlier = {"registry.reg.damaged-20240101-100000",
                                              "registry.reg.damaged-20240102-100000",
                                              "registry.reg.damaged-20240103-100000",
                                              "registry.reg.damaged-20240104-100000",
                                              "registry.reg.damaged-20240104-100000-2"};
    for (const std::string& name : earlier) writeFile(folders.currentUser / name, name);
    writeFile(folders.currentUser / "registry.reg.damaged", "older version");

    for (int run = 0; run < 2; ++run) {
        // The first line is damage, and the run number makes each run's store differ, so the new
        // copy can be matched.
        const std::string damaged = "\x7F" + std::to_string(run) + "\n[HKEY_CURRENT_USER\\Software]\n\"A\"=\"1\"\n";
        writeFile(userFile(), damaged);
        // A fresh Registry stands for a new program start reading the damaged store.
        Registry started(folders);
        EXPECT_EQ(started.readString(HKEY_CURRENT_USER, "Software", "A", "D"), "1");
        EXPECT_NE(started.takeDamageNotice(), "") << "run " << run;
        const std::vector<std::string> copies = damagedCopies(folders.currentUser);
        ASSERT_EQ(copies.size(), 5u) << "run " << run;
        // The last name in the list is this run's copy.
        EXPECT_EQ(readFile(folders.currentUser / copies.back()).value_or(""), damaged) << "run " << run;
        EXPECT_EQ(copies.front(), earlier[static_cast<std::size_t>(run) + 1]) << "the oldest is dropped";
    }
    // The plain ".damaged" file matches neither pattern and is never removed.
    EXPECT_EQ(readFile(folders.currentUser / "registry.reg.damaged").value_or(""), "older version");

    // A run that ended before it could save: the same damage at the next start is kept once.
    Registry again(folders);
    EXPECT_EQ(again.readString(HKEY_CURRENT_USER, "Software", "A", "D"), "1");
    // The store is unchanged since its last copy, so this start neither notices the damage nor
    // copies it again.
    EXPECT_EQ(again.takeDamageNotice(), "");
    EXPECT_EQ(damagedCopies(folders.currentUser).size(), 5u);
}

// The machine store is read past its junk line, but it is never copied and its damage is never
// reported.
TEST_F(RegFileTest, MachineStoreIsReadDamagedButNeverCopied) {
    writeFile(folders.localMachine / RegFile::FileName, "junk\n[HKEY_LOCAL_MACHINE\\Software]\n\"A\"=\"1\"\n");
    EXPECT_EQ(registry.readString(HKEY_LOCAL_MACHINE, "Software", "A", "D"), "1");
    EXPECT_EQ(registry.takeDamageNotice(), "");
    EXPECT_EQ(folderEntries(folders.localMachine), std::vector<std::string>{RegFile::FileName});
}

// Files left by saves that were interrupted, and their look-alikes that are not ours.
TEST_F(RegFileTest, StrayTemporaryFilesOfEarlierRunsAreRemovedAtStartAndBeforeEachSave) {
    struct Stray {
        const char* name;
        bool old;  // older than this program
        bool removed;
    };
    // Only a hidden ".registry.reg." name with exactly six letters or digits, and older than the
    // program, is removed.
    const std::vector<Stray> strays = {
        {".registry.reg.a1B2c3", true, true},
        {".registry.reg.Zz9999", true, true},
        {".registry.reg.x1y2z3", false, false},   // as new as a save running now
        {".registry.reg.a1B2c", true, false},     // not the pattern: five letters
        {".registry.reg.a1B2c3d", true, false},   // seven
        {".registry.reg.a1-2c3", true, false},    // a character mkostemp never uses
        {"registry.reg.a1B2c3", true, false},     // not hidden
        {".other.reg.a1B2c3", true, false},
        {".registry.reg.damaged", true, false},
    };
    // Each stray gets a cut-off store, and the old ones are backdated.
    const auto plant = [&] {
        for (const Stray& s : strays) {
            writeFile(folders.currentUser / s.name, "[HKEY_CURRENT_USER\\Soft");
            // Both the access and the modification time are set to a fixed second well in the
            // past.
            const timespec past[2] = {{1'000'000'000, 0}, {1'000'000'000, 0}};
            if (s.old) {
                ASSERT_EQ(::utimensat(AT_FDCWD, (folders.currentUser / s.name).c_str(), past, 0), 0);
            }
        }
    };
    const auto expectCleaned = [&](const char* when) {
        for (const Stray& s : strays) {
            EXPECT_EQ(!fs::exists(folders.currentUser / s.name), s.removed) << s.name << " " << when;
        }
    };
    // A folder of that name is not a file this store made.
    fs::create_directories(folders.currentUser / ".registry.reg.Dir123");
    // The folder is backdated too, so being a folder is the only thing that keeps it.
    const timespec past[2] = {{1'000'000'000, 0}, {1'000'000'000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (folders.currentUser / ".registry.reg.Dir123").c_str(), past, 0), 0);

    plant();
    // There is no store yet, so the read gives the default, yet it still cleans at start.
    EXPECT_EQ(registry.readString(HKEY_CURRENT_USER, Programm, "Directory", "D"), "D");
    expectCleaned("at start");

    // Strays planted after start must be removed by the save itself.
    plant();
    ASSERT_TRUE(registry.writeString(HKEY_CURRENT_USER, Programm, "Directory", "/x"));
    expectCleaned("after a save");
    EXPECT_TRUE(fs::is_directory(folders.currentUser / ".registry.reg.Dir123"));
}

// Cut at every byte, the store must give each value whole or give the default, never part of a
// value.
TEST_F(RegFileTest, StoreCutAnywhereReadsEachValueWholeOrAsTheDefault) {
    struct Stored {
        std::string key, name, text;
    };
    // The texts hold quotes, a comma, a line break and high bytes, so their escaped forms span
    // several characters that a cut can split.
    const std::vector<Stored> stored = {
        {Programm, "Directory", "/home/anna/Sky \"vane\""},
        {Programm, "DezBreite", "52,1234"},
        {"Software\\Skyvane\\GPS_Status", "FontName", "Arial\r\n\x80\xB5"},
        {"Software\\Skyvane\\GPS_Status", "ForeColor", "65535"},
    };
    for (const Stored& s : stored) ASSERT_TRUE(registry.writeString(HKEY_CURRENT_USER, s.key, s.name, s.text));
    // A second section for the same key is appended with a dword, 0x0c = 12, so that one value
    // sits on the file's last line.
    const std::string whole =
        readFile(userFile()).value_or("") +
        "[HKEY_CURRENT_USER\\Software\\Skyvane\\Programm]\n\"Count\"=dword:0000000c\n";

    // Cut positions run from an empty file up to the whole file.
    for (std::size_t cut = 0; cut <= whole.size(); ++cut) {
        writeFile(userFile(), whole.substr(0, cut));
        // A new reader for each cut keeps earlier reads from carrying over.
        Registry reader(folders);
        for (const Stored& s : stored) {
            const std::string got = reader.readString(HKEY_CURRENT_USER, s.key, s.name, "DEFAULT");
            EXPECT_TRUE(got == s.text || got == "DEFAULT") << "cut at " << cut << ": " << s.name << " = " << got;
        }
        const std::int32_t count = reader.readDword(HKEY_CURRENT_USER, Programm, "Count", 99);
        EXPECT_TRUE(count == 12 || count == 99) << "cut at " << cut << ": Count = " << count;
    }
    // Cut just before the last line ends: everything before it is there.
    writeFile(userFile(), whole.substr(0, whole.size() - 1));
    Registry reader(folders);
    for (const Stored& s : stored) EXPECT_EQ(reader.readString(HKEY_CURRENT_USER, s.key, s.name, "D"), s.text);
    EXPECT_EQ(reader.readDword(HKEY_CURRENT_USER, Programm, "Count", 99), 12);
}

// A full disk, made with the file-size limit so that it also works as root.
class FileSizeLimit {
public:
    // RLIMIT_FSIZE caps the size of files this process writes, and it binds root too, unlike file
    // permissions.
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead
        rlimit limited = old_;
        // Only the soft limit is lowered.
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    // The limit and the signal handler are restored when the object leaves scope, even after an
    // early return.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

// The limit equals the current store's size, so writing the larger store fails. The file on disk,
// the value in memory and the folder stay as they were.
TEST_F(RegFileTest, FailedSaveLeavesTheOldStoreAndReportsIt) {
    ASSERT_TRUE(registry.writeString(HKEY_CURRENT_USER, Programm, "Directory", "/x"));
    const std::string before = readFile(userFile()).value_or("");

    bool written = true;
    {
        // A 4096-byte value is bound to push the new file past this limit.
        const FileSizeLimit full(before.size());
        written = registry.writeString(HKEY_CURRENT_USER, Programm, "Directory", std::string(4096, 'y'));
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(readFile(userFile()).value_or(""), before);
    EXPECT_EQ(registry.readString(HKEY_CURRENT_USER, Programm, "Directory", "D"), "/x");
    // The failed save leaves no temporary file behind.
    EXPECT_EQ(folderEntries(folders.currentUser), std::vector<std::string>{RegFile::FileName});

    // The limit is lifted at the end of the block above.
    EXPECT_TRUE(registry.writeString(HKEY_CURRENT_USER, Programm, "Directory", "/z")) << "works again with room";
}

// Batches nest. Writes inside them reach memory at once but reach the file only when the outermost
// batch ends.
TEST_F(RegFileTest, BatchIsReadAtOnceAndSavedOnceWhenItEnds) {
    ASSERT_TRUE(registry.writeString(HKEY_CURRENT_USER, Programm, "Directory", "/x"));
    ASSERT_TRUE(registry.writeString(HKEY_CURRENT_USER, "Software\\Skyvane\\Uhrzeit", "PosTop", "15"));
    const std::string before = readFile(userFile()).value_or("");
    {
        RegistryBatch outer(registry);
        {
            RegistryBatch inner(registry);
            for (int i = 0; i < 30; ++i) {
                const std::string key = "Software\\Skyvane\\Control" + std::to_string(i);
                ASSERT_TRUE(registry.writeString(HKEY_CURRENT_USER, key, "PosTop", std::to_string(i)));
            }
            ASSERT_TRUE(registry.deleteKey(HKEY_CURRENT_USER, "Software\\Skyvane\\Uhrzeit"));
            // Ending the inner batch succeeds without saving, because the outer batch is still
            // open.
            EXPECT_TRUE(inner.end());
        }
        // Reads inside a batch see its own pending writes and deletes.
        EXPECT_EQ(registry.readString(HKEY_CURRENT_USER, "Software\\Skyvane\\Control29", "PosTop", "D"), "29");
        EXPECT_EQ(registry.readString(HKEY_CURRENT_USER, "Software\\Skyvane\\Uhrzeit", "PosTop", "D"), "D");
        EXPECT_EQ(readFile(userFile()).value_or(""), before) << "saved before the outermost batch ended";
        EXPECT_TRUE(outer.end());
    }
    // A fresh Registry shows that one save took in the writes, the delete and the value stored
    // before the batch.
    EXPECT_EQ(read("Software\\Skyvane\\Control0", "PosTop"), "0");
    EXPECT_EQ(read("Software\\Skyvane\\Control29", "PosTop"), "29");
    EXPECT_EQ(read("Software\\Skyvane\\Uhrzeit", "PosTop"), "DEFAULT");
    EXPECT_EQ(read(Programm, "Directory"), "/x");
    EXPECT_EQ(folderEntries(folders.currentUser), std::vector<std::string>{RegFile::FileName});
}

// When the batch closes without end(), it still saves, and that save keeps a value written to disk
// by another Registry in the meantime.
TEST_F(RegFileTest, BatchKeepsWhatAnotherProgramSavedMeanwhile) {
    {
        RegistryBatch batch(registry);
        ASSERT_TRUE(registry.writeString(HKEY_CURRENT_USER, Programm, "WindowState", "1"));
        ASSERT_TRUE(Registry(folders).writeString(HKEY_CURRENT_USER, Programm, "Directory", "/other"));
    }
    EXPECT_EQ(read(Programm, "WindowState"), "1");
    EXPECT_EQ(read(Programm, "Directory"), "/other");
}

// When a batch's save fails, end returns false and the batch's changes are dropped from memory as
// well.
TEST_F(RegFileTest, FailedBatchSaveDropsTheBatchAndKeepsTheStore) {
    ASSERT_TRUE(registry.writeString(HKEY_CURRENT_USER, Programm, "Directory", "/x"));
    const std::string before = readFile(userFile()).value_or("");
    bool saved = true;
    {
        RegistryBatch batch(registry);
        ASSERT_TRUE(registry.writeString(HKEY_CURRENT_USER, Programm, "Directory", std::string(4096, 'y')));
        ASSERT_TRUE(registry.writeString(HKEY_CURRENT_USER, Programm, "WindowState", "1"));
        // The limit is set after the writes, which do not reach the disk inside a batch, so only
        // the save at end meets it.
        const FileSizeLimit full(before.size());
        saved = batch.end();
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(readFile(userFile()).value_or(""), before);
    EXPECT_EQ(registry.readString(HKEY_CURRENT_USER, Programm, "Directory", "D"), "/x");
    EXPECT_EQ(registry.readString(HKEY_CURRENT_USER, Programm, "WindowState", "D"), "D");
}

TEST_F(RegFileTest, ReadOnlyFolderRefusesTheSaveAndKeepsTheStore) {
    if (!permissionsBindUs()) GTEST_SKIP() << "running as root, permissions do not bind";
    ASSERT_TRUE(registry.writeString(HKEY_CURRENT_USER, Programm, "Directory", "/x"));
    const std::string before = readFile(userFile()).value_or("");
    // Mode 0500 allows reading the folder but not creating files in it. It is reset right after
    // the write, before the checks run.
    fs::permissions(folders.currentUser, fs::perms(0500));
    const bool written = registry.writeString(HKEY_CURRENT_USER, Programm, "Directory", "/y");
    fs::permissions(folders.currentUser, fs::perms(0700));
    EXPECT_FALSE(written);
    EXPECT_EQ(readFile(userFile()).value_or(""), before);
    EXPECT_EQ(registry.readString(HKEY_CURRENT_USER, Programm, "Directory", "D"), "/x");
}

// "config" is a file, so the user folder cannot be made below it. Reads give defaults, writes and
// deletes are refused, and the file is left untouched.
TEST_F(RegFileTest, StoreBelowAFileReadsDefaultsAndRefusesWrites) {
    writeFile(temp.path() / "config", "not a folder");
    EXPECT_EQ(registry.readString(HKEY_CURRENT_USER, Programm, "Directory", "NO"), "NO");
    EXPECT_FALSE(registry.writeString(HKEY_CURRENT_USER, Programm, "Directory", "/x"));
    EXPECT_FALSE(registry.deleteKey(HKEY_CURRENT_USER, Programm));
    EXPECT_EQ(readFile(temp.path() / "config").value_or(""), "not a folder");
}

// A folder at the store's path is not read, and its contents survive the refused save.
TEST_F(RegFileTest, StoreThatIsAFolderIsNeitherReadNorReplaced) {
    fs::create_directories(userFile());
    writeFile(userFile() / "keep", "mine");
    EXPECT_EQ(registry.readString(HKEY_CURRENT_USER, Programm, "Directory", "NO"), "NO");
    EXPECT_FALSE(registry.writeString(HKEY_CURRENT_USER, Programm, "Directory", "/x"));
    EXPECT_EQ(readFile(userFile() / "keep").value_or(""), "mine");
}

TEST_F(RegFileTest, StoreThatIsAPipeNeitherHangsNorIsReplaced) {
    fs::create_directories(folders.currentUser);
    // Opening a FIFO for reading blocks until a writer opens it, so this read returning at all
    // shows the store does not wait on it.
    ASSERT_EQ(::mkfifo(userFile().c_str(), 0600), 0);
    EXPECT_EQ(registry.readString(HKEY_CURRENT_USER, Programm, "Directory", "NO"), "NO");
    EXPECT_FALSE(registry.writeString(HKEY_CURRENT_USER, Programm, "Directory", "/x"));
    EXPECT_TRUE(fs::is_fifo(userFile()));
}

// The save writes through the link to its target, and the link itself stays in place.
TEST_F(RegFileTest, StoreReachedThroughALinkStaysALink) {
    const fs::path real = temp.path() / "dotfiles" / "skyvane.reg";
    writeFile(real, "[HKEY_CURRENT_USER\\Software\\Skyvane\\Programm]\n\"Directory\"=\"/x\"\n");
    fs::create_directories(folders.currentUser);
    fs::create_symlink(real, userFile());

    ASSERT_TRUE(registry.writeString(HKEY_CURRENT_USER, Programm, "WindowState", "1"));
    EXPECT_TRUE(fs::is_symlink(userFile()));
    EXPECT_EQ(read(Programm, "Directory"), "/x");
    EXPECT_EQ(read(Programm, "WindowState"), "1");
    EXPECT_NE(readFile(real).value_or("").find("WindowState"), std::string::npos);
}

// An empty user folder would put the store in the working folder. Instead, reads give defaults and
// writes are refused.
TEST_F(RegFileTest, EmptyUserFolderReadsDefaultsAndRefusesWrites) {
    Registry homeless(RegistryFolders{{}, folders.localMachine});
    EXPECT_EQ(homeless.readString(HKEY_CURRENT_USER, Programm, "Directory", "NO"), "NO");
    EXPECT_FALSE(homeless.writeString(HKEY_CURRENT_USER, Programm, "Directory", "/x"));
    EXPECT_FALSE(fs::exists(RegFile::FileName)) << "no store in the working folder";
}

}  // namespace
}  // namespace skyvane
