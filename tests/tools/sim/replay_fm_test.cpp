// skyvane-replay over what the simulated GPS and FM receivers put on their shared line: the
// TMC side shows in RDS_Info, passes that only cut records print too, and "sent" holds the
// scanner's tune commands.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/sim_process.h"
#include "tools/replay/replay.h"
#include "tools/sim/device.h"
#include "tools/sim/drive.h"
#include "tools/sim/fm_line.h"

using namespace skyvane::sim;
using namespace std::chrono_literals;

namespace {

constexpr long Baud = 4800;
constexpr std::int64_t Start = 1797157200;

// Seconds of the line as the program's port would have received them from the opening on.
std::string recordLine(const StationList& stations, Micros length) {
    SimDevice device(Baud, std::make_unique<DriveGenerator>(Start));
    FmLine fm(FmReceiver(stations), device);
    fm.lineOpened(Micros{0});
    std::string line;
    for (Micros now{0}; now < length; now += 5ms) {
        line += device.transmit(now, Baud);
        fm.tick(now);
    }
    return line;
}

std::vector<std::string> replayed(const std::string& bytes) {
    skyvane::testing::TempDir dir;
    const std::string file = dir / "line.bin";
    std::ofstream(file, std::ios::binary) << bytes;
    skyvane::ReplayOptions options;
    options.file = file;
    std::ostringstream out, err;
    EXPECT_EQ(skyvane::runReplay(options, out, err), 0) << err.str();
    std::vector<std::string> lines;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

bool has(const std::string& line, const std::string& part) { return line.find(part) != std::string::npos; }

}  // namespace

TEST(ReplayFm, ShowsTheStationAndWhatTheScannerSent) {
    std::string why;
    const auto stations = parseStationList("87.5 | D312 | 3 | 1 | TMCFUNK | Traffic news on the hour\n", &why);
    ASSERT_TRUE(stations) << why;
    const auto lines = replayed(recordLine(*stations, 8s));
    ASSERT_FALSE(lines.empty());

    int recordOnly = 0;
    std::vector<std::string> sent;
    for (const std::string& line : lines) {
        if (has(line, R"("sentence":"",)")) ++recordOnly;
        const auto at = line.find(R"("sent":")");
        ASSERT_NE(at, std::string::npos) << line;
        const std::string hex = line.substr(at + 8, line.find('"', at + 8) - at - 8);
        if (!hex.empty()) sent.push_back(hex);
    }
    EXPECT_GT(recordOnly, 0) << "passes that cut records but framed no sentence are printed";
    // About 2 s after the link was opened the scanner tunes slot 1 to 87.5 MHz, twice; a
    // recording cannot answer, so nothing else is sent within 8 s.
    EXPECT_EQ(sent, std::vector<std::string>{"FF46007846FF46007846"});

    // Without a language file the heading is empty; the station list follows it.
    EXPECT_TRUE(has(lines.back(), R"("RDS_Info":" (TMC)\r\nTMCFUNK  : )")) << lines.back();
}

TEST(ReplayFm, PlainGpsRecordingSendsNothingAndKeepsTheRdsCaption) {
    const std::string sample = std::string(SKYVANE_SOURCE_DIR) + "/tools/replay/samples/drive.nmea";
    std::ifstream in(sample, std::ios::binary);
    const std::string recorded{std::istreambuf_iterator<char>(in), {}};
    const auto plain = replayed(recorded);
    ASSERT_FALSE(plain.empty());
    for (const std::string& line : plain) {
        EXPECT_TRUE(has(line, R"("sent":"",)")) << line;
        EXPECT_FALSE(has(line, R"("sentence":"",)")) << line;
    }
    EXPECT_TRUE(has(plain.back(), R"x("RDS_Info":"RDS-Info Anzeige (TMC Receiver)")x")) << plain.back();
}
