/*
 * Feeds TMC_Auswerten with built RDS records, receiver frequency reports and status words through
 * TmcFixture, then checks the TmcState it changes and the RDS_Info caption it writes. Each case
 * starts from a fresh fixture in the state startTmcStations leaves, and tunedToSlot1 then makes
 * slot 1 current as the scanner's first switch would. msSince(a, b) gives a minus b across the
 * tick counter's wrap, so msSince(TmcStayUntil, now) tells how far a hold lies ahead. The last
 * tests change every byte, or draw random bytes, and check after each record that the state keeps
 * its invariants.
 */
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "base/values.h"
#include "support/tmc_fixture.h"

using namespace skyvane;
using namespace skyvane::test;

namespace {
// A cleared radiotext buffer: one blank for each of the 64 characters in 16 segments of four.
const std::string kBlank64(64, ' ');
}  // namespace

// Only the current station, the round, setting 245 and slot 1's scan fields are reset. The mode,
// slot 1's radiotext fields and slot 2 keep their values.
TEST(TmcStartState, PutsSlot1AtTheBandStartAndKeepsTheRest) {
    TmcFixture f;
    f.tmc.TmcStation = 1;
    f.tmc.TmcScanRound = 4;
    f.tmc.TmcMode = 5;
    f.tmc.ProgRef[1] = "C2";
    f.tmc.Frequency[1] = 990;
    f.tmc.StationState[1] = 1;
    f.tmc.LocationTable[1] = 7;
    f.tmc.PsName[1] = "SKYVANE1";
    f.tmc.RadioText[1] = "Hello";
    f.tmc.TextBuffer[1] = "x";
    f.tmc.PsName[2] = "OTHER";
    f.settings.at(245) = "99.0";

    startTmcStations(f.tmc, f.settings, 5000);

    EXPECT_EQ(f.tmc.TmcStation, 0);
    EXPECT_EQ(f.tmc.TmcScanRound, 1);
    EXPECT_EQ(f.settings.at(245), "87.5");
    EXPECT_EQ(f.tmc.ProgRef[1], "");
    EXPECT_EQ(f.tmc.Frequency[1], 875);
    EXPECT_EQ(f.tmc.StationState[1], -5);
    EXPECT_EQ(f.tmc.LocationTable[1], 0);
    EXPECT_EQ(f.tmc.PsName[1], "________");
    // The tuning time is put 13 s before tick 5000, which is below zero on the unsigned counter,
    // and msSince still reports 13000.
    EXPECT_EQ(msSince(5000, f.tmc.TmcTunedAt), 13000) << "13 s back, across the counter's wrap";
    EXPECT_EQ(f.tmc.TmcMode, 5);
    EXPECT_EQ(f.tmc.RadioText[1], "Hello");
    EXPECT_EQ(f.tmc.TextBuffer[1], "x");
    EXPECT_EQ(f.tmc.PsName[2], "OTHER");
}

// The low two bits of low4 choose the character pair, but only 8, 9, A and F are accepted. B and 0
// carry valid pair numbers with other flag bits and change nothing. The caption is rewritten for
// every 0A group, with an empty text after the colon.
TEST(RdsServiceName, TwoCharactersAtThePlaceTheAddressNames) {
    struct Case {
        const char* legend;
        int low4;
        std::string name;
    } cases[] = {
        {"8: characters 1-2", 0x8, "AB______"},
        {"C: characters 1-2", 0xC, "AB______"},
        {"9: characters 3-4", 0x9, "__AB____"},
        {"A: characters 5-6", 0xA, "____AB__"},
        {"F: characters 7-8", 0xF, "______AB"},
        {"B: segment 3 without the accepted flags", 0xB, "________"},
        {"0: segment 0 without the flags", 0x0, "________"},
        {"3", 0x3, "________"},
        {"E", 0xE, "________"},
    };
    for (const auto& c : cases) {
        TmcFixture f;
        f.tunedToSlot1();
        f.feed(psGroup(c.low4, "AB"));
        EXPECT_EQ(f.tmc.PsName[1], c.name) << c.legend;
        EXPECT_EQ(f.info(), "RDS: " + c.name + " (87.5 MHz, preset A1)\r\n" + c.name + " : ")
            << c.legend << ": shown whether the name changed or not";
    }
}

// Identification needs all four pairs to have arrived and a programme reference that differs from
// the stored one. Then the reference is stored, a slot in state 0 turns to 1 while -5 stays, and
// an empty radiotext takes the programme type's name.
TEST(RdsServiceName, ACompleteNameWithANewReferenceIdentifiesTheStation) {
    struct Case {
        const char* legend;
        int stationState;
        std::string radioText, progRef;
        int groups;  // of the four that carry "SKYVANE1"
        int expectState;
        std::string expectRadioText, expectProgRef;
    } cases[] = {
        {"a station being scanned becomes identified", 0, "", "", 4, 1, "PTY 10", "C2"},
        {"a slot not yet scanned keeps its state", -5, "", "", 4, -5, "PTY 10", "C2"},
        {"a radiotext already there is kept", 0, "Hello", "", 4, 1, "Hello", "C2"},
        {"the same reference again changes nothing", 0, "", "C2", 4, 0, "", "C2"},
        {"another reference identifies anew", 0, "", "01", 4, 1, "PTY 10", "C2"},
        {"an incomplete name identifies nothing", 0, "", "", 3, 0, "", ""},
    };
    for (const auto& c : cases) {
        TmcFixture f;
        f.tunedToSlot1(c.stationState);
        f.tmc.RadioText[1] = c.radioText;
        f.tmc.ProgRef[1] = c.progRef;
        const char* name = "SKYVANE1";
        const int lows[] = {0x8, 0x9, 0xA, 0xF};
        // Group g carries characters 2g and 2g+1 of the name, at the address lows[g].
        for (int g = 0; g < c.groups; ++g) f.feed(psGroup(lows[g], name + 2 * g));
        EXPECT_EQ(f.tmc.StationState[1], c.expectState) << c.legend;
        EXPECT_EQ(f.tmc.RadioText[1], c.expectRadioText) << c.legend;
        EXPECT_EQ(f.tmc.ProgRef[1], c.expectProgRef) << c.legend;
    }
}

// With no radiotext yet, the identified station's programme type name, message 169 + 10, follows
// the colon.
TEST(RdsServiceName, ShownWithTheProgrammeTypeUntilARadiotextIsComplete) {
    TmcFixture f;
    f.tunedToSlot1();
    f.feedName("SKYVANE1");
    EXPECT_EQ(f.info(), "RDS: SKYVANE1 (87.5 MHz, preset A1)\r\nSKYVANE1 : PTY 10");
}

// PTY 31 reads row 200, the last row the fixture fills.
TEST(RdsProgrammeType, NamedByMessages169PlusPty) {
    struct Case {
        const char* legend;
        int pty;
        std::string name;
    } cases[] = {
        {"none", 0, "PTY 0"},
        {"news", 1, "PTY 1"},
        {"the last row, 200", 31, "PTY 31"},
    };
    for (const auto& c : cases) {
        TmcFixture f;
        f.tunedToSlot1();
        for (int low4 : {0x8, 0x9, 0xA, 0xF}) f.feed(psGroup(low4, "XY", c.pty));
        EXPECT_EQ(f.tmc.ProgrammeType, c.pty) << c.legend;
        EXPECT_EQ(f.tmc.RadioText[1], c.name) << c.legend;
    }
}

// After segments 0 to 2, the repeats of 0 and 1 make two, which is not more than the highest
// segment 2. The third repeat completes the text, which is stored with its trailing blanks but
// shown trimmed.
TEST(RdsRadiotext, CompleteOnceEverySegmentCameAndMoreRepeatsThanSegments) {
    TmcFixture f;
    f.tunedToSlot1(1);
    const std::vector<std::string> first = {rtGroup(0, "Traf"), rtGroup(1, "fic "), rtGroup(2, "jam ")};
    for (const auto& g : first) f.feed(g);
    f.feed(rtGroup(0, "Traf"));
    f.feed(rtGroup(1, "fic "));
    EXPECT_EQ(f.tmc.RadioText[1], "") << "two repeats are not more than segment 2";
    EXPECT_EQ(f.tmc.TextBuffer[1].substr(0, 12), "Traffic jam ");

    f.feed(rtGroup(2, "jam "));
    EXPECT_EQ(f.tmc.RadioText[1], "Traffic jam " + std::string(52, ' '));
    EXPECT_EQ(f.info(), "RDS: ________ (87.5 MHz, preset A1)\r\n________ : Traffic jam");
    EXPECT_EQ(f.tmc.TextBuffer[1], kBlank64) << "collecting starts afresh";
    EXPECT_EQ(f.tmc.TextMaxSegment[1], 0);
    // Index 16 holds the change marker rather than a segment count, and it is cleared with the
    // others.
    for (int k = 0; k <= 16; ++k) EXPECT_EQ(f.tmc.SegmentCount[1][k], 0) << "segment " << k;
}

// With segment 0 as the highest, receptions only raise its count; twenty of them still leave the
// radiotext empty.
TEST(RdsRadiotext, ATextOfSegment0AloneNeverCompletes) {
    TmcFixture f;
    f.tunedToSlot1(1);
    for (int i = 0; i < 20; ++i) f.feed(rtGroup(0, "Hi  "));
    EXPECT_EQ(f.tmc.RadioText[1], "");
    EXPECT_EQ(f.tmc.SegmentCount[1][0], 20);
}

// A reception that differs from the held content sets the marker to -3 and still counts. Another
// differing one while marked blanks the buffer and zeroes the counters and the marker, so the
// following group starts collecting again.
TEST(RdsRadiotext, AChangedSegmentIsMarkedAndASecondChangeDiscardsTheText) {
    struct Case {
        const char* legend;
        std::vector<const char*> segment0;
        std::string start;  // of the buffer afterwards
        // marker is SegmentCount[16] and count0 is SegmentCount[0] after the groups.
        int marker, count0;
    } cases[] = {
        {"first reception fills the place", {"AAAA"}, "AAAA", 0, 1},
        {"the same again is no change", {"AAAA", "AAAA"}, "AAAA", 0, 2},
        {"a change is marked, the first content stays", {"AAAA", "BBBB"}, "AAAA", -3, 2},
        {"the held content again is no change", {"AAAA", "BBBB", "AAAA"}, "AAAA", -3, 3},
        {"three times with two contents discards", {"AAAA", "BBBB", "BBBB"}, "    ", 0, 0},
        {"and collecting starts anew", {"AAAA", "BBBB", "BBBB", "BBBB"}, "BBBB", 0, 1},
    };
    for (const auto& c : cases) {
        TmcFixture f;
        f.tunedToSlot1(1);
        for (const char* text : c.segment0) f.feed(rtGroup(0, text));
        EXPECT_EQ(f.tmc.TextBuffer[1].size(), 64u) << c.legend;
        EXPECT_EQ(f.tmc.TextBuffer[1].substr(0, 4), c.start) << c.legend;
        EXPECT_EQ(f.tmc.SegmentCount[1][16], c.marker) << c.legend;
        EXPECT_EQ(f.tmc.SegmentCount[1][0], c.count0) << c.legend;
    }
}

// An empty buffer costs two groups. The first only sets the marker, the second replaces the buffer
// with 64 blanks, and only the third places its characters.
TEST(RdsRadiotext, BeforeTheBufferWasFirstClearedTwoGroupsAreSpentOnIt) {
    TmcFixture f;
    f.tunedToSlot1(1);
    f.tmc.TextBuffer[1] = "";
    f.feed(rtGroup(0, "AAAA"));
    EXPECT_EQ(f.tmc.TextBuffer[1], "");
    EXPECT_EQ(f.tmc.SegmentCount[1][16], -3);
    f.feed(rtGroup(0, "AAAA"));
    EXPECT_EQ(f.tmc.TextBuffer[1], kBlank64);
    f.feed(rtGroup(0, "AAAA"));
    EXPECT_EQ(f.tmc.TextBuffer[1], "AAAA" + std::string(60, ' '));
}

// Segment 15 writes characters 61 to 64, so the 65th blank the scanner leaves stays at the end.
TEST(RdsRadiotext, TheLastSegmentFitsTheScannersLongerBuffer) {
    TmcFixture f;
    f.tunedToSlot1(1);
    f.tmc.TextBuffer[1] = std::string(65, ' ');
    f.feed(rtGroup(15, "END."));
    EXPECT_EQ(f.tmc.TextBuffer[1], std::string(60, ' ') + "END. ");
}

// State 0, the slot being scanned, is the only one here that ignores radiotext.
TEST(RdsRadiotext, CollectedOnlyOnSlotsNotBeingScanned) {
    struct Case {
        const char* legend;
        int stationState;
        bool collected;
    } cases[] = {
        {"not yet scanned", -5, true},
        {"being scanned", 0, false},
        {"identified", 1, true},
    };
    for (const auto& c : cases) {
        TmcFixture f;
        f.tunedToSlot1(c.stationState);
        f.feed(rtGroup(0, "AAAA"));
        EXPECT_EQ(f.tmc.SegmentCount[1][0], c.collected ? 1 : 0) << c.legend;
        EXPECT_EQ(f.tmc.TextBuffer[1].substr(0, 4), c.collected ? "AAAA" : "    ") << c.legend;
    }
}

// A radiotext group moves the hold to 4 s ahead in mode 0 and to 6 s ahead in mode 5. In mode 1
// the stay, put 777 ms back, is left alone.
TEST(RdsRadiotext, HoldsTheScannerWhileNoTmcWasFound) {
    struct Case {
        const char* legend;
        int mode;
        std::int32_t stayAhead;
    } cases[] = {
        {"no TMC: 4 s", 0, 4000},
        {"TMC here: not held", 1, -777},
        {"TMC left: the programme identification's 6 s", 5, 6000},
    };
    for (const auto& c : cases) {
        TmcFixture f;
        f.tunedToSlot1(1);
        f.tmc.TmcMode = c.mode;
        const std::uint32_t now = f.clock.tickCount();
        f.tmc.TmcStayUntil = now - 777;
        f.feed(rtGroup(0, "AAAA"));
        EXPECT_EQ(msSince(f.tmc.TmcStayUntil, now), c.stayAhead) << c.legend;
    }
}

// A group 4 record holds the scanner 6 s when both bytes of its PI are nonzero, blanks included,
// and the mode is not 1.
TEST(RdsProgrammeIdentification, HoldsTheScannerUnlessTmcWasFound) {
    struct Case {
        const char* legend;
        std::uint16_t pi;
        int mode;
        bool held;
    } cases[] = {
        {"PI present", kPi, 0, true},
        {"blanks count as PI", 0x2020, 0, true},
        {"high byte 0", 0x00C2, 0, false},
        {"low byte 0", 0xD300, 0, false},
        {"TMC found here", kPi, 1, false},
        {"TMC left", kPi, 5, true},
    };
    for (const auto& c : cases) {
        TmcFixture f;
        f.tunedToSlot1();
        f.tmc.TmcMode = c.mode;
        const std::uint32_t now = f.clock.tickCount();
        f.tmc.TmcStayUntil = now - 1;
        f.feed(rdsRecord(c.pi, blockB(4, 0, 0), 0, 0));
        EXPECT_EQ(msSince(f.tmc.TmcStayUntil, now), c.held ? 6000 : -1) << c.legend;
    }
}

// Only a group 3A counts, and only when its block D equals kTmcAid and its block C has bit 14
// clear. Its location table is block C shifted right by six, so 5 << 6 gives table 5. Table 0 is
// stored as 50 and sets mode 0 even from mode 1, and a round above 3 drops back to 1.
TEST(RdsTmcAnnouncement, Group3WithTheTmcIdentification) {
    struct Case {
        const char* legend;
        std::string record;
        int mode, round;
        int expectMode, expectTable, expectRound;
    } cases[] = {
        {"table 5 announces TMC", tmcGroup(5), 0, 2, 1, 5, 2},
        {"a round above 3 starts again at 1", tmcGroup(5), 0, 4, 1, 5, 1},
        {"round 3 is kept", tmcGroup(5), 0, 3, 1, 5, 3},
        {"table 0 is marked 50 and is no TMC", tmcGroup(0), 1, 4, 0, 50, 4},
        {"block D other than CD46 changes nothing", tmcGroup(5, 0xCD47), 0, 4, 0, 0, 4},
        {"bit 14 of block C set changes nothing",
         rdsRecord(kPi, blockB(3, 10, 8), 0x4000 | 5 << 6, kTmcAid), 0, 4, 0, 0, 4},
        {"another group type with CD46 changes nothing", rdsRecord(kPi, blockB(5, 10, 8), 5 << 6, kTmcAid), 0, 4, 0,
         0, 4},
    };
    for (const auto& c : cases) {
        TmcFixture f;
        f.tunedToSlot1();
        f.tmc.TmcMode = c.mode;
        f.tmc.TmcScanRound = c.round;
        f.feed(c.record);
        EXPECT_EQ(f.tmc.TmcMode, c.expectMode) << c.legend;
        EXPECT_EQ(f.tmc.LocationTable[1], c.expectTable) << c.legend;
        EXPECT_EQ(f.tmc.TmcScanRound, c.expectRound) << c.legend;
        EXPECT_EQ(f.info(), "") << c.legend << ": nothing is shown";
    }
}

// Channel c means 875 + c tenths of a megahertz, so channel 10 is 88.5 MHz and 255 is 113.0 MHz. A
// slot with a known name and a different frequency keeps its frequency and gets a tuning time 15 s
// ahead, and the report is also read as an RDS group. A slot with frequency 0 stays at 0.
TEST(RdsFrequencyReport, ConfirmsOrTakesTheSlotsFrequency) {
    struct Case {
        const char* legend;
        std::string psName;
        int frequency;
        std::uint8_t channel;
        int expectFrequency;
        std::int32_t tunedAhead;
        bool readAsGroup;
    } cases[] = {
        {"an unknown name takes the reported frequency", "________", 875, 10, 885, 0, false},
        {"a known name on its frequency is confirmed", "SKYVANE1", 885, 10, 885, 0, false},
        {"a known name elsewhere: kept, 15 s ahead", "SKYVANE1", 885, 20, 885, 15000, true},
        {"a slot without a frequency stays without", "________", 0, 10, 0, 0, false},
        {"the top channel", "________", 875, 255, 1130, 0, false},
    };
    for (const auto& c : cases) {
        TmcFixture f;
        f.tunedToSlot1();
        f.tmc.PsName[1] = c.psName;
        f.tmc.Frequency[1] = c.frequency;
        f.tmc.ProgrammeType = 99;
        const std::uint32_t now = f.clock.tickCount();
        f.feed(frequencyReport(c.channel));
        EXPECT_EQ(f.tmc.Frequency[1], c.expectFrequency) << c.legend;
        EXPECT_EQ(msSince(f.tmc.TmcTunedAt, now), c.tunedAhead) << c.legend;
        // The programme type then comes from bits 9-5 of 0x4600 | channel: channel 20 gives 0x4614
        // >> 5 & 31 = 16.
        EXPECT_EQ(f.tmc.ProgrammeType, c.readAsGroup ? ((0x4600 | c.channel) >> 5 & 31) : 99) << c.legend;
        EXPECT_EQ(f.info(), "") << c.legend << ": nothing is shown";
    }
}

// "Warten" rewrites the caption with message 135 and adds " (TMC)" only in mode 1. "Search" keeps
// the heading already shown and redraws only the station list below it.
TEST(RdsInfo, HeadingsAndTheStationList) {
    struct Case {
        const char* legend;
        int mode;
        std::string before, word, after;
    } cases[] = {
        {"waiting", 0, "", "Warten", "Waiting for RDS: ________ (87.5 MHz, preset A1)\r\n________ : "},
        {"waiting on a TMC station", 1, "", "Warten",
         "Waiting for RDS: ________ (87.5 MHz, preset A1) (TMC)\r\n________ : "},
        {"the scanner's heading is kept", 0, "TMC search: 88.1 MHz", "Search", "TMC search: 88.1 MHz\r\n________ : "},
        {"TMC mode 5 is not marked", 5, "", "Warten", "Waiting for RDS: ________ (87.5 MHz, preset A1)\r\n________ : "},
    };
    for (const auto& c : cases) {
        TmcFixture f;
        f.tunedToSlot1();
        f.tmc.TmcMode = c.mode;
        f.window.setCaption("RDS_Info", c.before);
        f.feed(c.word);
        EXPECT_EQ(f.info(), c.after) << c.legend;
    }
}

// Slots with a nonzero frequency are listed. Names lose leading blanks and are padded or cut to
// eight characters, and radiotexts are trimmed. Slot 4, which has no frequency, is left out.
TEST(RdsInfo, ListsEverySlotWithAFrequency) {
    TmcFixture f;
    f.tunedToSlot1();
    f.tmc.PsName[1] = "SKYVANE1";
    f.tmc.RadioText[1] = "  Traffic jam" + std::string(51, ' ');
    f.tmc.Frequency[2] = 1000;
    f.tmc.PsName[2] = "  RADIO";
    f.tmc.RadioText[2] = "News";
    f.tmc.Frequency[3] = 901;
    f.tmc.PsName[3] = "TOOLONGNAME";
    f.tmc.PsName[4] = "NOFREQ";
    f.feed("Warten");
    EXPECT_EQ(f.info(),
              "Waiting for RDS: SKYVANE1 (87.5 MHz, preset A1)"
              "\r\nSKYVANE1 : Traffic jam"
              "\r\nRADIO    : News"
              "\r\nTOOLONGN : ");
}

// Frequencies are tenths of a megahertz; a whole value drops its decimal, and 0 prints as 0.
TEST(RdsInfo, FrequencyInMegahertzWithTheUsersSeparator) {
    struct Case {
        const char* legend;
        char separator;
        int frequency;
        std::string text;
    } cases[] = {
        {"band start", '.', 875, "87.5"},
        {"whole megahertz without decimals", '.', 1000, "100"},
        {"band end", '.', 1080, "108"},
        {"comma locale", ',', 875, "87,5"},
        {"no station", '.', 0, "0"},
    };
    for (const auto& c : cases) {
        setDecimalSeparator(c.separator);
        EXPECT_EQ(mhzText(c.frequency), c.text) << c.legend;
    }
    // The separator is process-wide, so it is set back for tests that run later.
    setDecimalSeparator('.');
}

// Only a ten-byte record or an exact, case-sensitive word is acted on. Anything else leaves the
// name, programme type, hold and caption as they were.
TEST(RdsGarbage, TextsThatAreNoRecordChangeNothing) {
    const std::string ps = psGroup(0x8, "AB");
    struct Case {
        const char* legend;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"a lone ?", "?"},
        {"nine bytes", ps.substr(0, 9)},
        {"eleven bytes", ps + "?"},
        {"a word in other case", "warten"},
        {"a word with a blank", "Search "},
    };
    for (const auto& c : cases) {
        TmcFixture f;
        f.tunedToSlot1();
        f.window.setCaption("RDS_Info", "kept");
        f.tmc.ProgrammeType = 99;
        const std::uint32_t stay = f.tmc.TmcStayUntil;
        f.feed(c.text);
        EXPECT_EQ(f.tmc.PsName[1], "________") << c.legend;
        EXPECT_EQ(f.tmc.ProgrammeType, 99) << c.legend;
        EXPECT_EQ(f.tmc.TmcStayUntil, stay) << c.legend;
        EXPECT_EQ(f.info(), "kept") << c.legend;
    }
}

// Before any switch, slot 0's name is empty. The programme type and the 6 s hold are applied
// first, then the call ends at the name step, leaving the name, reference and caption untouched.
TEST(RdsGarbage, ANameForASlotThatHasNoneEndsTheCallKeepingWhatWasDone) {
    TmcFixture f;  // slot 0 before the first switch, its name still the empty text
    const std::uint32_t now = f.clock.tickCount();
    f.feed(psGroup(0x8, "AB", 7));
    EXPECT_EQ(f.tmc.PsName[0], "");
    EXPECT_EQ(f.tmc.ProgRef[0], "");
    EXPECT_EQ(f.info(), "");
    EXPECT_EQ(f.tmc.ProgrammeType, 7);
    EXPECT_EQ(msSince(f.tmc.TmcStayUntil, now), 6000);
}

namespace {

// The invariants every record must keep: buffers of 0, 64 or 65 characters, names empty or eight
// long, highest segment 0 to 15, programme type 0 to 31, and no message box.
void expectSound(const TmcFixture& f, const std::string& what) {
    for (int s = 0; s < TmcState::Slots; ++s) {
        const auto size = f.tmc.TextBuffer[s].size();
        ASSERT_TRUE(size == 0 || size == 64 || size == 65) << what << " slot " << s;
        ASSERT_TRUE(f.tmc.PsName[s].empty() || f.tmc.PsName[s].size() == 8) << what << " slot " << s;
        ASSERT_GE(f.tmc.TextMaxSegment[s], 0) << what;
        ASSERT_LE(f.tmc.TextMaxSegment[s], 15) << what;
    }
    ASSERT_GE(f.tmc.ProgrammeType, 0) << what;
    ASSERT_LE(f.tmc.ProgrammeType, 31) << what;
    ASSERT_TRUE(f.boxes.boxes.empty()) << what << ": the conversions never complain about received bytes";
}

// Slot 0 before the first switch, slot 1 not yet scanned, and an identified slot 1 whose
// buffer the scanner left one character longer.
std::vector<TmcFixture*> garbageStates(std::vector<std::unique_ptr<TmcFixture>>& keep) {
    // The fixtures live behind unique_ptr in keep, so the raw pointers stay valid while the caller
    // uses them.
    std::vector<TmcFixture*> states;
    for (int k = 0; k < 3; ++k) {
        keep.push_back(std::make_unique<TmcFixture>());
        states.push_back(keep.back().get());
    }
    states[1]->tmc.TmcStation = 1;
    states[2]->tunedToSlot1(1);
    states[2]->tmc.TextBuffer[1] = std::string(65, ' ');
    return states;
}

}  // namespace

// Each fixture keeps its state from one record to the next, so damage left by one malformed record
// would show in a later check.
TEST(RdsGarbage, EveryByteValueAtEveryPlace) {
    std::vector<std::unique_ptr<TmcFixture>> keep;
    const auto states = garbageStates(keep);
    const std::string bases[] = {psGroup(0xF, "XY"), rtGroup(15, "abcd"), tmcGroup(63), frequencyReport(205)};
    for (TmcFixture* f : states)
        for (const auto& base : bases)
            for (std::size_t at = 0; at < base.size(); ++at)
                for (int v = 0; v < 256; ++v) {
                    std::string r = base;
                    r[at] = static_cast<char>(v);
                    f->feed(r);
                    expectSound(*f, "byte " + std::to_string(at + 1) + " = " + std::to_string(v));
                }
}

TEST(RdsGarbage, RandomRecords) {
    std::vector<std::unique_ptr<TmcFixture>> keep;
    const auto states = garbageStates(keep);
    // A fixed seed makes a failing record repeat on every run.
    std::mt19937 random(20240601);
    std::uniform_int_distribution<int> byte(0, 255);
    for (TmcFixture* f : states)
        for (int n = 0; n < 30000; ++n) {
            // Every record is ten bytes, the length the decoder accepts, so none is dropped for
            // its length alone.
            std::string r(10, '\0');
            for (char& ch : r) ch = static_cast<char>(byte(random));
            f->feed(r);
            expectSound(*f, "record " + std::to_string(n));
        }
}
