/*
 * Tests LineRecorder, which keeps the bytes given to write() and puts them in its file.
 * flushIfDue() writes them once 1000 ms have passed since the last write to the file, or at once
 * when 64 KiB are kept, and close(), another open() or the destructor write the rest. Opening
 * makes the missing folders and replaces an older file of that name. A failed opening, a full disc
 * or a file taken away leaves the recorder closed with the reason in error(). flushIfDue() and
 * close() return false only on the call that fails, and later calls do nothing and return true.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "recording/line_recorder.h"
#include "support/temp_folder.h"

using skyvane::LineRecorder;
using skyvane::test::readFile;
using skyvane::test::TempFolder;
namespace fs = std::filesystem;

namespace {

// Every byte value, NUL and CR LF among them, as a receiver's line may carry them.
std::string everyByte() {
    std::string bytes;
    for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
    return bytes;
}

// Root ignores the folder permissions that some failure cases rely on, so those cases are skipped
// for it.
bool runningAsRoot() { return ::geteuid() == 0; }

}  // namespace

TEST(LineRecorder, WritesTheBytesAsGivenOnceASecondHasPassed) {
    TempFolder folder("skyvane-recorder");
    const fs::path file = folder.path() / "recordings" / "deeper" / "line.nmea";
    LineRecorder recorder;
    const std::uint32_t start = 0xFFFFFFFFu - 300;  // the second runs across the counter's wrap
    ASSERT_TRUE(recorder.open(file, start)) << recorder.error();
    EXPECT_TRUE(recorder.isOpen());
    EXPECT_EQ(recorder.path(), file);
    EXPECT_EQ(readFile(file), "") << "the missing folders are made and the file is there at once";

    recorder.write(everyByte());
    recorder.write("");
    recorder.write("$GPGGA,\r");
    // start + 999 wraps past zero to tick 698, yet the recorder must still count 999 ms elapsed,
    // one short of the second.
    EXPECT_TRUE(recorder.flushIfDue(start + 999));
    EXPECT_EQ(readFile(file), "") << "nothing before a second has passed";
    EXPECT_EQ(recorder.written(), 0u);

    EXPECT_TRUE(recorder.flushIfDue(start + 1000));
    EXPECT_EQ(readFile(file), everyByte() + "$GPGGA,\r");
    // 256 bytes from everyByte() and 8 from "$GPGGA,\r" make 264, and the empty write adds
    // nothing.
    EXPECT_EQ(recorder.written(), 264u);

    recorder.write("\n$GPRMC");
    EXPECT_TRUE(recorder.flushIfDue(start + 1999));
    EXPECT_EQ(readFile(file), everyByte() + "$GPGGA,\r") << "the next second counts from the last write";
    EXPECT_TRUE(recorder.close());
    EXPECT_FALSE(recorder.isOpen());
    EXPECT_EQ(readFile(file), everyByte() + "$GPGGA,\r\n$GPRMC") << "closing writes the rest";
    EXPECT_EQ(recorder.error(), "");

    recorder.write("after the close");
    // Once closed, write() is dropped and flushIfDue() returns true without touching the file.
    EXPECT_TRUE(recorder.flushIfDue(start + 5000));
    EXPECT_TRUE(recorder.close());
    EXPECT_EQ(readFile(file), everyByte() + "$GPGGA,\r\n$GPRMC");
}

TEST(LineRecorder, SixtyFourKibibytesGoOutAtOnce) {
    TempFolder folder("skyvane-recorder");
    LineRecorder recorder;
    ASSERT_TRUE(recorder.open(folder.path() / "line.nmea", 100));
    // One byte short of 64 KiB stays kept even though flushIfDue() is asked; the next byte reaches
    // the limit and goes out one tick after the opening.
    const std::string block(64 * 1024 - 1, 'x');
    recorder.write(block);
    EXPECT_TRUE(recorder.flushIfDue(101));
    EXPECT_EQ(recorder.written(), 0u);
    recorder.write("y");
    EXPECT_TRUE(recorder.flushIfDue(101));
    EXPECT_EQ(recorder.written(), 64u * 1024);
    EXPECT_EQ(readFile(folder.path() / "line.nmea"), block + "y");
}

TEST(LineRecorder, AnEarlierFileOfThatNameIsReplaced) {
    TempFolder folder("skyvane-recorder");
    const std::string file = folder.write("line.nmea", "an older and longer recording");
    LineRecorder recorder;
    ASSERT_TRUE(recorder.open(file, 0));
    recorder.write("new");
    ASSERT_TRUE(recorder.close());
    EXPECT_EQ(readFile(file), "new");
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // The expected permission bits are 0644 less the process umask, which can only be read by
    // setting it, so it is set to 0 and then put back.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(info.st_mode & 0777, 0644u & ~mask);
}

TEST(LineRecorder, AFileThatCannotBeMadeFailsAtTheOpeningWithTheReason) {
    TempFolder folder("skyvane-recorder");
    folder.write("plain", "a file, not a folder");
    fs::create_directories(folder.path() / "locked");
    fs::permissions(folder.path() / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    const struct {
        const char* legend;
        fs::path path;
        const char* reason;
        bool needsNonRoot;
    } cases[] = {
        {"a read-only folder", folder.path() / "locked" / "line.nmea", "Permission denied", true},
        {"a folder missing below a read-only one", folder.path() / "locked" / "sub" / "line.nmea",
         "Permission denied", true},
        {"a file where the folder should be", folder.path() / "plain" / "line.nmea", "Not a directory", false},
        {"a folder where the file should be", folder.path(), "Is a directory", false},
    };
    for (const auto& c : cases) {
        if (c.needsNonRoot && runningAsRoot()) continue;  // root writes anywhere
        SCOPED_TRACE(c.legend);
        LineRecorder recorder;
        EXPECT_FALSE(recorder.open(c.path, 0));
        EXPECT_FALSE(recorder.isOpen());
        // error() holds the operating system's message for the failure.
        EXPECT_EQ(recorder.error(), c.reason);
        recorder.write("lost");
        // A recorder whose opening failed drops writes, and close() on it still succeeds.
        EXPECT_TRUE(recorder.close());
    }
}

TEST(LineRecorder, AFullDiscEndsTheRecordingWithTheReason) {
    // /dev/full opens like a file but fails every write for lack of space.
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    {
        LineRecorder recorder;
        ASSERT_TRUE(recorder.open("/dev/full", 0)) << recorder.error();
        recorder.write("$GPGGA,123519,*00\r\n");
        // At 500 ms nothing has been written yet, so the full disc does not show until the flush
        // at 1000.
        EXPECT_TRUE(recorder.flushIfDue(500));
        EXPECT_FALSE(recorder.flushIfDue(1000));
        EXPECT_FALSE(recorder.isOpen());
        EXPECT_EQ(recorder.error(), "No space left on device");
        recorder.write("more");
        EXPECT_TRUE(recorder.flushIfDue(5000)) << "nothing more is tried";
        EXPECT_EQ(recorder.error(), "No space left on device");
    }
    {
        LineRecorder recorder;
        ASSERT_TRUE(recorder.open("/dev/full", 0));
        recorder.write(std::string(64 * 1024, 'x'));
        EXPECT_FALSE(recorder.flushIfDue(1)) << "the early write of a full buffer fails the same way";
        EXPECT_FALSE(recorder.isOpen());
    }
    {
        LineRecorder recorder;
        ASSERT_TRUE(recorder.open("/dev/full", 0));
        recorder.write("x");
        // close() writes the one kept byte, fails and reports it.
        EXPECT_FALSE(recorder.close());
        EXPECT_FALSE(recorder.isOpen());
        EXPECT_EQ(recorder.error(), "No space left on device");
    }
}

TEST(LineRecorder, AFileTakenAwayWhileRecordingStopsIt) {
    const struct {
        const char* legend;
        std::function<void(const fs::path& folder, const fs::path& file)> takeAway;
    } cases[] = {
        {"the file deleted", [](const fs::path&, const fs::path& file) { fs::remove(file); }},
        {"the folder deleted", [](const fs::path& folder, const fs::path&) { fs::remove_all(folder); }},
        {"the folder moved away",
         [](const fs::path& folder, const fs::path&) { fs::rename(folder, folder.string() + "-moved"); }},
        {"another file put in its place",
         [](const fs::path&, const fs::path& file) {
             fs::remove(file);
             skyvane::test::writeFile(file, "someone else's");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        TempFolder temp("skyvane-recorder");
        const fs::path folder = temp.path() / "recordings";
        const fs::path file = folder / "line.nmea";
        LineRecorder recorder;
        ASSERT_TRUE(recorder.open(file, 0));
        recorder.write("first second\n");
        // The 13 bytes of the first line reach the file, and the second line is still kept when
        // the file is taken away.
        ASSERT_TRUE(recorder.flushIfDue(1000));
        recorder.write("second second\n");
        c.takeAway(folder, file);
        EXPECT_TRUE(recorder.flushIfDue(1500)) << "looked at once a second";
        EXPECT_FALSE(recorder.flushIfDue(2000));
        EXPECT_FALSE(recorder.isOpen());
        EXPECT_EQ(recorder.error(), "the file was removed");
        // written() keeps the 13 bytes that reached the file; the second line is lost.
        EXPECT_EQ(recorder.written(), 13u);
    }
}

TEST(LineRecorder, TheDestructorWritesWhatIsKept) {
    TempFolder folder("skyvane-recorder");
    {
        LineRecorder recorder;
        ASSERT_TRUE(recorder.open(folder.path() / "line.nmea", 0));
        recorder.write("kept");
    }
    EXPECT_EQ(readFile(folder.path() / "line.nmea"), "kept");
}

TEST(LineRecorder, AnotherOpeningClosesTheFirstFile) {
    TempFolder folder("skyvane-recorder");
    LineRecorder recorder;
    ASSERT_TRUE(recorder.open(folder.path() / "a.nmea", 0));
    recorder.write("for a");
    // Opening b.nmea writes "for a" into a.nmea first, and written() counts again from zero, so it
    // ends at the 5 bytes of "for b".
    ASSERT_TRUE(recorder.open(folder.path() / "b.nmea", 0));
    recorder.write("for b");
    ASSERT_TRUE(recorder.close());
    EXPECT_EQ(readFile(folder.path() / "a.nmea"), "for a");
    EXPECT_EQ(readFile(folder.path() / "b.nmea"), "for b");
    EXPECT_EQ(recorder.written(), 5u);
}

namespace {

// Sets TZ for the scope and gives back the one before.
class ZoneForTest {
public:
    // Keeps the earlier TZ, if any, so the destructor can set it back or unset it; tzset() makes
    // the C library take up the new rules.
    explicit ZoneForTest(const char* rules) {
        if (const char* before = std::getenv("TZ")) saved_ = before;
        ::setenv("TZ", rules, 1);
        ::tzset();
    }
    ~ZoneForTest() {
        if (saved_) ::setenv("TZ", saved_->c_str(), 1);
        else ::unsetenv("TZ");
        ::tzset();
    }
    // Not copyable, so a single object puts TZ back.
    ZoneForTest(const ZoneForTest&) = delete;
    ZoneForTest& operator=(const ZoneForTest&) = delete;

private:
    std::optional<std::string> saved_;
};

}  // namespace

TEST(LineRecorder, TheDefaultPathIsNamedByTheLocalTime) {
    const std::time_t now = 1700000000;  // 2023-11-14 22:13:20 UTC
    // POSIX TZ rules give the offset west of UTC, so CET-1 is one hour ahead and <-08>8 eight
    // hours behind. <+05>-5 is five hours ahead, which moves the date to the 15th.
    const struct {
        const char* zone;
        const char* name;
    } cases[] = {
        {"UTC0", "2023-11-14_22-13-20.nmea"},
        {"CET-1", "2023-11-14_23-13-20.nmea"},
        {"<-08>8", "2023-11-14_14-13-20.nmea"},
        {"<+05>-5", "2023-11-15_03-13-20.nmea"},
    };
    for (const auto& c : cases) {
        ZoneForTest zone(c.zone);
        // The file is named by local time in a recordings folder below the given folder.
        EXPECT_EQ(skyvane::defaultRecordingPath("/home/u/.local/share/skyvane", now),
                  fs::path("/home/u/.local/share/skyvane/recordings") / c.name)
            << c.zone;
    }
}
