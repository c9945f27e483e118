/*
 * Checks DecodeGSV against rs.Satellites, rows 1 to 36, together with the SatsInView count, the
 * WatchCount stamp used to age satellites out, and CountSatellitesShown, which turns the table
 * into the SatsShown text. Each GSV call advances WatchCount, which cycles 0..6, and stamps the
 * satellites it names with it. A satellite unnamed for seven sentences loses InView. Most tests
 * decode a single sentence into a fresh state.
 */
#include <gtest/gtest.h>

#include "nmea/decoders.h"

using namespace skyvane;

namespace {

// Lists the in-view rows 1..36 in ascending order.
std::vector<int> inView(const ReceiverState& rs) {
    std::vector<int> prns;
    for (int p = 1; p <= 36; ++p)
        if (rs.Satellites[p].InView) prns.push_back(p);
    return prns;
}

}  // namespace

// SatsInView takes the header's 11, though this one sentence carries only four entries.
TEST(GSV, FillsTheTable) {
    ReceiverState rs;
    DecodeGSV("$GPGSV,3,1,11,03,03,111,00,04,15,270,00,06,01,010,00,13,06,292,00*74", rs);
    EXPECT_EQ(rs.SatsInView, 11);
    EXPECT_EQ(inView(rs), (std::vector<int>{3, 4, 6, 13}));
    EXPECT_EQ(rs.Satellites[4].Elevation, 15);
    EXPECT_EQ(rs.Satellites[4].Azimuth, 270);
    EXPECT_EQ(rs.Satellites[13].Azimuth, 292);
    EXPECT_EQ(rs.GsvSeen, 1);
    EXPECT_EQ(rs.WatchCount, 1);
    EXPECT_EQ(rs.Satellites[13].SeenStamp, 1);
}

// Entries are read four fields at a time. A missing SNR gives 0, and numbers above 36 or with no
// leading digits are skipped. " 16" and "5x" read as 16 and 5. A truncated entry still marks its
// satellite in view.
TEST(GSV, EntryShapes) {
    struct Case {
        const char* legend;
        const char* sentence;
        int prn;
        double snr;
        std::vector<int> inView;
    } cases[] = {
        {"last SNR read up to the star", "$GPGSV,1,1,04,01,40,083,46,02,17,308,41,12,07,344,39,14,22,228,45*75", 14,
         45, {1, 2, 12, 14}},
        {"empty SNR gives 0", "$GPGSV,1,1,02,05,40,083,,07,17,308,*75", 5, 0, {5, 7}},
        {"empty last SNR before the star", "$GPGSV,1,1,02,05,40,083,33,07,17,308,*75", 7, 0, {5, 7}},
        {"satellite above 36 ignored, rest decoded", "$GPGSV,1,1,03,44,40,083,46,120,10,100,30,09,17,308,41*75", 9,
         41, {9}},
        {"signal id after the last entry", "$GPGSV,1,1,02,05,40,083,46,07,17,308,41,1*6A", 7, 41, {5, 7}},
        {"truncated entry", "$GPGSV,1,1,02,05,40,083,46,07,17", 5, 46, {5, 7}},
        {"non-numeric satellite number", "$GPGSV,1,1,02,x5,40,083,46,07,17,308,41*75", 7, 41, {7}},
        {"satellite numbers read as leading numbers", "$GPGSV,1,1,02, 16,32,215,08,5x,11,110,21*1D", 5, 21, {5, 16}},
    };
    for (const auto& c : cases) {
        ReceiverState rs;
        DecodeGSV(c.sentence, rs);
        EXPECT_EQ(rs.Satellites[c.prn].Snr, c.snr) << c.legend;
        EXPECT_EQ(inView(rs), c.inView) << c.legend;
    }
}

// An entry that ends at "*" after its azimuth clears the SNR, so the satellite no longer counts as
// shown.
TEST(GSV, MissingSignalFieldBeforeTheStarIsNotTracked) {
    ReceiverState rs;
    DecodeGSV("$GPGSV,1,1,01,05,40,083,46*40", rs);
    DecodeGSV("$GPGSV,1,1,01,05,41,083*6F", rs);
    const SatelliteRow& row = rs.Satellites[5];
    EXPECT_EQ(row.Elevation, 41);
    EXPECT_EQ(row.Azimuth, 83);
    EXPECT_EQ(row.Snr, 0) << "the old signal must not stay";
    CountSatellitesShown(rs);
    EXPECT_EQ(rs.SatsShown, "0");
}

TEST(GSV, SignalIdDoesNotCorruptTheTable) {
    // Walking on past the last entry would read the header ("1,1,02,...") as satellite rows.
    ReceiverState rs;
    DecodeGSV("$GPGSV,1,1,02,05,40,083,46,07,17,308,41,1*6A", rs);
    EXPECT_EQ(rs.Satellites[1].InView, 0);
    EXPECT_EQ(rs.Satellites[2].InView, 0);
}

// The in-view count changes only when its field holds a number.
TEST(GSV, SatellitesInViewNeedsANumber) {
    ReceiverState rs;
    rs.SatsInView = 9;
    DecodeGSV("$GPGSV,1,1,,05,40,083,46*75", rs);
    EXPECT_EQ(rs.SatsInView, 9) << "empty field leaves it";
    DecodeGSV("$GPGSV,1,1,1x,05,40,083,46*75", rs);
    EXPECT_EQ(rs.SatsInView, 9) << "non-numeric field leaves it";
}

// The first sentence stamps 7. The six sentences that follow without it keep it in view, and the
// seventh drops it while 5 stays.
TEST(GSV, SatelliteDropsAfterSevenSentencesWithoutIt) {
    ReceiverState rs;
    DecodeGSV("$GPGSV,1,1,02,05,40,083,46,07,17,308,41*75", rs);
    const char* without7 = "$GPGSV,1,1,01,05,40,083,46*75";
    for (int i = 0; i < 6; ++i) {
        DecodeGSV(without7, rs);
        EXPECT_EQ(rs.Satellites[7].InView, 1) << "after " << i + 1 << " sentences without it";
    }
    DecodeGSV(without7, rs);
    EXPECT_EQ(rs.Satellites[7].InView, 0) << "the seventh sentence without it";
    EXPECT_EQ(rs.Satellites[5].InView, 1);
}

// After 6 the stamp returns to 0, so stamps stay within 0..6.
TEST(GSV, WatchCountWrapsAfterSix) {
    ReceiverState rs;
    rs.WatchCount = 6;
    DecodeGSV("$GPGSV,1,1,01,05,40,083,46*75", rs);
    EXPECT_EQ(rs.WatchCount, 0);
}

// Until any GSV arrives, SatsShown copies the SatsInUse text. After that it counts satellites with
// an SNR, so 07 with an empty SNR leaves 2.
TEST(SatelliteCount, CopiesSatsInUseUntilAGsvArrives) {
    ReceiverState rs;
    rs.SatsInUse = "08";
    CountSatellitesShown(rs);
    EXPECT_EQ(rs.SatsShown, "08");
    DecodeGSV("$GPGSV,1,1,03,05,40,083,46,07,17,308,,09,10,100,20*75", rs);
    CountSatellitesShown(rs);
    EXPECT_EQ(rs.SatsShown, "2") << "satellites with a signal only";
}
