/*
 * Tests parseOptions, which turns a list of argument strings into an optional options record and,
 * when it refuses them, writes a reason into the string it is given. Most tests are tables of
 * rows: a legend printed on failure, the arguments, and the fields or message fragment expected.
 * The tests cover the device choice with its default baud, both the "--opt value" and
 * "--opt=value" forms, the fault timings, the epoch rate of the GNSS receiver, the sent log, the
 * refusals, and the help text. nullptr is passed for the reason both where parsing succeeds and
 * where it fails, so that argument may be left out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/sim/options.h"

using namespace skyvane::sim;
using Args = std::vector<std::string>;

// Each device switch sets one DeviceKind. baud stays 4800 unless --baud or --fixed-rate gives a
// rate, so "--fixed-rate 19200" yields baud 19200. file is filled only by --play or --sirf. The
// SiRF rows show that its file is optional: a following "--link", or the end of the arguments,
// leaves file empty instead of being taken as a path.
TEST(SimOptions, ReadsEachDeviceWithItsDefaults) {
    const struct {
        const char* legend;
        Args args;
        DeviceKind kind;
        long baud;
        std::string file;
    } cases[] = {
        {"drive at 4800", {"--drive"}, DeviceKind::Drive, 4800, ""},
        {"multi-GNSS receiver", {"--gnss", "--baud", "115200"}, DeviceKind::Gnss, 115200, ""},
        {"recording at 9600", {"--baud", "9600", "--play", "a.nmea"}, DeviceKind::Play, 9600, "a.nmea"},
        {"values after =", {"--play=b.nmea", "--baud=38400"}, DeviceKind::Play, 38400, "b.nmea"},
        {"SiRF from a file", {"--sirf", "x.bin", "--link", "/tmp/l"}, DeviceKind::Sirf, 4800, "x.bin"},
        {"SiRF made up (no file)", {"--sirf", "--link", "/tmp/l"}, DeviceKind::Sirf, 4800, ""},
        {"SiRF made up, last", {"--sirf"}, DeviceKind::Sirf, 4800, ""},
        {"modem", {"--modem"}, DeviceKind::Modem, 4800, ""},
        {"silent", {"--silent"}, DeviceKind::Silent, 4800, ""},
        {"virtual port", {"--fixed-rate", "19200"}, DeviceKind::FixedRate, 19200, ""},
    };
    // ASSERT_TRUE ends the test at the first refused row, so the dereferences below never touch an
    // empty optional. why carries the parser's own reason into the failure message.
    for (const auto& c : cases) {
        std::string why;
        const auto options = parseOptions(c.args, &why);
        ASSERT_TRUE(options) << c.legend << ": " << why;
        EXPECT_EQ(options->kind, c.kind) << c.legend;
        EXPECT_EQ(options->baud, c.baud) << c.legend;
        EXPECT_EQ(options->file, c.file) << c.legend;
    }
}

// "0.5" and "6.25" are exact in binary floating point, so EXPECT_EQ on the parsed doubles is a
// fair comparison here.
TEST(SimOptions, ReadsLinkAndFaultTimes) {
    const auto options = parseOptions({"--drive", "--link", "/tmp/gps0", "--unplug-after", "2", "--replug-after",
                                       "0.5", "--silent-after", "10", "--silent-for", "6.25"},
                                      nullptr);
    ASSERT_TRUE(options);
    EXPECT_EQ(options->link, "/tmp/gps0");
    EXPECT_EQ(options->unplugAfter, 2.0);
    EXPECT_EQ(options->replugAfter, 0.5);
    EXPECT_EQ(options->silentAfter, 10.0);
    EXPECT_EQ(options->silentFor, 6.25);

    // --help and --version only set flags on a successful parse, and --version still counts when
    // it comes after a device switch.
    EXPECT_TRUE(parseOptions({"--help"}, nullptr)->help);
    EXPECT_TRUE(parseOptions({"--drive", "--version"}, nullptr)->version);
    // Arguments are read in order, so "--nonsense" is refused and nullopt is returned even though
    // "-h" follows it.
    EXPECT_TRUE(parseOptions({"--nonsense", "-h"}, nullptr) == std::nullopt) << "an error before --help stands";
}

// epochsPerSecond is 1 when --rate is not given. --rate may come before --gnss, and when it is
// repeated the last value wins: 5 then 10 gives 10.
TEST(SimOptions, ReadsTheEpochRateOfTheMultiGnssReceiver) {
    const struct {
        const char* legend;
        Args args;
        int epochsPerSecond;
    } cases[] = {
        {"one a second unless told", {"--gnss"}, 1},
        {"1 Hz", {"--gnss", "--rate", "1"}, 1},
        {"5 Hz", {"--gnss", "--rate", "5"}, 5},
        {"10 Hz, given first", {"--rate=10", "--gnss"}, 10},
        {"the last one counts", {"--gnss", "--rate", "5", "--rate", "10"}, 10},
    };
    for (const auto& c : cases) {
        std::string why;
        const auto options = parseOptions(c.args, &why);
        ASSERT_TRUE(options) << c.legend << ": " << why;
        EXPECT_EQ(options->kind, DeviceKind::Gnss) << c.legend;
        EXPECT_EQ(options->epochsPerSecond, c.epochsPerSecond) << c.legend;
    }
}

// An empty sentLog means no log was asked for.
TEST(SimOptions, ReadsTheSentLog) {
    const auto options = parseOptions({"--gnss", "--sent-log", "/tmp/sent.log"}, nullptr);
    ASSERT_TRUE(options);
    EXPECT_EQ(options->sentLog, "/tmp/sent.log");
    EXPECT_EQ(parseOptions({"--drive"}, nullptr)->sentLog, "") << "none unless asked for";
}

// Each why is searched for as a fragment of the message, so the wording around it may change. The
// rows show which inputs are refused: 4801 and -4800 as a baud, "5s" and "1e300" as seconds,
// "10.0" and "5Hz" as a rate, an empty link or log path, a value given to a switch, and a bare
// word such as "file.nmea".
TEST(SimOptions, RefusesWhatItCannotUseAndSaysWhy) {
    const struct {
        const char* legend;
        Args args;
        const char* why;  // part of the message
    } cases[] = {
        {"no device", {}, "choose the device"},
        {"only a rate", {"--baud", "4800"}, "choose the device"},
        {"two devices", {"--drive", "--modem"}, "one device"},
        {"play without a file", {"--play"}, "--play needs a FILE"},
        {"rate the driver does not know", {"--drive", "--baud", "4801"}, "--baud needs a rate"},
        {"rate that is not a number", {"--drive", "--baud", "fast"}, "--baud needs a rate"},
        {"negative rate", {"--drive", "--baud", "-4800"}, "--baud needs a rate"},
        {"fixed rate without a rate", {"--fixed-rate"}, "--fixed-rate needs a rate"},
        {"fixed rate and --baud", {"--fixed-rate", "9600", "--baud", "4800"}, "leave out --baud"},
        {"negative seconds", {"--drive", "--unplug-after", "-1"}, "number of seconds"},
        {"seconds with a unit", {"--drive", "--silent-for", "5s"}, "number of seconds"},
        {"seconds beyond reason", {"--drive", "--silent-for", "1e300"}, "number of seconds"},
        {"replug without unplug", {"--drive", "--replug-after", "1"}, "needs --unplug-after"},
        {"empty link", {"--drive", "--link", ""}, "--link needs a PATH"},
        {"value for a switch", {"--drive=yes"}, "takes no value"},
        {"unknown option", {"--drive", "--fast"}, "unknown option \"--fast\""},
        {"a rate no receiver has", {"--gnss", "--rate", "2"}, "--rate needs the position epochs per second: 1, 5 or 10"},
        {"rate zero", {"--gnss", "--rate", "0"}, "1, 5 or 10"},
        {"rate with a fraction", {"--gnss", "--rate", "10.0"}, "1, 5 or 10"},
        {"rate with a unit", {"--gnss", "--rate=5Hz"}, "1, 5 or 10"},
        {"rate without a value", {"--gnss", "--rate"}, "1, 5 or 10"},
        {"rate of the GPS drive", {"--drive", "--rate", "10"}, "goes with --gnss only"},
        {"rate of a recording", {"--play", "a.nmea", "--rate", "5"}, "goes with --gnss only"},
        {"two receivers", {"--gnss", "--drive"}, "one device"},
        {"value for --gnss", {"--gnss=10"}, "takes no value"},
        {"empty sent log", {"--gnss", "--sent-log", ""}, "--sent-log needs a FILE"},
        {"stray word", {"--drive", "file.nmea"}, "unknown option \"file.nmea\""},
    };
    // Both checks run on every row, so a row that parses wrongly or that fails with a different
    // reason is reported under its legend.
    for (const auto& c : cases) {
        std::string why;
        EXPECT_FALSE(parseOptions(c.args, &why)) << c.legend;
        EXPECT_NE(why.find(c.why), std::string::npos) << c.legend << ": " << why;
    }
}

// Every option must appear with its placeholder (FILE, HZ, N, PATH, S), along with SKYVANE_PORTS.
// Each check is a plain substring search, so the order and layout of the help text are free.
TEST(SimOptions, HelpTellsHowTheProgramFindsTheDevice) {
    const std::string help = helpText();
    for (const char* needed : {"SKYVANE_PORTS", "--play FILE", "--drive", "--gnss", "--rate HZ", "--sent-log FILE",
                               "--sirf", "--modem", "--silent",
                               "--fixed-rate N", "--baud N", "--link PATH", "--unplug-after S", "--replug-after S",
                               "--silent-after S", "--silent-for S"})
        EXPECT_NE(help.find(needed), std::string::npos) << needed;
}
