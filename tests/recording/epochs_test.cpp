/*
 * Tests splitNmeaEpochs, which cuts a raw NMEA recording into epochs, and epochSteps, which gives
 * one time step per epoch. A parameterized suite runs the SplitCases table and checks two things:
 * the exact cut, and that joining the epochs gives back every byte of the input. A second test
 * does the same for every .nmea file in the fixtures folder. It also requires more than one epoch,
 * at most one whole-second GGA/RMC/GNS time per epoch, and steps above zero and no longer than a
 * second. The last test chains both functions over recordings made by fixesAt and compares the
 * steps.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "recording/epochs.h"
#include "fixes.h"

using skyvane::epochSteps;
using skyvane::splitNmeaEpochs;
using skyvane::testing::fixesAt;
using namespace std::chrono_literals;
using Epochs = std::vector<std::string>;
using Micros = std::chrono::microseconds;

namespace {

// The legend becomes the instance name, so legends must stay distinct once mapped by the name
// generator below. The expected epochs are listed in recording order.
struct SplitCase {
    const char* legend;
    std::string recording;
    Epochs expected;
};

// The GGA and RMC pairs share a time within each pair: 123519 for the first pair and 123520 for
// the second. The GSV and VTG sentences carry no time, so in these cases they stay inside
// whichever epoch surrounds them.
const std::string Gga1 = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n";
const std::string Rmc1 = "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r\n";
const std::string Gga2 = "$GPGGA,123520,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*4D\r\n";
const std::string Rmc2 = "$GPRMC,123520,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*60\r\n";
const std::string Gsv = "$GPGSV,1,1,01,03,45,120,40*4D\r\n";
const std::string Vtg = "$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*48\r\n";

// Every expected list, joined, equals its recording. For example, the "two seconds" case cuts
// Gga1+Gsv+Gga2+Gsv before Gga2, because 123520 differs from 123519, so each of the two epochs
// ends with its own GSV.
const SplitCase SplitCases[] = {
    {"one second of GGA, RMC, VTG and GSV", Gga1 + Rmc1 + Vtg + Gsv, {Gga1 + Rmc1 + Vtg + Gsv}},
    {"two seconds", Gga1 + Gsv + Gga2 + Gsv, {Gga1 + Gsv, Gga2 + Gsv}},
    {"sentences before the first time go with the first second", Gsv + Vtg + Gga1 + Gga2,
     {Gsv + Vtg + Gga1, Gga2}},
    {"RMC alone paces like GGA", Rmc1 + Gsv + Rmc2, {Rmc1 + Gsv, Rmc2}},
    {"RMC and GGA of one time are one second", Rmc1 + Gga1 + Rmc2 + Gga2, {Rmc1 + Gga1, Rmc2 + Gga2}},
    {"each fix of a 5 Hz recording is an epoch of its own",
     "$GPGGA,123519.20,,,,,0,00,,,M,,M,,*00\n$GPGGA,123519.40,,,,,0,00,,,M,,M,,*00\n"
     "$GPGGA,123520.00,,,,,0,00,,,M,,M,,*00\n",
     {"$GPGGA,123519.20,,,,,0,00,,,M,,M,,*00\n", "$GPGGA,123519.40,,,,,0,00,,,M,,M,,*00\n",
      "$GPGGA,123520.00,,,,,0,00,,,M,,M,,*00\n"}},
    {"one time written with and without its fraction is one epoch", "$GNRMC,123519.000,*00\n$GNGGA,123519,*00\n",
     {"$GNRMC,123519.000,*00\n$GNGGA,123519,*00\n"}},
    {"another talker (GN)", "$GNGGA,101010,*00\n$GNRMC,101011,*00\n", {"$GNGGA,101010,*00\n", "$GNRMC,101011,*00\n"}},
    {"GNS paces like GGA", "$GNGNS,101010.10,*00\n$GLGSV,1,1,00*00\n$GNGNS,101010.20,*00\n",
     {"$GNGNS,101010.10,*00\n$GLGSV,1,1,00*00\n", "$GNGNS,101010.20,*00\n"}},
    {"a talker of no satellite system does not pace", "$GPGGA,101010,*00\n$IIGGA,101011,*00\n",
     {"$GPGGA,101010,*00\n$IIGGA,101011,*00\n"}},
    {"unreadable times still part whole seconds as written", "$GPGGA,1x1010.1,*00\n$GPGGA,1x1010.2,*00\n"
     "$GPGGA,1x1011,*00\n", {"$GPGGA,1x1010.1,*00\n$GPGGA,1x1010.2,*00\n", "$GPGGA,1x1011,*00\n"}},
    {"an empty time field stays with the second before", Gga1 + "$GPGGA,,,,,,0,00,,,M,,M,,*00\r\n" + Gga2,
     {Gga1 + "$GPGGA,,,,,,0,00,,,M,,M,,*00\r\n", Gga2}},
    {"time jumping back starts a new second", Gga2 + Gga1, {Gga2, Gga1}},
    {"no time anywhere: all of it is one second", Gsv + Vtg + Gsv, {Gsv + Vtg + Gsv}},
    {"glued sentences without line ends", "$GPGGA,000001,*00$GPGGA,000002,*00", {"$GPGGA,000001,*00", "$GPGGA,000002,*00"}},
    {"CR alone as line end", "$GPRMC,000001,*00\r$GPRMC,000002,*00\r", {"$GPRMC,000001,*00\r", "$GPRMC,000002,*00\r"}},
    {"garbage and NUL bytes are played as recorded",
     std::string("\x01\xFF noise\0", 9) + "$GPGGA,000001,*00\n" + std::string("\0\0$GP", 5) + "$GPGGA,000002,*00\n",
     {std::string("\x01\xFF noise\0", 9) + "$GPGGA,000001,*00\n" + std::string("\0\0$GP", 5),
      "$GPGGA,000002,*00\n"}},
    {"a sentence cut off after its name", "$GPGGA,000001,*00\n$GPGGA", {"$GPGGA,000001,*00\n$GPGGA"}},
    {"nothing at all", "", {}},
};

// Holds no members of its own; it only binds SplitCase as the parameter type for TEST_P.
class SplitNmeaEpochs : public ::testing::TestWithParam<SplitCase> {};

// Concatenates the epochs in order. If the result equals the input, no byte was lost, duplicated
// or moved between epochs.
std::string join(const Epochs& epochs) {
    std::string all;
    for (const auto& e : epochs) all += e;
    return all;
}

}  // namespace

// Both checks are needed: the cut could be right while bytes between sentences go missing, or
// every byte could survive while the cut lands in the wrong place.
TEST_P(SplitNmeaEpochs, CutsAtEachNewTimeKeepingEveryByte) {
    const SplitCase& c = GetParam();
    const Epochs epochs = splitNmeaEpochs(c.recording);
    EXPECT_EQ(epochs, c.expected);
    EXPECT_EQ(join(epochs), c.recording);
}

// Test names may hold only letters, digits and underscores, so any other character of the legend
// becomes '_'. For example, "two seconds" becomes "two_seconds".
INSTANTIATE_TEST_SUITE_P(Recordings, SplitNmeaEpochs, ::testing::ValuesIn(SplitCases),
                         [](const auto& info) {
                             std::string name;
                             for (const char* p = info.param.legend; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

// Runs on whatever recordings the fixtures folder holds, so the expectations are general rules
// rather than exact cuts.
TEST(SplitNmeaEpochs, RealRecordingsSplitIntoEpochsOfOneTimeEach) {
    const std::filesystem::path dir = std::filesystem::path(SKYVANE_FIXTURES_DIR) / "nmea";
    // The whole test is skipped rather than failed when the fixtures folder is absent.
    if (!std::filesystem::exists(dir)) GTEST_SKIP() << "no recordings at " << dir;
    int played = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".nmea") continue;
        SCOPED_TRACE(entry.path().string());
        std::ifstream in(entry.path(), std::ios::binary);
        // The file is read in binary mode so that CR, NUL and any other bytes reach the splitter
        // unchanged and the join comparison is exact.
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        const Epochs epochs = splitNmeaEpochs(bytes);
        EXPECT_EQ(join(epochs), bytes);
        // Every real recording spans more than one second, so a single epoch would mean that no
        // cut was made.
        EXPECT_GT(epochs.size(), 1u);
        // Within one epoch every GGA/RMC/GNS time (whole seconds) is the same, and the steps
        // between epochs are a second or, for a receiver of several fixes a second, less.
        for (const auto& epoch : epochs) {
            // Collects the distinct whole-second times of the epoch's position sentences; only
            // more than one distinct time is an error.
            std::set<std::string> times;
            // Walks every '$'. The three characters after "$" and the two-letter talker, plus the
            // comma, name the type, so "$GNGGA,123519.20,..." gives "GGA,".
            for (std::size_t p = epoch.find('$'); p != std::string::npos; p = epoch.find('$', p + 1)) {
                const std::string type = epoch.substr(p + 3, 4);
                if (type != "GGA," && type != "RMC," && type != "GNS,") continue;
                // The time runs from just after the type's comma to the first '.', ',', '*', CR or
                // LF. "123519.20" gives "123519", so the several fixes of a 5 Hz receiver within
                // one second still count as the same time.
                const std::string time = epoch.substr(p + 7, epoch.find_first_of(".,*\r\n", p + 7) - (p + 7));
                // Empty time fields are not counted, matching the table rule that such a sentence
                // stays with the second before it.
                if (!time.empty()) times.insert(time);
            }
            EXPECT_LE(times.size(), 1u) << epoch;
        }
        const auto steps = epochSteps(epochs);
        // There is exactly one step per epoch, including the last one.
        ASSERT_EQ(steps.size(), epochs.size());
        // A step that is zero, negative or longer than a second fails, printed as its count of
        // microseconds.
        for (const Micros step : steps) EXPECT_TRUE(step > 0us && step <= 1s) << step.count();
        ++played;
    }
    // Guards against a folder that holds no .nmea files, which would otherwise pass without
    // checking anything.
    EXPECT_GT(played, 0);
}

// The expectations read as follows. Each step is the time to the next epoch's start, and the last
// epoch repeats the step before it: .00, .10, .40 give 100 ms, 300 ms, 300 ms. Gaps longer than a
// second, jumps back and unreadable neighbours become one second. Times wrap across midnight, and
// steps a few milliseconds off land on the nominal value: 199 and 202 ms both give 200 ms.
TEST(EpochSteps, FollowTheTimesTheEpochsBeginWith) {
    const Micros second = 1s;
    const struct {
        const char* legend;
        std::string recording;
        std::vector<Micros> steps;
    } cases[] = {
        {"1 Hz: a second each, as ever", fixesAt({"123519.00", "123520.00", "123521.00"}), {second, second, second}},
        {"10 Hz: a tenth each, also back to the start", fixesAt({"123519.00", "123519.10", "123519.20"}),
         {100ms, 100ms, 100ms}},
        {"5 Hz told in milliseconds, a little off", fixesAt({"055234.000", "055234.199", "055234.401"}),
         {200ms, 200ms, 200ms}},
        {"a 1 Hz receiver's odd milliseconds make whole seconds", fixesAt({"095256.810", "095257.809", "095258.810"}),
         {second, second, second}},
        {"a fix missing from a 10 Hz recording", fixesAt({"123519.00", "123519.10", "123519.40"}), {100ms, 300ms, 300ms}},
        {"a gap in a 1 Hz recording plays as one second", fixesAt({"123519", "123524", "123525"}), {second, second, second}},
        {"across midnight", fixesAt({"235959.80", "235959.90", "000000.00"}), {100ms, 100ms, 100ms}},
        {"the time jumping back", fixesAt({"123519.50", "123519.00"}), {second, second}},
        {"an epoch with an unreadable time is a second from its neighbours",
         fixesAt({"123519.00", "12x519.10", "123519.20", "123519.30"}), {second, second, 100ms, 100ms}},
        {"untimed sentences ahead of the first fix", "$GPGSV,1,1,00*00\r\n" + fixesAt({"123519.0", "123519.1"}),
         {100ms, 100ms}},
        {"no times at all", "$GPGSV,1,1,00*00\r\n$GPVTG,,T,,M,,N,,K,N*00\r\n", {second}},
        {"nothing", "", {}},
    };
    // fixesAt writes one GGA and one RMC at each time, so each time in a case is one epoch and the
    // step count equals the time count.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        // Steps are computed from the raw bytes through the splitter, so both functions are
        // exercised together, as the replay uses them.
        EXPECT_EQ(epochSteps(splitNmeaEpochs(c.recording)), c.steps);
    }
}

