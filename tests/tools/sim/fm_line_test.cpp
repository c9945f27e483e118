// The FM receiver's records on the GPS receiver's line, in virtual time: never inside a
// sentence, no faster than the RDS group rate, and never more than the line can carry.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tmc/fm_records.h"
#include "support/line_pieces.h"
#include "tmc/rds_record.h"
#include "tmc/station_scanner.h"
#include "tools/sim/device.h"
#include "tools/sim/drive.h"
#include "tools/sim/fm_line.h"

using namespace skyvane::sim;
using namespace std::chrono_literals;
using skyvane::testing::cutLine;
using skyvane::testing::LinePiece;

namespace {

constexpr long Baud = 4800;
constexpr std::int64_t Start = 1797157200;
const std::string NoStation = skyvane::rdsRecord(0, 0, 0, 0);

// What left the line, and when.
struct Piece {
    Micros at;
    char kind;
    std::string bytes;
};

// A GPS receiver on its built-in drive with the FM receiver beside it, the line read every
// `step` the way the simulator's loop reads it.
struct SharedLine {
    SimDevice device{Baud, std::make_unique<DriveGenerator>(Start)};
    FmLine fm{FmReceiver(builtInStations()), device};
    Micros now{0};
    std::string line;
    std::vector<Micros> byteTimes;
    std::vector<std::string> heard;

    void runUntil(Micros until, Micros step = 5ms) {
        for (; now < until; now += step) {
            const std::string out = device.transmit(now, Baud);
            line += out;
            byteTimes.insert(byteTimes.end(), out.size(), now);
            fm.tick(now);
        }
    }
    void write(const std::string& bytes) {
        for (auto& h : fm.receive(bytes, now)) heard.push_back(h);
    }
    std::vector<Piece> pieces() const {
        std::vector<LinePiece> cut;
        std::string fault;
        EXPECT_TRUE(cutLine(line, cut, &fault)) << fault;
        std::vector<Piece> result;
        for (const LinePiece& p : cut) result.push_back({byteTimes[p.end - 1], p.kind, p.bytes});
        return result;
    }
};

int countFrom(const std::vector<Piece>& pieces, char kind, Micros from, Micros until = Micros::max()) {
    int n = 0;
    for (const Piece& p : pieces)
        if (p.kind == kind && p.at >= from && p.at < until) ++n;
    return n;
}

}  // namespace

TEST(LinePacerInterject, PutsBytesBetweenLinesInTheOrderTheyCame) {
    // One burst of three lines, 9 bytes each: at 4800 baud a byte takes 2083 us.
    const std::string burst = "AAAAAAA\r\nBBBBBBB\r\nCCCCCCC\r\n";
    const struct {
        const char* legend;
        Micros at;
        std::vector<std::string> interjected;
        std::string line;
    } cases[] = {
        {"on an idle line at once", 600ms, {"xy"}, burst + "xy"},
        {"inside the first line: after it", 5ms, {"xy"}, "AAAAAAA\r\nxyBBBBBBB\r\nCCCCCCC\r\n"},
        {"two of them keep their order", 5ms, {"12", "34"}, "AAAAAAA\r\n1234BBBBBBB\r\nCCCCCCC\r\n"},
        {"right at the end of a line", 19ms, {"xy"}, "AAAAAAA\r\nxyBBBBBBB\r\nCCCCCCC\r\n"},
        {"inside the last line: after the burst", 40ms, {"xy"}, burst + "xy"},
    };
    for (const auto& c : cases) {
        LinePacer pacer(Baud, nullptr);
        pacer.push(burst, Micros{0});
        std::string line = pacer.take(c.at);
        for (const std::string& bytes : c.interjected) EXPECT_TRUE(pacer.interject(bytes, c.at)) << c.legend;
        line += pacer.take(2s);
        EXPECT_EQ(line, c.line) << c.legend;
    }
}

TEST(LinePacerInterject, SaysWhenTheBytesHaveLeftAndDropsThemWhileQuiet) {
    LinePacer pacer(Baud, nullptr);
    pacer.push("AAAAAAA\r\nBB", Micros{0});
    pacer.take(1ms);
    // After the 9 bytes of the first line and the 10 interjected ones.
    EXPECT_EQ(pacer.interject(std::string(10, '?'), 1ms), pacer.timeFor(19));
    const std::string line = pacer.take(pacer.timeFor(19));
    EXPECT_EQ(line, "AAAAAAA\r\n" + std::string(10, '?'));

    pacer.setQuiet(1s, 2s);
    EXPECT_FALSE(pacer.interject("??", 1500ms));
    EXPECT_EQ(pacer.take(3s), "BB");
}

TEST(FmLine, ErrorRecordFirstThenRecordsBetweenWholeSentencesAtTheGroupRate) {
    SharedLine l;
    l.runUntil(300ms);
    l.fm.lineOpened(l.now);
    const Micros opened = l.now;
    l.runUntil(8s);
    const auto pieces = l.pieces();

    const Piece* first = nullptr;
    for (const Piece& p : pieces)
        if (p.kind != '$' && first == nullptr) first = &p;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->kind, 'E') << "the error record comes before any RDS record";
    EXPECT_GE(first->at, opened + FmLine::OpeningDelay);
    EXPECT_EQ(countFrom(pieces, 'E', Micros{0}), 1);

    // 87.5 MHz holds no station in the built-in list.
    for (const Piece& p : pieces) {
        if (p.kind == '?') {
            EXPECT_EQ(p.bytes, NoStation);
        }
    }
    // Over 7 s: no more than the RDS group rate allows, and not much less while the GPS talks.
    const int records = countFrom(pieces, '?', 1s, 8s);
    EXPECT_LE(records, 7000 / 87 + 1);
    EXPECT_GE(records, 7 * 7);
    // The GPS keeps its once-a-second epochs.
    int epochs = 0;
    for (const Piece& p : pieces)
        if (p.kind == '$' && p.bytes.compare(0, 6, "$GPGGA") == 0 && p.at >= 1s) ++epochs;
    EXPECT_GE(epochs, 6);
    EXPECT_LE(epochs, 7);
    // Never more than the line carries: 480 bytes a second, from the first.
    for (std::size_t i = 0; i < l.line.size(); i += 97)
        EXPECT_LE(static_cast<double>(i + 1), 480.0 * (static_cast<double>(l.byteTimes[i].count()) / 1e6) + 481)
            << "byte " << i;
}

TEST(FmLine, TuneIsAnsweredAtTheNextGapAndTheNewStationFollows) {
    SharedLine l;
    l.fm.lineOpened(l.now);
    l.runUntil(2s);
    const StationList& list = builtInStations();
    const FmStation& station = list[1];
    ASSERT_TRUE(station.tmcTable) << "the list's TMC station";
    const Micros tunedAt = l.now;
    l.write(skyvane::tmcTuneCommand(static_cast<std::uint8_t>(station.channel)));
    l.runUntil(4s);
    EXPECT_EQ(l.heard, std::vector<std::string>{"tuned to " + channelMhz(station.channel) + " MHz"});

    const auto pieces = l.pieces();
    const std::string report = skyvane::rdsFrequencyReport(static_cast<std::uint8_t>(station.channel));
    std::size_t at = 0;
    while (at < pieces.size() && pieces[at].bytes != report) ++at;
    ASSERT_LT(at, pieces.size()) << "no frequency report";
    // The longest wait is a whole sentence and a record already waiting: about 200 ms.
    EXPECT_LT(pieces[at].at - tunedAt, 250ms);
    int fromStation = 0;
    for (std::size_t i = at + 1; i < pieces.size(); ++i) {
        if (pieces[i].kind != '?') continue;
        const auto pi = static_cast<std::uint16_t>((static_cast<unsigned char>(pieces[i].bytes[1]) << 8) |
                                                   static_cast<unsigned char>(pieces[i].bytes[2]));
        EXPECT_EQ(pi, station.pi) << "record " << i;
        ++fromStation;
    }
    EXPECT_GE(fromStation, 10);
}

TEST(FmLine, StopEndsTheRecordsAndAnOpeningStartsThemAgain) {
    SharedLine l;
    l.fm.lineOpened(l.now);
    l.runUntil(2s);
    l.write(skyvane::kTmcStopCommand);
    const Micros stoppedAt = l.now;
    l.runUntil(5s);
    EXPECT_EQ(l.heard, std::vector<std::string>{"stopped"});
    auto pieces = l.pieces();
    // A record already waiting for its gap may still go.
    EXPECT_LE(countFrom(pieces, '?', stoppedAt), 1);
    EXPECT_EQ(countFrom(pieces, '?', stoppedAt + 300ms), 0);
    EXPECT_GE(countFrom(pieces, '$', stoppedAt + 300ms), 10) << "the GPS goes on";

    l.fm.lineOpened(l.now);
    const Micros reopenedAt = l.now;
    l.runUntil(7s);
    pieces = l.pieces();
    EXPECT_EQ(countFrom(pieces, 'E', reopenedAt), 1);
    EXPECT_GE(countFrom(pieces, '?', reopenedAt), 10);
}

TEST(FmLine, QuietDeviceSendsNoRecords) {
    SharedLine l;
    l.device.setQuiet(1s, 3s);
    l.fm.lineOpened(l.now);
    l.runUntil(4s);
    const auto pieces = l.pieces();
    EXPECT_GE(countFrom(pieces, '?', Micros{0}, 1s), 3);
    // What was on the line when the quiet began still goes out.
    EXPECT_EQ(countFrom(pieces, '?', 1300ms, 3s), 0);
    EXPECT_GE(countFrom(pieces, '?', 3s + 300ms), 3);
}
