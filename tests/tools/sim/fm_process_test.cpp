// skyvane-sim --drive --fm as the program meets it on a real pseudo-terminal: the error record
// first, a frequency report for each tune command, records only between whole sentences, and
// none after the stop command.
#include <gtest/gtest.h>

#include <termios.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "support/line_pieces.h"
#include "support/sim_process.h"

using namespace skyvane::testing;

namespace {

// The bytes of the program's commands, written out here so the simulator is held to them.
const std::string TuneTo902MHz("\xFF\x46\x1B\x78\x46", 5);
const std::string ReportOf902MHz("?  F\x1B    ?", 10);
const std::string Stop("\xFF\x53\x78\x78\x53", 5);

// The header line starts with '#'. FIRST sits on 87.5 MHz, where the receiver starts. INFOLAND on
// 90.2 MHz carries TMC.
const std::string Stations =
    "# MHz | PI | PTY | TMC | NAME | RADIOTEXT\n"
    "87.5 | D3C2 | 10 | - | FIRST | Hello\n"
    "90.2 | D312 | 3 | 1 | INFOLAND | Traffic news\n";

// Bytes 1 and 2 of a record hold the station's PI, high byte first, given here as two raw bytes.
bool recordOf(const LinePiece& piece, const char* pi) { return piece.kind == '?' && piece.bytes.compare(1, 2, pi) == 0; }

// Cuts the received line into pieces from `from` on. If the cut fails, the test is marked failed
// and the fault is shown.
std::vector<LinePiece> piecesFrom(const std::string& got, std::size_t from) {
    std::vector<LinePiece> pieces;
    std::string fault;
    EXPECT_TRUE(cutLine(std::string_view(got).substr(from), pieces, &fault)) << fault;
    return pieces;
}

std::size_t countKind(const std::vector<LinePiece>& pieces, char kind) {
    return static_cast<std::size_t>(std::count_if(pieces.begin(), pieces.end(), [kind](const LinePiece& p) { return p.kind == kind; }));
}

}  // namespace

TEST(SkyvaneSimFm, ErrorRecordFirstThenAnsweredTunesRecordsBetweenSentencesAndStop) {
    TempDir dir;
    const std::string list = dir / "stations.txt";
    std::ofstream(list) << Stations;
    SimProcess sim({"--drive", "--fm", list}, true);
    const auto device = sim.nextLine();
    ASSERT_TRUE(device);
    // At 4800 baud the simulator sends its FM records; the last test shows none arrive at 9600.
    Port port(*device, B4800);
    ASSERT_TRUE(port.isOpen());

    // On 87.5 MHz at first: the station FIRST.
    std::string got = port.receiveUntil([](const std::string& g) {
        const auto err = g.find(ErrorRecordBytes);
        return err != std::string::npos && g.find("?\xD3\xC2", err) != std::string::npos &&
               completeSentences(g.substr(err)).size() >= 2;
    });
    const std::size_t err = got.find(ErrorRecordBytes);
    ASSERT_NE(err, std::string::npos) << "no error record after the opening";
    // The first '?' anywhere must be the last byte of the error record, so no record came before
    // it.
    EXPECT_EQ(got.find('?'), err + ErrorRecordBytes.size() - 1) << "the error record comes before any other record";
    // Cutting starts at the error record, leaving out whatever reached the port before it.
    auto pieces = piecesFrom(got, err);
    EXPECT_TRUE(std::any_of(pieces.begin(), pieces.end(), [](const LinePiece& p) { return recordOf(p, "\xD3\xC2"); }));

    port.send(TuneTo902MHz);
    // Waits for the report, a record of INFOLAND after it, and three sentences.
    got += port.receiveUntil([](const std::string& g) {
        const auto report = g.find(ReportOf902MHz);
        return report != std::string::npos && g.find("?\xD3\x12", report) != std::string::npos &&
               completeSentences(g.substr(report)).size() >= 3;
    });
    pieces = piecesFrom(got, err);
    const auto report = std::find_if(pieces.begin(), pieces.end(), [](const LinePiece& p) { return p.bytes == ReportOf902MHz; });
    ASSERT_NE(report, pieces.end()) << "no frequency report for 90.2 MHz";
    EXPECT_TRUE(std::any_of(report, pieces.end(), [](const LinePiece& p) { return recordOf(p, "\xD3\x12"); }));
    // Once the report has gone, no record of FIRST may follow.
    EXPECT_FALSE(std::any_of(report, pieces.end(), [](const LinePiece& p) { return recordOf(p, "\xD3\xC2"); }))
        << "nothing of the station left behind";
    EXPECT_GE(countKind(pieces, '$'), 4u);
    EXPECT_NE(sim.errors().find("skyvane-sim: fm: tuned to 90.2 MHz\n"), std::string::npos) << sim.errors();

    port.send(Stop);
    // A record already waiting for its gap may still come; after three sentences none may.
    const std::size_t stopAt = got.size();
    got += port.receiveUntil([&](const std::string& g) { return completeSentences(g).size() >= 10; });
    // Cutting starts at the first sentence after the stop, so the cut begins at a sentence
    // boundary.
    const std::size_t settled = got.find("$GP", stopAt);
    ASSERT_NE(settled, std::string::npos);
    pieces = piecesFrom(got, settled);
    ASSERT_GE(countKind(pieces, '$'), 9u);
    std::size_t sentences = 0;
    std::size_t lateRecords = 0;
    // Records counted before the third sentence are allowed, since one may already have been
    // waiting for its gap.
    for (const LinePiece& p : pieces) {
        if (p.kind == '$') ++sentences;
        else if (sentences >= 3) ++lateRecords;
    }
    EXPECT_EQ(lateRecords, 0u) << "records after the stop command";
    EXPECT_NE(sim.errors().find("skyvane-sim: fm: stopped\n"), std::string::npos) << sim.errors();
}

TEST(SkyvaneSimFm, AtAnotherRateNoRecordArrives) {
    SimProcess sim({"--drive", "--fm"});
    const auto device = sim.nextLine();
    ASSERT_TRUE(device);
    Port port(*device, B9600);
    ASSERT_TRUE(port.isOpen());
    // After 400 bytes at 9600 baud, neither a record marker nor "Err" may have appeared.
    const std::string got = port.receiveUntil([](const std::string& g) { return g.size() >= 400; });
    EXPECT_GE(got.size(), 400u);
    EXPECT_EQ(got.find('?'), std::string::npos);
    EXPECT_EQ(got.find("Err"), std::string::npos);
}

TEST(SkyvaneSimFm, UnusableStationListEndsItWithTheLineNamed) {
    TempDir dir;
    const std::string list = dir / "stations.txt";
    std::ofstream(list) << "87.5 | D3C2 | 10 | - | FIRST | Hello\n120.0 | D312 | 3 | 1 | FAR | away\n";
    SimProcess sim({"--drive", "--fm", list}, true);
    EXPECT_EQ(sim.waitExit(), 1);
    // When the list is refused, no device path may be printed.
    EXPECT_EQ(sim.restOfOutput(), "") << "no device for a list it refused";
    EXPECT_NE(sim.errors().find("line 2"), std::string::npos) << sim.errors();
}
