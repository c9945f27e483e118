/*
 * Tests PlayedRecording, which plays recorded NMEA bytes as a port would receive them. After
 * open(), each epoch becomes readable one step after the one before, the step being the recorded
 * gap between fixes divided by the speed, and input() hands over all that has arrived and not been
 * read. Time comes from a VirtualClock the tests advance by hand, and reads are compared with the
 * epochs splitNmeaEpochs gives. Closing keeps the place, a long pause in the reads restarts the
 * steps from the read, and a speed change reschedules the step under way.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "fixes.h"
#include "recording/epochs.h"
#include "recording/played_recording.h"
#include "seams/clock.h"
#include "support/temp_folder.h"

using skyvane::PlayedRecording;
using skyvane::VirtualClock;
using skyvane::testing::fixesAt;

namespace {

// One recorded fix rate: the fix times written into the bytes and the gap in ms they stand for at
// speed 1.
struct Rate {
    const char* legend;
    std::vector<std::string> times;
    std::uint32_t stepMs;  // at speed 1
};

// At 5 Hz the fixes are 200 ms apart, so at speed 2 an epoch is due every 100 ms.
const Rate Rates[] = {
    {"1 Hz", {"120000", "120001", "120002", "120003"}, 1000},
    {"5 Hz", {"120000.0", "120000.2", "120000.4", "120000.6"}, 200},
    {"10 Hz", {"120000.00", "120000.10", "120000.20", "120000.30"}, 100},
};

// What one read brought, and at which tick since the play began.
struct Arrival {
    std::uint32_t at;
    std::string bytes;
    bool operator==(const Arrival&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Arrival& a) { return out << a.at << "ms: " << a.bytes; }

// Reads every ms from the opening until every byte is read, as a fast acquisition would.
std::vector<Arrival> readEveryMs(PlayedRecording& played, VirtualClock& clock, std::uint32_t limitMs) {
    // Ticks are counted from the start by unsigned subtraction, so the limit and the arrival times
    // hold across the counter's wrap.
    const std::uint32_t start = clock.tickCount();
    std::vector<Arrival> arrivals;
    while (!played.finished() && clock.tickCount() - start <= limitMs) {
        const auto bytes = played.input();
        // An empty optional means the recording is not open, and stopping avoids spinning until
        // the limit.
        if (!bytes) break;
        // Empty reads are the ms with no epoch due and are not kept.
        if (!bytes->empty()) arrivals.push_back({clock.tickCount() - start, *bytes});
        clock.advance(1);
    }
    return arrivals;
}

}  // namespace

TEST(PlayedRecording, EachEpochArrivesOneStepDividedByTheSpeedAfterTheOneBefore) {
    // Also across the wrap of the millisecond counter.
    for (const std::uint32_t start : {0u, 0xFFFFFFFFu - 1500}) {
        for (const Rate& rate : Rates) {
            for (const int speed : PlayedRecording::Speeds) {
                SCOPED_TRACE(std::string(rate.legend) + " at " + std::to_string(speed) + "x from tick " +
                             std::to_string(start));
                VirtualClock clock(start);
                const std::string bytes = fixesAt(rate.times);
                PlayedRecording played(bytes, "drive.nmea", clock);
                played.setSpeed(speed);
                ASSERT_TRUE(played.open());

                const auto epochs = skyvane::splitNmeaEpochs(bytes);
                // For example 1 Hz at speed 5 gives 1000 / 5 = 200 ms, so the four epochs are
                // expected at 0, 200, 400 and 600 ms after the opening.
                const std::uint32_t step = rate.stepMs / static_cast<std::uint32_t>(speed);
                std::vector<Arrival> expected;
                for (std::size_t k = 0; k < epochs.size(); ++k)
                    expected.push_back({static_cast<std::uint32_t>(k) * step, epochs[k]});

                EXPECT_EQ(readEveryMs(played, clock, 10000), expected);
                EXPECT_TRUE(played.finished());
                // lastArrivalAt() is a raw tick: 1 Hz at 1x from 0xFFFFFFFF - 1500 puts the fourth
                // epoch at start + 3000, which wraps to 1499.
                EXPECT_EQ(played.lastArrivalAt(), static_cast<std::uint32_t>(start + (epochs.size() - 1) * step));
                EXPECT_EQ(played.lastStepMs(), step);
            }
        }
    }
}

TEST(PlayedRecording, EveryByteArrivesOnceAndInOrderWhateverTheReadsAndTheBytes) {
    // The byte strings are built with explicit lengths so that their zero bytes are kept.
    const std::string record("?\x01\x02\xFF\x80\x10\x7F\x00?", 10);
    // Bare CRs, LF CR, a sentence without an ending, a cut-off $GP, blank lines and a fractional
    // fix time put every kind of split in the way, and the reads must still give back every byte.
    const std::string oddBytes = std::string("\xFF\xFE noise \0\0", 10) + "$GPGGA,120000,*00\r" + record +
                                 "$GPGSV,1,1,00*00\n" + std::string("Err\0\0?", 6) + "$GPRMC,120000,*00\n\r" +
                                 "$GPGGA,120001,*00" + "$GPVTG,,T*00\r\n\r\n" + record + "$GP" + "\xFF\xFF" +
                                 "$GPGGA,120001.5,*00\r\n" + "$GPGGA,120002,*00\r\n" + record;
    struct Case {
        const char* legend;
        std::string bytes;
    };
    std::vector<Case> cases = {{"line endings, garbage and FM records between sentences", oddBytes}};
    const std::filesystem::path fixtures = std::filesystem::path(SKYVANE_FIXTURES_DIR) / "nmea";
    // Recorded files from the fixtures folder join the cases when that folder exists.
    if (std::filesystem::exists(fixtures)) {
        for (const auto& entry : std::filesystem::directory_iterator(fixtures))
            if (entry.path().extension() == ".nmea")
                cases.push_back({"", *skyvane::test::readFile(entry.path())});
    }
    // Reads at uneven intervals, some only asking how much is waiting.
    const std::uint32_t gaps[] = {1, 7, 130, 0, 950, 3, 1000, 40};
    for (const auto& c : cases) {
        for (const int speed : {1, 10}) {
            SCOPED_TRACE(std::string(c.legend) + " at " + std::to_string(speed) + "x, " +
                         std::to_string(c.bytes.size()) + " bytes");
            VirtualClock clock(500);
            PlayedRecording played(c.bytes, "x.nmea", clock);
            played.setSpeed(speed);
            played.open();
            std::string read;
            // The bound of a million reads ends a play that never finishes instead of hanging the
            // test.
            for (std::size_t i = 0; !played.finished() && i < 1000000; ++i) {
                const std::uint32_t gap = gaps[i % std::size(gaps)];
                // A zero gap asks inBufferCount() first and checks that input() at the same tick
                // returns exactly that many bytes.
                if (gap == 0) {
                    const auto waiting = played.inBufferCount();
                    ASSERT_TRUE(waiting);
                    const auto bytes = played.input();
                    ASSERT_TRUE(bytes);
                    EXPECT_EQ(bytes->size(), static_cast<std::size_t>(*waiting));
                    read += *bytes;
                } else {
                    read += played.input().value();
                }
                clock.advance(gap);
            }
            EXPECT_TRUE(played.finished());
            // EXPECT_TRUE keeps a failure from printing both byte strings; the message gives the
            // size read.
            EXPECT_TRUE(read == c.bytes) << "read " << read.size() << " bytes";
        }
    }
}

TEST(PlayedRecording, APauseOfTheReadsPausesThePlay) {
    const struct {
        const char* legend;
        std::vector<std::string> times;
        int speed;
        std::vector<std::uint32_t> readAt;
        std::vector<int> epochsRead;  // at each of the reads
    } cases[] = {
        {"30 s without reads: the next second goes on from there",
         {"120000", "120001", "120002", "120003", "120004"}, 1,
         {0, 1000, 31000, 31999, 32000, 33000}, {1, 1, 1, 0, 1, 1}},
        {"a second late is still the polling: the missed ones catch up",
         {"120000", "120001", "120002", "120003"}, 1, {0, 2000, 2999, 3000}, {1, 2, 0, 1}},
        {"more than a second late starts the steps again from the read",
         {"120000", "120001", "120002", "120003"}, 1, {0, 2001, 3000, 3001}, {1, 1, 0, 1}},
        {"10 Hz read every half second gets five fixes a read",
         {"120000.0", "120000.1", "120000.2", "120000.3", "120000.4", "120000.5", "120000.6"}, 1,
         {0, 550, 600}, {1, 5, 1}},
        {"10 Hz at 10x through a pause: one fix, then a fix each 10 ms",
         {"120000.0", "120000.1", "120000.2", "120000.3", "120000.4"}, 10,
         {0, 10, 30000, 30009, 30010, 30020}, {1, 1, 1, 0, 1, 1}},
    };
    // A read up to 1000 ms after the next epoch fell due takes every epoch due by then, while a
    // later read takes one epoch and the steps count again from that read. At 1 Hz with reads at 0
    // and 2001, the second epoch fell due at 1000, 1001 ms before, so only it comes and the third
    // follows at 3001.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        VirtualClock clock;
        const std::string bytes = fixesAt(c.times);
        const auto epochs = skyvane::splitNmeaEpochs(bytes);
        PlayedRecording played(bytes, "x.nmea", clock);
        played.setSpeed(c.speed);
        played.open();
        std::size_t next = 0;
        for (std::size_t i = 0; i < c.readAt.size(); ++i) {
            // advance() is given the distance to the next read time, so readAt must rise.
            clock.advance(c.readAt[i] - clock.tickCount());
            std::string expected;
            // at() makes an expectation of more epochs than exist throw instead of reading past
            // the end.
            for (int k = 0; k < c.epochsRead[i]; ++k) expected += epochs.at(next++);
            EXPECT_EQ(played.input().value(), expected) << "read at " << c.readAt[i];
        }
    }
}

TEST(PlayedRecording, ASpeedChangeTimesTheStepUnderWayAndTheOnesAfter) {
    const std::vector<std::string> second = {"120000", "120001", "120002", "120003", "120004"};
    const std::vector<std::string> tenth = {"120000.0", "120000.1", "120000.2", "120000.3", "120000.4"};
    const struct {
        const char* legend;
        std::vector<std::string> times;
        int speedBefore;
        std::uint32_t changeAt;
        int speedAfter;
        std::vector<std::uint32_t> arrivals;
    } cases[] = {
        {"1x to 10x as an epoch arrives", second, 1, 1000, 10, {0, 1000, 1100, 1200, 1300}},
        {"1x to 10x within a step", second, 1, 1050, 10, {0, 1000, 1100, 1200, 1300}},
        {"1x to 10x when the faster step is over: at once", second, 1, 1500, 10, {0, 1000, 1500, 1600, 1700}},
        {"10x to 1x within a step", tenth, 10, 25, 1, {0, 10, 20, 120, 220}},
        {"2x to 5x", second, 2, 600, 5, {0, 500, 700, 900, 1100}},
    };
    // The step under way is measured again from the last arrival at the new speed. Going 2x to 5x
    // at 600, the last epoch came at 500 and the step is now 200 ms, so the next comes at 700.
    // When that moment has passed, as at 1500 after an arrival at 1000 with 10x, the epoch comes
    // at once.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        VirtualClock clock;
        PlayedRecording played(fixesAt(c.times), "x.nmea", clock);
        played.setSpeed(c.speedBefore);
        played.open();
        std::vector<std::uint32_t> arrivals;
        // Reading every ms records the first tick at which each epoch could be read.
        for (std::uint32_t t = 0; t <= 10000 && !played.finished(); ++t, clock.advance(1)) {
            if (t == c.changeAt) played.setSpeed(c.speedAfter);
            if (!played.input().value().empty()) arrivals.push_back(t);
        }
        EXPECT_EQ(arrivals, c.arrivals);
        EXPECT_EQ(played.speed(), c.speedAfter);
    }
}

TEST(PlayedRecording, SpeedIsTheNearestFactorBelowAndAtLeastOne) {
    // In these cases asked speeds round down to 1, 2, 5 or 10, and anything below 1 becomes 1.
    const std::pair<int, int> cases[] = {{-3, 1}, {0, 1}, {1, 1}, {2, 2}, {3, 2}, {4, 2}, {5, 5},
                                         {9, 5},  {10, 10}, {11, 10}, {1000, 10}};
    for (const auto& [asked, taken] : cases) {
        VirtualClock clock;
        PlayedRecording played(fixesAt({"120000", "120001"}), "x.nmea", clock);
        played.setSpeed(asked);
        EXPECT_EQ(played.speed(), taken) << asked;
        // Before any read, lastStepMs() is the one-second gap of the two fixes divided by the
        // speed taken, e.g. 1000 / 5 = 200 when 9 is asked.
        EXPECT_EQ(played.lastStepMs(), 1000u / static_cast<unsigned>(taken)) << asked;
    }
}

TEST(PlayedRecording, FinishedOnceEveryEpochHasArrivedAndBeenRead) {
    VirtualClock clock(100);
    PlayedRecording played(fixesAt({"120000", "120001"}), "x.nmea", clock);
    EXPECT_FALSE(played.finished());
    played.open();
    // Opening makes the first epoch arrive at once.
    EXPECT_GT(played.inBufferCount().value(), 0);
    EXPECT_FALSE(played.finished());
    played.input();
    clock.advance(1000);
    EXPECT_GT(played.inBufferCount().value(), 0);
    EXPECT_FALSE(played.finished()) << "the last epoch is still waiting";
    played.input();
    EXPECT_TRUE(played.finished());
    // 1100 is the clock's start of 100 plus one 1000 ms step.
    EXPECT_EQ(played.lastArrivalAt(), 1100u);
    clock.advance(5000);
    EXPECT_EQ(played.input().value(), "") << "played once, not over again";
    EXPECT_TRUE(played.finished());

    // An empty recording is finished once a read has found nothing in it.
    PlayedRecording nothing("", "empty.nmea", clock);
    nothing.open();
    EXPECT_EQ(nothing.input().value(), "");
    EXPECT_TRUE(nothing.finished());
}

TEST(PlayedRecording, ClosedItGivesNothingAndOpenedAgainGoesOnWhereItWas) {
    VirtualClock clock;
    const std::string bytes = fixesAt({"120000", "120001", "120002", "120003"});
    const auto epochs = skyvane::splitNmeaEpochs(bytes);
    PlayedRecording played(bytes, "x.nmea", clock);

    EXPECT_FALSE(played.portOpen());
    EXPECT_FALSE(played.inBufferCount());
    EXPECT_FALSE(played.input());
    EXPECT_FALSE(played.baudRate());
    EXPECT_FALSE(played.output("$PSRF100*00\r\n"));
    EXPECT_FALSE(played.discardInput());
    EXPECT_EQ(played.lastError(), "the recording is not playing");

    clock.advance(5000);  // not begun: nothing is missed before the opening
    ASSERT_TRUE(played.open());
    EXPECT_TRUE(played.portOpen());
    EXPECT_EQ(played.input().value(), epochs[0]);
    clock.advance(1000);
    EXPECT_EQ(played.inBufferCount().value(), static_cast<int>(epochs[1].size()));
    // epochs[1] had arrived but was unread at the close; it stays for the next opening.
    played.close();
    EXPECT_FALSE(played.input());

    clock.advance(20000);
    // Reopening delivers the next epoch at once, as the first opening does, and the steps count
    // from the reopening, so epochs[3] comes 1000 ms later.
    ASSERT_TRUE(played.open());
    EXPECT_EQ(played.input().value(), epochs[1] + epochs[2]) << "what had arrived, then the next epoch";
    clock.advance(999);
    EXPECT_EQ(played.input().value(), "");
    clock.advance(1);
    EXPECT_EQ(played.input().value(), epochs[3]);
}

TEST(PlayedRecording, DiscardDropsWhatHasArrivedAndThePlayGoesOn) {
    VirtualClock clock;
    const std::string bytes = fixesAt({"120000", "120001", "120002"});
    const auto epochs = skyvane::splitNmeaEpochs(bytes);
    PlayedRecording played(bytes, "x.nmea", clock);
    played.open();
    EXPECT_TRUE(played.discardInput());
    EXPECT_EQ(played.input().value(), epochs[0]) << "a discard right after the opening loses no epoch";
    clock.advance(1000);
    EXPECT_GT(played.inBufferCount().value(), 0);
    // Discarding drops only the arrived epochs[1], and epochs[2] still comes one step later.
    EXPECT_TRUE(played.discardInput());
    EXPECT_EQ(played.inBufferCount().value(), 0);
    clock.advance(1000);
    EXPECT_EQ(played.input().value(), epochs[2]);
    EXPECT_TRUE(played.finished());
}

TEST(PlayedRecording, WhatTheProgramSendsIsDropped) {
    VirtualClock clock;
    PlayedRecording played(fixesAt({"120000"}), "x.nmea", clock);
    played.open();
    played.input();
    // The command is accepted and dropped, and nothing comes back for it.
    EXPECT_TRUE(played.output("$PSRF100,1,4800,8,1,0*0E\r\n"));
    EXPECT_EQ(played.input().value(), "");
    EXPECT_TRUE(played.rateOfItsOwn());
}

TEST(PlayedRecording, TakesThePortSettingsAPortTakesAndReportsTheirBaud) {
    // Spaces around fields and upper-case parity are taken, and settings() gives back the text as
    // it was given.
    const std::pair<const char*, long> good[] = {
        {"4800,n,8,1", 4800}, {" 115200 , N , 8 , 1 ", 115200}, {"9600,e,7,2", 9600}, {"300,o,5,1.5", 300},
    };
    // Rejected: wrong field counts, a baud that is missing, not a number, zero or negative, an
    // unknown parity, 9 data bits, 3 stop bits, 1.5 stop bits with 8 data bits and 2 stop bits
    // with 5.
    const char* const bad[] = {"",           "garbage",    "4800,n,8",   "4800,n,8,1,1", "abc,n,8,1",
                               "0,n,8,1",    "-4800,n,8,1", "4800,x,8,1", "4800,n,9,1",   "4800,n,8,3",
                               "4800,n,8,1.5", "300,n,5,2", ",n,8,1"};
    VirtualClock clock;
    PlayedRecording played(fixesAt({"120000"}), "x.nmea", clock);
    played.open();
    for (const auto& [text, baud] : good) {
        EXPECT_TRUE(played.setSettings(text)) << text;
        EXPECT_EQ(played.settings(), text);
        EXPECT_EQ(played.baudRate(), baud) << text;
    }
    ASSERT_TRUE(played.setSettings("4800,n,8,1"));
    for (const char* text : bad) {
        EXPECT_FALSE(played.setSettings(text)) << text;
        // A rejection names the settings in lastError() and keeps the earlier settings and baud.
        EXPECT_NE(played.lastError().find("Settings \""), std::string::npos) << played.lastError();
        EXPECT_EQ(played.settings(), "4800,n,8,1");
        EXPECT_EQ(played.baudRate(), 4800);
    }
    played.close();
    // Once closed, the recording reports no baud at all.
    EXPECT_FALSE(played.baudRate());
}

TEST(PlayedRecording, LoadReadsTheWholeFileOrSaysWhyNot) {
    skyvane::test::TempFolder folder("skyvane-played");
    const std::string bytes = fixesAt({"120000", "120001"});
    const std::string good = folder.write("drives/drive.nmea", bytes);
    VirtualClock clock;
    // On success load() clears the error string rather than leaving it as it was.
    std::string error = "left from before";
    const auto played = PlayedRecording::load(good, clock, error);
    ASSERT_TRUE(played) << error;
    EXPECT_EQ(error, "");
    // fileName() is the last part of the path, without its folders.
    EXPECT_EQ(played->fileName(), "drive.nmea");
    played->open();
    std::string read = played->input().value();
    clock.advance(1000);
    read += played->input().value();
    EXPECT_EQ(read, bytes);

    const std::string empty = folder.write("empty.nmea", "");
    const std::string locked = folder.write("locked.nmea", bytes);
    // With every permission removed the owner cannot read the file, though root still can.
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    const struct {
        std::string path;
        const char* reason;
        bool needsNonRoot;
    } failures[] = {
        {folder / "missing.nmea", "the file does not exist", false},
        {folder / "drives", "it is a folder", false},
        {empty, "the file is empty", false},
        {locked, "permission denied", true},
        {folder / "drives/drive.nmea/under", "Not a directory", false},
    };
    for (const auto& f : failures) {
        if (f.needsNonRoot && ::geteuid() == 0) continue;  // root reads any file
        std::string why;
        // Each failure gives null and its own reason; a path below a file gets the system's
        // message.
        EXPECT_EQ(PlayedRecording::load(f.path, clock, why), nullptr) << f.path;
        EXPECT_EQ(why, f.reason) << f.path;
    }
}
