// Receivers of several satellite systems: talkers, the satellites of every system, the
// satellites used in the fix, and GNS in place of GGA.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "nmea/decoders.h"
#include "nmea/sky.h"
#include "nmea/talkers.h"
#include "support/sentences.h"

using namespace skyvane;
using skyvane::testing::summed;

namespace {

// A sentence with its checksum, without the line end.
std::string sentence(const std::string& body) {
    const std::string s = summed(body);
    return s.substr(0, s.size() - 2);
}

// One satellite reduced to its system letter, number, SNR and used mark. The defaulted == lets
// whole vectors be compared in EXPECT_EQ.
struct Seen {
    char letter;
    int number;
    double snr;
    bool used;
    bool operator==(const Seen&) const = default;
};

// Keeps the order in which satellitesInView returns satellites. The expected vectors fix that
// order: GPS, SBAS, GLONASS, Galileo, BeiDou, then QZSS.
std::vector<Seen> sky(const ReceiverState& rs) {
    std::vector<Seen> seen;
    for (const SkySatellite& s : satellitesInView(rs)) seen.push_back({letterOf(s.System), s.Number, s.Snr, s.Used});
    return seen;
}

// Found by gtest through argument lookup to print a failing Seen, for example "G5/46u" for used
// GPS 5 with SNR 46.
void PrintTo(const Seen& s, std::ostream* os) { *os << s.letter << s.number << "/" << s.snr << (s.used ? "u" : ""); }

}  // namespace

// findSentenceStart gives the 1-based position of the first accepted sentence start when searching
// from position 1, and 0 when there is none. "$PGRME" and "$GX" are passed over, so the GLONASS
// start sits at 14 and the BeiDou start at 8. "$G" alone gives 0, while "$GA" after a lone "$"
// gives 2.
TEST(Talkers, SentenceStartsAndSystems) {
    struct Case {
        const char* text;
        int start;
    } starts[] = {
        {"$GPGGA,", 1}, {"xx$GNRMC,", 3}, {"$PGRME,1*00\r\n$GLGSV,", 14}, {"$GXGGA,$BDGSV", 8},
        {"$G", 0},      {"$$GA", 2},      {"", 0},
    };
    for (const auto& c : starts) EXPECT_EQ(findSentenceStart(c.text, 1), c.start) << c.text;

    // A combined "GN" talker names no single system.
    EXPECT_EQ(systemOfTalker("BD"), Gnss::BeiDou);
    EXPECT_EQ(systemOfTalker("QZ"), Gnss::Qzss);
    EXPECT_EQ(systemOfTalker("GN"), std::nullopt);
    // Number ranges for talkers that do not fix the system: 1–32 GPS, 33–64 and 120–158 SBAS,
    // 65–96 GLONASS, 193–202 QZSS. 0 and 97 map to no system.
    struct Range {
        long long number;
        std::optional<Gnss> system;
    } ranges[] = {{1, Gnss::Gps},      {32, Gnss::Gps},       {33, Gnss::Sbas}, {64, Gnss::Sbas},
                  {65, Gnss::Glonass}, {96, Gnss::Glonass},   {97, std::nullopt}, {120, Gnss::Sbas},
                  {158, Gnss::Sbas},   {193, Gnss::Qzss},     {202, Gnss::Qzss}, {0, std::nullopt}};
    for (const auto& r : ranges) EXPECT_EQ(systemOfNumber(r.number), r.system) << r.number;
}

// Every system keeps its own numbering, so GPS 5, Galileo 5 and BeiDou 5 are three satellites. The
// QZSS talker's 2 is kept as J2.
TEST(GnssSky, EverySystemKeepsItsOwnNumbers) {
    ReceiverState rs;
    DecodeGSV(sentence("GPGSV,1,1,02,05,40,083,46,33,20,200,40"), rs);
    DecodeGSV(sentence("GLGSV,1,1,02,65,30,100,35,72,10,200,"), rs);
    DecodeGSV(sentence("GAGSV,1,1,01,05,50,150,44,7"), rs);
    DecodeGSV(sentence("BDGSV,1,1,01,05,60,250,30"), rs);
    DecodeGSV(sentence("GQGSV,1,1,01,02,70,300,33"), rs);
    // A GP talker naming GLONASS and QZSS by their ranges; SBAS beyond the GPS table is not kept.
    DecodeGSV(sentence("GPGSV,1,1,03,70,15,015,25,195,25,025,26,131,30,030,31"), rs);

    EXPECT_EQ(sky(rs), (std::vector<Seen>{{'G', 5, 46, false},
                                          {'S', 33, 40, false},
                                          {'R', 65, 35, false},
                                          {'R', 70, 25, false},
                                          {'R', 72, 0, false},
                                          {'E', 5, 44, false},
                                          {'C', 5, 30, false},
                                          {'J', 2, 33, false},
                                          {'J', 195, 26, false}}));
    // Counts satellites with an SNR above 0. R72 came with an empty SNR, so 8 of the 9 count.
    CountSatellitesShown(rs);
    EXPECT_EQ(rs.SatsShown, "8") << "every system's satellites with a signal";
    // In view, as each system announced it: GPS's latest 3, GLONASS 2, Galileo 1, BeiDou 1, QZSS 1.
    EXPECT_EQ(rs.SatsInView, 8);
}

// Aging is counted per system: a satellite drops only after sentences of its own system fail to
// name it.
TEST(GnssSky, SystemsAgeOnlyByTheirOwnSentences) {
    ReceiverState rs;
    // Twelve GSV sentences an epoch, three of each of four systems: nobody ages out.
    for (int epoch = 0; epoch < 5; ++epoch)
        for (const char* talker : {"GP", "GL", "GA", "GB"})
            for (int part = 1; part <= 3; ++part) {
                // GLONASS names 65–67 and the other systems 1–3, so every system has exactly three
                // satellites in each epoch.
                const int number = (std::string(talker) == "GL" ? 64 : 0) + part;
                DecodeGSV(sentence(std::string(talker) + "GSV,3," + std::to_string(part) + ",03," +
                                   (number < 10 ? "0" : "") + std::to_string(number) + ",40,100,35"),
                          rs);
            }
    // Four systems times three satellites each; all 12 survive five epochs.
    EXPECT_EQ(satellitesInView(rs).size(), 12u);

    // GLONASS 66 is no longer named: seven GLONASS sentences drop it, whatever else comes. The
    // epoch's last GLONASS sentence (67) was the first without it.
    for (int i = 0; i < 5; ++i) {
        DecodeGSV(sentence("GLGSV,1,1,01,65,40,100,35"), rs);
        // Sentences of other systems are interleaved to show they do not age GLONASS satellites.
        DecodeGSV(sentence("GPGSV,1,1,01,01,40,100,35"), rs);
    }
    const auto named = [&](char letter, int number) {
        const auto s = sky(rs);
        return std::any_of(s.begin(), s.end(), [&](const Seen& x) { return x.letter == letter && x.number == number; });
    };
    EXPECT_TRUE(named('R', 66)) << "six sentences of its own system without it are not enough";
    DecodeGSV(sentence("GLGSV,1,1,01,65,40,100,35"), rs);
    // This is the seventh GLONASS sentence without 66, counting the epoch's last one (67), the
    // five in the loop and this one.
    EXPECT_FALSE(named('R', 66));
    EXPECT_TRUE(named('E', 2)) << "Galileo heard nothing of its own since";
}

// With signal IDs, the stronger signal of one satellite is kept. A later report of the kept signal
// replaces it even when weaker. Without IDs the last report wins.
TEST(GnssSky, TwoSignalsOfOneSatelliteKeepTheStronger) {
    struct Case {
        const char* legend;
        std::vector<std::string> sentences;
        double snr;
    } cases[] = {
        {"L5 weaker than L1", {"GPGSV,1,1,01,10,40,100,42,1", "GPGSV,1,1,01,10,40,100,30,7"}, 42},
        {"L5 stronger than L1", {"GPGSV,1,1,01,10,40,100,30,1", "GPGSV,1,1,01,10,40,100,45,7"}, 45},
        {"the kept signal fades: its own report counts",
         {"GPGSV,1,1,01,10,40,100,42,1", "GPGSV,1,1,01,10,40,100,30,7", "GPGSV,1,1,01,10,40,100,20,1"}, 20},
        {"without signal IDs the last report counts", {"GPGSV,1,1,01,10,40,100,42", "GPGSV,1,1,01,10,40,100,30"}, 30},
        {"another system the same way", {"GAGSV,1,1,01,10,40,100,41,7", "GAGSV,1,1,01,10,40,100,33,1"}, 41},
    };
    for (const auto& c : cases) {
        ReceiverState rs;
        for (const auto& s : c.sentences) DecodeGSV(sentence(s), rs);
        const auto seen = sky(rs);
        ASSERT_EQ(seen.size(), 1u) << c.legend;
        EXPECT_EQ(seen[0].snr, c.snr) << c.legend;
    }
}

// 999 distinct numbers from the "GB" talker must not grow the table of other systems beyond
// MaxRows.
TEST(GnssSky, TheTableOfOtherSystemsIsBounded) {
    ReceiverState rs;
    for (int n = 1; n <= 999; ++n) DecodeGSV(sentence("GBGSV,1,1,01," + std::to_string(n) + ",40,100,35"), rs);
    EXPECT_LE(rs.OtherSatellites.rows.size(), OtherSatelliteTable::MaxRows);
}

// GSA sentences mark satellites as used. A trailing system ID (1, 2, 3) picks the system; without
// one, numbers go by range. A later GSA of the same system replaces its marks, and fix mode 1
// clears the marks of every system.
TEST(GnssUsed, GsaMarksTheSatellitesOfItsSystem) {
    struct Case {
        const char* legend;
        std::vector<std::string> gsa;
        std::vector<Seen> sky;
    } cases[] = {
        {"one GSA per system with the system ID",
         {"GNGSA,A,3,05,,,,,,,,,,,,1.5,0.9,1.2,1", "GNGSA,A,3,65,,,,,,,,,,,,1.5,0.9,1.2,2",
          "GNGSA,A,3,11,,,,,,,,,,,,1.5,0.9,1.2,3"},
         {{'G', 5, 40, true}, {'G', 7, 30, false}, {'R', 65, 35, true}, {'E', 11, 44, true}}},
        {"without an ID, numbers go by range",
         {"GNGSA,A,3,07,,,,,,,,,,,,1.5,0.9,1.2", "GNGSA,A,3,65,,,,,,,,,,,,1.5,0.9,1.2"},
         {{'G', 5, 40, false}, {'G', 7, 30, true}, {'R', 65, 35, true}, {'E', 11, 44, false}}},
        {"a later GSA of the same system replaces its marks",
         {"GPGSA,A,3,05,07,,,,,,,,,,,1.5,0.9,1.2", "GPGSA,A,3,07,,,,,,,,,,,,1.5,0.9,1.2"},
         {{'G', 5, 40, false}, {'G', 7, 30, true}, {'R', 65, 35, false}, {'E', 11, 44, false}}},
        {"no fix clears every system",
         {"GNGSA,A,3,05,,,,,,,,,,,,1.5,0.9,1.2,1", "GNGSA,A,3,65,,,,,,,,,,,,1.5,0.9,1.2,2", "GNGSA,A,1,,,,,,,,,,,,,,,,1"},
         {{'G', 5, 40, false}, {'G', 7, 30, false}, {'R', 65, 35, false}, {'E', 11, 44, false}}},
        {"a used satellite named before its GSV", {"GAGSA,A,3,11,,,,,,,,,,,,1.5,0.9,1.2"},
         {{'G', 5, 40, false}, {'G', 7, 30, false}, {'R', 65, 35, false}, {'E', 11, 44, true}}},
    };
    // Each case starts fresh, so marks come only from that case's GSA sentences.
    for (const auto& c : cases) {
        ReceiverState rs;
        // GSA before GSV, as receivers send an epoch.
        for (const auto& s : c.gsa) DecodeGSA(sentence(s), rs);
        // The same GSV set follows every case: G5 and G7, R65, and E11 with a signal ID. A mark
        // set before its satellite's GSV must survive that GSV.
        DecodeGSV(sentence("GPGSV,1,1,02,05,40,100,40,07,20,200,30"), rs);
        DecodeGSV(sentence("GLGSV,1,1,01,65,40,100,35"), rs);
        DecodeGSV(sentence("GAGSV,1,1,01,11,40,100,44,7"), rs);
        EXPECT_EQ(sky(rs), c.sky) << c.legend;
    }
}

TEST(GnssFix, GnsGivesWhatGgaGives) {
    struct Case {
        const char* legend;
        std::string gns;
        std::string gga;
    } cases[] = {
        {"differential GPS, autonomous others", "$GNGNS,122310.20,3722.425671,N,12258.856215,W,DAAA,14,0.9,1005.543,6.5,,,V*0E",
         "$GPGGA,122310.20,3722.425671,N,12258.856215,W,2,14,0.9,1005.543,M,6.5,M,,*"},
        {"RTK fixed in one system", "$GNGNS,122310.20,3722.425671,N,12258.856215,W,RN,09,0.6,15.2,-30.1,1.0,0023,S*00",
         "$GPGGA,122310.20,3722.425671,N,12258.856215,W,4,09,0.6,15.2,M,-30.1,M,1.0,0023*"},
        {"no fix, one-digit satellite count", "$GNGNS,122310.20,,,,,NN,0,,,,,,V*00",
         "$GPGGA,122310.20,,,,,0,00,,,M,,M,,*"},
        {"cut short", "$GNGNS,1223", "$GPGGA,1223,,,,,0,,,,M,,M,,*"},
    };
    // GgaOfGns rewrites a GNS as a GP GGA. Mode "D…" gives 2, "R…" gives 4 and "NN" gives 0. A
    // count of "0" becomes "00", M units are inserted, age and station are carried over, and the
    // result ends at "*" with no checksum. A cut sentence keeps its time and leaves the other
    // fields empty.
    for (const auto& c : cases) EXPECT_EQ(GgaOfGns(c.gns), c.gga) << c.legend;

    // Decoding the GNS and the equivalent GGA must fill the state alike.
    ReceiverState viaGns, viaGga;
    DecodeGNS("$GNGNS,122310.20,3722.425671,N,12258.856215,W,DAAA,14,0.9,1005.543,6.5,,,V*0E", viaGns, "x");
    DecodeGGA("$GNGGA,122310.20,3722.425671,N,12258.856215,W,2,14,0.9,1005.543,M,6.5,M,,*00", viaGga, "x");
    EXPECT_EQ(viaGns.LatText, viaGga.LatText);
    EXPECT_EQ(viaGns.FixQuality, 2);
    EXPECT_EQ(viaGns.Altitude, viaGga.Altitude);
    EXPECT_EQ(viaGns.Hdop, viaGga.Hdop);
}
