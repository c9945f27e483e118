#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "tools/sim/epoch_source.h"
#include "tools/sim/recording.h"

using namespace skyvane::sim;
using Epochs = std::vector<std::string>;

namespace {

struct SplitCase {
    const char* legend;
    std::string recording;
    Epochs expected;
};

const std::string Gga1 = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n";
const std::string Rmc1 = "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r\n";
const std::string Gga2 = "$GPGGA,123520,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*4D\r\n";
const std::string Rmc2 = "$GPRMC,123520,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*60\r\n";
const std::string Gsv = "$GPGSV,1,1,01,03,45,120,40*4D\r\n";
const std::string Vtg = "$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*48\r\n";

const SplitCase SplitCases[] = {
    {"one second of GGA, RMC, VTG and GSV", Gga1 + Rmc1 + Vtg + Gsv, {Gga1 + Rmc1 + Vtg + Gsv}},
    {"two seconds", Gga1 + Gsv + Gga2 + Gsv, {Gga1 + Gsv, Gga2 + Gsv}},
    {"sentences before the first time go with the first second", Gsv + Vtg + Gga1 + Gga2,
     {Gsv + Vtg + Gga1, Gga2}},
    {"RMC alone paces like GGA", Rmc1 + Gsv + Rmc2, {Rmc1 + Gsv, Rmc2}},
    {"RMC and GGA of one time are one second", Rmc1 + Gga1 + Rmc2 + Gga2, {Rmc1 + Gga1, Rmc2 + Gga2}},
    {"fractions of the same second stay together (5 Hz)",
     "$GPGGA,123519.20,,,,,0,00,,,M,,M,,*00\n$GPGGA,123519.40,,,,,0,00,,,M,,M,,*00\n"
     "$GPGGA,123520.00,,,,,0,00,,,M,,M,,*00\n",
     {"$GPGGA,123519.20,,,,,0,00,,,M,,M,,*00\n$GPGGA,123519.40,,,,,0,00,,,M,,M,,*00\n",
      "$GPGGA,123520.00,,,,,0,00,,,M,,M,,*00\n"}},
    {"another talker (GN)", "$GNGGA,101010,*00\n$GNRMC,101011,*00\n", {"$GNGGA,101010,*00\n", "$GNRMC,101011,*00\n"}},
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

class SplitNmeaEpochs : public ::testing::TestWithParam<SplitCase> {};

std::string join(const Epochs& epochs) {
    std::string all;
    for (const auto& e : epochs) all += e;
    return all;
}

}  // namespace

TEST_P(SplitNmeaEpochs, CutsAtEachNewSecondKeepingEveryByte) {
    const SplitCase& c = GetParam();
    const Epochs epochs = splitNmeaEpochs(c.recording);
    EXPECT_EQ(epochs, c.expected);
    EXPECT_EQ(join(epochs), c.recording);
}

INSTANTIATE_TEST_SUITE_P(Recordings, SplitNmeaEpochs, ::testing::ValuesIn(SplitCases),
                         [](const auto& info) {
                             std::string name;
                             for (const char* p = info.param.legend; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

TEST(SplitNmeaEpochs, RealRecordingsSplitIntoSecondsOfOneTimeEach) {
    const std::filesystem::path dir = std::filesystem::path(SKYVANE_FIXTURES_DIR) / "nmea";
    if (!std::filesystem::exists(dir)) GTEST_SKIP() << "no recordings at " << dir;
    int played = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".nmea") continue;
        SCOPED_TRACE(entry.path().string());
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        const Epochs epochs = splitNmeaEpochs(bytes);
        EXPECT_EQ(join(epochs), bytes);
        EXPECT_GT(epochs.size(), 1u);
        // Within one epoch every GGA/RMC time (whole seconds) is the same.
        for (const auto& epoch : epochs) {
            std::set<std::string> times;
            for (std::size_t p = epoch.find('$'); p != std::string::npos; p = epoch.find('$', p + 1)) {
                const std::string type = epoch.substr(p + 3, 4);
                if (type != "GGA," && type != "RMC,") continue;
                const std::string time = epoch.substr(p + 7, epoch.find_first_of(".,*\r\n", p + 7) - (p + 7));
                if (!time.empty()) times.insert(time);
            }
            EXPECT_LE(times.size(), 1u) << epoch;
        }
        ++played;
    }
    EXPECT_GT(played, 0);
}

TEST(LoopSource, PlaysItsEpochsOverAndOver) {
    LoopSource source({"a", "b", "c"});
    std::string played;
    for (int i = 0; i < 7; ++i) played += source.nextEpoch();
    EXPECT_EQ(played, "abcabca");

    LoopSource empty({});
    EXPECT_EQ(empty.nextEpoch(), "");
    EXPECT_EQ(empty.nextEpoch(), "");
}
