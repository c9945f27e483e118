// The simulated FM/RDS receiver: its station list, the commands it takes, and its records as
// the program's own decoder reads them.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "tmc/fm_records.h"
#include "tmc/station_scanner.h"
#include "support/tmc_fixture.h"
#include "tools/sim/fm_receiver.h"
#include "tools/sim/options.h"
#include "tools/sim/station_list.h"

using namespace skyvane::sim;
using skyvane::kTmcStopCommand;
using skyvane::rdsFrequencyReport;
using skyvane::rdsRecord;
using skyvane::tmcTuneCommand;
using skyvane::test::TmcFixture;

namespace {

// The record the receiver gives for each group on an empty channel, built by rdsRecord from four
// zeros; the empty-channel test compares every group with it.
const std::string NoStation = rdsRecord(0, 0, 0, 0);

// The cast keeps only the low byte of the channel, so callers can pass 255 or a character such as
// '?' as the channel byte. For example, tune(27) asks for 87.5 + 2.7 = 90.2 MHz.
std::string tune(int channel) { return tmcTuneCommand(static_cast<std::uint8_t>(channel)); }

// On a parse failure the test is marked failed with the parser's reason, and an empty list comes
// back so the test can go on to its other checks.
StationList stations(const std::string& text) {
    std::string why;
    auto list = parseStationList(text, &why);
    EXPECT_TRUE(list) << why;
    return list.value_or(StationList{});
}

// Strips only spaces, at both ends, so the decoded radiotext can be compared without the spaces
// around it. An all-space string gives "". For example, "  ab  " has first = 2 and last = 3, so it
// yields substr(2, 2) = "ab".
std::string trimmedText(const std::string& s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// Two upper-case hex digits with a leading zero, so 0x0A gives "0A". The buffer holds two digits
// and the terminator. Callers mask the value to a byte first.
std::string hex2(int value) {
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02X", value);
    return digits;
}

}  // namespace

// Each line gives one station. The channel counts tenths of a MHz from 87.5, so "90.2" is channel
// 27 and "108" is channel 205. The PI is read as hex in either case. "-" means no TMC table. The
// name is padded with spaces to eight characters. Bars after the fifth one belong to the
// radiotext, and a trailing CR is dropped.
TEST(StationList, ReadsEachField) {
    const struct {
        const char* legend;
        std::string line;
        int channel;
        std::uint16_t pi;
        int pty;
        std::optional<int> tmc;
        std::string name, radiotext;
    } cases[] = {
        {"all fields", "90.2 | D312 | 3 | 1 | INFOLAND | Traffic news", 27, 0xD312, 3, 1, "INFOLAND", "Traffic news"},
        {"band start, no TMC, short name", "87.5|d3c2|10|-|POP|Hits", 0, 0xD3C2, 10, std::nullopt, "POP     ", "Hits"},
        {"band end, whole MHz", "108 | 1234 | 31 | 63 | ABCDEFGH | x", 205, 0x1234, 31, 63, "ABCDEFGH", "x"},
        {"TMC with table 0", "96.1 | D3A4 | 1 | 0 | ZEITFUNK | News", 86, 0xD3A4, 1, 0, "ZEITFUNK", "News"},
        {"no radiotext", "100.0 | D301 | 0 | - | QUIET |", 125, 0xD301, 0, std::nullopt, "QUIET   ", ""},
        {"radiotext keeps its bars", "88.0 | D302 | 4 | - | SPORT | 3 | 2 for the home side", 5, 0xD302, 4,
         std::nullopt, "SPORT   ", "3 | 2 for the home side"},
        {"CR LF line end", "88.1 | D303 | 4 | - | SPORT | Goal\r", 6, 0xD303, 4, std::nullopt, "SPORT   ", "Goal"},
    };
    for (const auto& c : cases) {
        const StationList list = stations(c.line);
        // An ASSERT inside the loop returns from the whole test, so a case with the wrong station
        // count stops the cases after it.
        ASSERT_EQ(list.size(), 1u) << c.legend;
        const FmStation& s = list[0];
        EXPECT_EQ(s.channel, c.channel) << c.legend;
        EXPECT_EQ(s.pi, c.pi) << c.legend;
        EXPECT_EQ(s.pty, c.pty) << c.legend;
        EXPECT_EQ(s.tmcTable, c.tmc) << c.legend;
        EXPECT_EQ(s.name, c.name) << c.legend;
        EXPECT_EQ(s.radiotext, c.radiotext) << c.legend;
    }
}

// Lines starting with "#", empty lines and lines of only spaces are skipped. An empty text is a
// valid list with no stations.
TEST(StationList, SkipsCommentsAndEmptyLinesAndNamesTheLineOfAFault) {
    const std::string good = "# MHz | PI | PTY | TMC | NAME | TEXT\n\n   \n90.2 | D312 | 3 | 1 | INFO | t\n";
    EXPECT_EQ(stations(good).size(), 1u);
    EXPECT_TRUE(stations("").empty()) << "a list without stations: every channel is empty";

    const struct {
        const char* legend;
        std::string input;
        std::string says;
        const char* where = "line 2";
    } faults[] = {
        {"below the band", "87.4 | D312 | 3 | - | A | t", "frequency"},
        {"above the band", "108.1 | D312 | 3 | - | A | t", "frequency"},
        {"off the 0.1 MHz raster", "87.55 | D312 | 3 | - | A | t", "frequency"},
        {"no frequency", " | D312 | 3 | - | A | t", "frequency"},
        {"PI of three digits", "90.2 | D31 | 3 | - | A | t", "PI"},
        {"PI not hexadecimal", "90.2 | D3G2 | 3 | - | A | t", "PI"},
        {"PI 0000", "90.2 | 0000 | 3 | - | A | t", "PI"},
        {"PTY 32", "90.2 | D312 | 32 | - | A | t", "PTY"},
        {"PTY negative", "90.2 | D312 | -1 | - | A | t", "PTY"},
        {"table 64", "90.2 | D312 | 3 | 64 | A | t", "TMC"},
        {"TMC neither dash nor number", "90.2 | D312 | 3 | yes | A | t", "TMC"},
        {"name of nine", "90.2 | D312 | 3 | - | ABCDEFGHI | t", "name"},
        {"tab in the name", "90.2 | D312 | 3 | - | A\tB | t", "name"},
        {"radiotext of 65", "90.2 | D312 | 3 | - | A | " + std::string(65, 'x'), "radiotext"},
        {"five fields", "90.2 | D312 | 3 | - | A", "six fields"},
        {"twice the same frequency", "90.2 | D312 | 3 | - | A | t\n90.2 | D313 | 3 | - | B | u", "90.2 MHz", "line 3"},
    };
    for (const auto& c : faults) {
        std::string why;
        EXPECT_FALSE(parseStationList("# head\n" + c.input, &why)) << c.legend;
        EXPECT_NE(why.find(c.says), std::string::npos) << c.legend << ": " << why;
        // rfind with position 0 checks that the reason begins with the line it names, not merely
        // that it contains it.
        EXPECT_EQ(why.rfind(c.where, 0), 0u) << c.legend << ": " << why;
    }
}

// Beyond the counts of TMC kinds, the loop also checks the high byte of every PI.
TEST(StationList, BuiltInListHasStationsWithAndWithoutTmcAndOneWithTableZero) {
    const StationList& list = builtInStations();
    ASSERT_GE(list.size(), 4u);
    int withTable = 0, withTableZero = 0, without = 0;
    for (const FmStation& s : list) {
        if (!s.tmcTable) ++without;
        else if (*s.tmcTable == 0) ++withTableZero;
        else ++withTable;
        // A PI whose first byte is "F" would make a group look like a short frequency report.
        EXPECT_NE(s.pi >> 8, 'F') << s.name;
    }
    EXPECT_GE(withTable, 1);
    EXPECT_EQ(withTableZero, 1);
    EXPECT_GE(without, 1);
}

// The output is 87.5 MHz plus a tenth of the channel, and a whole MHz is written without ".0": 125
// gives "100", not "100.0".
TEST(StationList, ChannelsAsMegahertz) {
    EXPECT_EQ(channelMhz(0), "87.5");
    EXPECT_EQ(channelMhz(125), "100");
    EXPECT_EQ(channelMhz(205), "108");
    EXPECT_EQ(channelMhz(27), "90.2");
}

// Each station's groups, fed to the program's decoder after the receiver's report of the
// channel, give the station's name, radiotext, programme type and TMC service.
TEST(FmReceiverGroups, DecodeIntoTheStationsNameTextTypeAndTmc) {
    // A copy of the built-in list gets an extra station with no radiotext on 107.9 MHz (channel
    // 204), so the case where the decoder shows "PTY n" is covered.
    StationList list = builtInStations();
    list.push_back(stations("107.9 | D3C9 | 10 | - | NOTEXT |")[0]);
    for (const FmStation& station : list) {
        SCOPED_TRACE(station.name);
        // A new receiver and decoder fixture for each station keep decoded state from carrying
        // over from one station to the next.
        FmReceiver receiver(list);
        TmcFixture f;
        f.tunedToSlot1(-5);
        // The tune command's reply, the frequency report, reaches the decoder before any group
        // does.
        f.feed(receiver.receive(tune(station.channel)));
        // Frequency holds tenths of a MHz, so channel 27 gives 875 + 27 = 902.
        EXPECT_EQ(f.tmc.Frequency[1], 875 + station.channel) << "the report moves the slot to the channel";
        ASSERT_NE(receiver.station(), nullptr);
        EXPECT_EQ(receiver.station()->name, station.name);
        // Enough groups for the longest radiotext to come round twice.
        for (int i = 0; i < 200; ++i) {
            const auto group = receiver.nextGroup();
            ASSERT_TRUE(group);
            // Every group is a ten-byte record, the same size as the frequency report and the
            // empty-channel record.
            ASSERT_EQ(group->size(), 10u);
            f.feed(*group);
        }

        EXPECT_EQ(f.tmc.PsName[1], station.name);
        // ProgRef holds only the low byte of the PI, so PI D312 decodes as "12".
        EXPECT_EQ(f.tmc.ProgRef[1], hex2(station.pi & 0xFF));
        EXPECT_EQ(f.tmc.ProgrammeType, station.pty);
        const std::string expectedText =
            station.radiotext.empty() ? "PTY " + std::to_string(station.pty) : station.radiotext;
        EXPECT_EQ(trimmedText(f.tmc.RadioText[1]), expectedText);
        const int table = station.tmcTable.value_or(0);
        // TMC is on only for a table above zero. Table 0 leaves TmcMode at 0 but sets
        // LocationTable to kTableZeroMark, and a station without TMC leaves LocationTable at 0.
        const bool tmc = station.tmcTable && table > 0;
        EXPECT_EQ(f.tmc.TmcMode, tmc ? 1 : 0);
        EXPECT_EQ(f.tmc.LocationTable[1], !station.tmcTable ? 0 : table == 0 ? skyvane::kTableZeroMark : table);
        // For INFOLAND this is "RDS: INFOLAND (90.2 MHz, preset A1) (TMC)" followed by CR LF and
        // "INFOLAND : Traffic news".
        const std::string heading = "RDS: " + station.name + " (" + channelMhz(station.channel) + " MHz, preset A1)";
        EXPECT_EQ(f.info(), heading + (tmc ? " (TMC)" : "") + "\r\n" + station.name + " : " + expectedText);
    }
}

TEST(FmReceiverGroups, EmptyChannelGivesAllZeroBlocksThatChangeNothing) {
    FmReceiver receiver(stations("90.2 | D312 | 3 | 1 | INFOLAND | Traffic news"));
    // The receiver starts on channel 0, 87.5 MHz, and this list has nothing there.
    EXPECT_EQ(receiver.station(), nullptr) << "nothing on 87.5 MHz in this list";
    TmcFixture f;
    f.tunedToSlot1(1);
    // Channel 40 is 87.5 + 4.0 = 91.5 MHz, which is empty in this one-station list. The report
    // still moves the decoder's slot there, which gives Frequency 915 below.
    f.feed(receiver.receive(tune(40)));
    for (int i = 0; i < 30; ++i) {
        const auto group = receiver.nextGroup();
        ASSERT_TRUE(group);
        EXPECT_EQ(*group, NoStation);
        f.feed(*group);
    }
    EXPECT_EQ(f.tmc.Frequency[1], 915);
    // All-zero groups leave the decoder with its unknown name, no PI, and TMC off.
    EXPECT_EQ(f.tmc.PsName[1], skyvane::kUnknownPsName);
    EXPECT_EQ(f.tmc.ProgRef[1], "");
    EXPECT_EQ(f.tmc.TmcMode, 0);
    EXPECT_EQ(f.tmc.LocationTable[1], 0);
}

// The station is on channel 0, where a new receiver starts, so groups come without a tune command.
TEST(FmReceiverGroups, NameComesFirstAndTheCycleRepeats) {
    FmReceiver receiver(stations("87.5 | D312 | 3 | 7 | ABCDEFGH | 12345678"));
    std::vector<std::string> cycle;
    for (int i = 0; i < 14; ++i) cycle.push_back(receiver.nextGroup().value_or(""));
    // 0A 0A 2A 0A 0A 2A 3A, twice.
    const int types[] = {0, 0, 2, 0, 0, 2, 3};
    for (int i = 0; i < 14; ++i) {
        ASSERT_EQ(cycle[i].size(), 10u);
        // The high nibble of byte 3 is the group type. The cycle is seven groups long, so group i
        // has type types[i % 7].
        EXPECT_EQ(static_cast<unsigned char>(cycle[i][3]) >> 4, types[i % 7]) << "group " << i;
    }
    // The first 0A group carries the first two name characters in bytes 7 and 8.
    EXPECT_EQ(cycle[0].substr(7, 2), "AB");
    // Each 2A group carries four radiotext characters in bytes 5 to 8, so the eight-character text
    // fits in the two 2A groups of one cycle.
    EXPECT_EQ(cycle[2].substr(5, 4), "1234");
    EXPECT_EQ(cycle[5].substr(5, 4), "5678");
    EXPECT_EQ(cycle[9].substr(5, 4), "1234") << "the radiotext starts over";
    EXPECT_EQ(cycle[6].substr(7, 2), "\xCD\x46") << "RDS-TMC application id";
}

// A tune command is five bytes with the channel third, as the three-read case splits it. The
// receiver must rebuild commands across reads, skip bytes in front of them, and drop a command
// whose last byte is wrong without changing the channel. A channel outside the band is still tuned
// and reported. Stop ends the groups but keeps the channel.
TEST(FmReceiverCommands, TuneAndStopWhateverTheReadsCutThemInto) {
    const struct {
        const char* legend;
        std::vector<std::string> reads;
        std::string reports;
        std::vector<std::string> heard;
        int channel;
        bool sending;
    } cases[] = {
        {"tune", {tune(12)}, rdsFrequencyReport(12), {"tuned to 88.7 MHz"}, 12, true},
        {"tune in three reads", {"\xFF", "\x46\x0C", "\x78\x46"}, rdsFrequencyReport(12), {"tuned to 88.7 MHz"}, 12, true},
        {"after the modem probe", {"ATV1Q0\r" + tune(3)}, rdsFrequencyReport(3), {"tuned to 87.8 MHz"}, 3, true},
        {"after a stray FF", {"\xFF\xFF" + tune(3)}, rdsFrequencyReport(3), {"tuned to 87.8 MHz"}, 3, true},
        {"channel byte FF", {tune(255)}, rdsFrequencyReport(255), {"tuned to channel 255, outside the band"}, 255, true},
        {"channel byte \"?\"", {tune('?')}, rdsFrequencyReport('?'), {"tuned to 93.8 MHz"}, '?', true},
        {"two tunes in one read", {tune(1) + tune(2)}, rdsFrequencyReport(1) + rdsFrequencyReport(2),
         {"tuned to 87.6 MHz", "tuned to 87.7 MHz"}, 2, true},
        {"stop", {kTmcStopCommand}, "", {"stopped"}, 0, false},
        {"stop in two reads", {"\xFF\x53", "\x78\x78\x53"}, "", {"stopped"}, 0, false},
        {"tune after stop", {kTmcStopCommand, tune(4)}, rdsFrequencyReport(4), {"stopped", "tuned to 87.9 MHz"}, 4, true},
        {"last byte wrong", {std::string("\xFF\x46\x05\x78\x47", 5)}, "", {}, 0, true},
        {"a tune command's start, then another", {std::string("\xFF\x46", 2) + tune(6)}, rdsFrequencyReport(6),
         {"tuned to 88.1 MHz"}, 6, true},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh receiver, which starts on channel 0 and sending.
        FmReceiver receiver(builtInStations());
        std::string reports;
        std::vector<std::string> heard;
        for (const std::string& read : c.reads) reports += receiver.receive(read, &heard);
        EXPECT_EQ(reports, c.reports) << c.legend;
        EXPECT_EQ(heard, c.heard) << c.legend;
        EXPECT_EQ(receiver.channel(), c.channel) << c.legend;
        EXPECT_EQ(receiver.sending(), c.sending) << c.legend;
        // nextGroup gives a value exactly when the receiver is sending, so after a stop it gives
        // nothing.
        EXPECT_EQ(receiver.nextGroup().has_value(), c.sending) << c.legend;
    }
}

TEST(FmReceiverCommands, OpeningTheLineStartsAfreshOnTheBandStart) {
    FmReceiver receiver(stations("87.5 | D312 | 3 | 1 | FIRST | a\n90.2 | D313 | 3 | - | OTHER | b"));
    receiver.receive(tune(27));
    receiver.receive(kTmcStopCommand);
    receiver.receive("\xFF\x46");  // a command cut off by the closing of the port
    // Opening the line resets everything: the channel goes back to 0, sending is on, and the
    // half-received command is dropped.
    receiver.lineOpened();
    EXPECT_EQ(receiver.channel(), 0);
    EXPECT_TRUE(receiver.sending());
    ASSERT_NE(receiver.station(), nullptr);
    EXPECT_EQ(receiver.station()->name, "FIRST   ");
    EXPECT_EQ(receiver.receive(tune(27)), rdsFrequencyReport(27)) << "the cut-off start is forgotten";
    // The explicit length of 6 is needed because the two embedded NULs would end the string at
    // "Err" otherwise.
    EXPECT_EQ(FmReceiver::ErrorRecord, std::string("Err\0\0?", 6));
}

TEST(FmReceiverCommands, AnyBytesLeaveItAnsweringTheNextTune) {
    // A fixed seed makes every run send the same bytes, so a failure can be repeated.
    std::mt19937 random(20261213);
    // Mostly bytes from the alphabet, now and then any byte at all.
    const auto bytesFrom = [&random](std::string_view alphabet, std::size_t length) {
        std::string bytes(length, '\0');
        for (char& b : bytes)
            b = random() % 4 != 0 ? alphabet[random() % alphabet.size()] : static_cast<char>(random() & 0xFF);
        return bytes;
    };
    FmReceiver receiver(builtInStations());
    for (int read = 0; read < 2000; ++read) {
        // The literal is split after "\xFF\xFF" so that "F" is not read as part of the hex escape.
        // The length 7 keeps the embedded NUL and the "?" after it.
        const std::string reports = receiver.receive(bytesFrom(std::string_view("\xFF\xFF" "FSx\0?", 7), random() % 40));
        // Whatever the bytes, replies come only as whole ten-byte records.
        EXPECT_EQ(reports.size() % 10, 0u);
    }
    receiver.receive(std::string(4, '\0'));
    EXPECT_EQ(receiver.receive(tune(27)), rdsFrequencyReport(27));
    EXPECT_EQ(receiver.channel(), 27);

    // Random station lists either parse into stations within the band with names padded to eight,
    // or fail with a reason that names a line.
    for (int list = 0; list < 2000; ++list) {
        std::string why;
        if (const auto stations = parseStationList(bytesFrom("|.0123456789ABCDEF- #\n", random() % 80), &why)) {
            for (const FmStation& station : *stations) {
                EXPECT_LE(station.channel, LastFmChannel);
                EXPECT_EQ(station.name.size(), 8u);
            }
        } else {
            EXPECT_EQ(why.rfind("line ", 0), 0u) << why;
        }
    }
}

// --fm is accepted next to a GPS-style source (--drive, --play, or a fixed-rate virtual port) and
// rejected with --modem, --sirf or --silent. The list file is either the next argument or the
// value after "=". An empty value after "=" is an error. An option after --fm is not taken as a
// file name.
TEST(FmOptions, GoesWithAGpsReceiverAndTakesAnOptionalList) {
    const struct {
        const char* legend;
        std::vector<std::string> args;
        bool ok;
        std::string file;
    } cases[] = {
        {"built-in list", {"--drive", "--fm"}, true, ""},
        {"list file", {"--drive", "--fm", "fm.txt"}, true, "fm.txt"},
        {"list after =", {"--fm=fm.txt", "--drive"}, true, "fm.txt"},
        {"option after --fm", {"--fm", "--play", "a.nmea"}, true, ""},
        {"virtual port", {"--fixed-rate", "9600", "--fm"}, true, ""},
        {"empty value after =", {"--drive", "--fm="}, false, ""},
        {"modem", {"--modem", "--fm"}, false, ""},
        {"SiRF", {"--sirf", "--fm"}, false, ""},
        {"silent", {"--silent", "--fm"}, false, ""},
    };
    for (const auto& c : cases) {
        std::string why;
        const auto options = parseOptions(c.args, &why);
        ASSERT_EQ(options.has_value(), c.ok) << c.legend << ": " << why;
        if (!options) continue;
        EXPECT_TRUE(options->fm) << c.legend;
        EXPECT_EQ(options->stationsFile, c.file) << c.legend;
    }
    // Without --fm the flag stays off.
    EXPECT_FALSE(parseOptions({"--drive"}, nullptr)->fm);
    // The help text must show the station-list line format that parseStationList reads.
    EXPECT_NE(helpText().find("MHz | PI | PTY | TMC | NAME | RADIOTEXT"), std::string::npos);
}
