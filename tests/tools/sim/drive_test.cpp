/*
 * Tests DriveGenerator's one-second NMEA epochs: how they are framed and checksummed, the order of
 * sentence types, empty fields before the first fix, field widths, switching between GPS and DGPS,
 * time counting past midnight, GSV satellite lists, and whether positions agree with speed and
 * course. drive() builds a fresh generator and collects a number of epochs. Each Epoch keeps the
 * raw bytes and the same bytes cut into sentences. field() and gsv() pick sentences by the five
 * characters after '$' and return them split into fields; index 0 is the address and index 1 is
 * the first data field.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/sentences.h"
#include "support/sim_epochs.h"
#include "tools/sim/drive.h"

using namespace skyvane::sim;
using skyvane::testing::checksumValid;
using skyvane::testing::degreesOf;
using skyvane::testing::fieldsOf;

namespace {

// 2026-12-13 10:20:00 UTC.
constexpr std::int64_t Start = 1797157200;
// Index of the first epoch that carries a fix. Every earlier epoch has empty position fields.
constexpr int FirstFix = DriveGenerator::FirstFixEpoch;

struct Epoch {
    std::string bytes;
    std::vector<std::string> sentences;  // without CR LF
    // Returns the fields of the first sentence whose type matches, or an empty vector when none
    // does.
    std::vector<std::string> field(const char* type) const {
        for (const auto& s : sentences)
            if (s.compare(1, 5, type) == 0) return fieldsOf(s);
        return {};
    }
    // An epoch can carry several GSV sentences, so this collects all of them in the order they
    // were sent.
    std::vector<std::vector<std::string>> gsv() const {
        std::vector<std::vector<std::string>> all;
        for (const auto& s : sentences)
            if (s.compare(1, 5, "GPGSV") == 0) all.push_back(fieldsOf(s));
        return all;
    }
};

// Each call starts a new generator at `start`, so epoch 0 is always the moment of switching on.
std::vector<Epoch> drive(int count, std::int64_t start = Start) {
    DriveGenerator generator(start);
    return skyvane::testing::epochsOf<Epoch>(generator, count);
}

constexpr double Pi = std::numbers::pi;

}  // namespace

TEST(DriveGenerator, EverySecondIsGgaRmcVtgThenGsvEachFramedWithItsChecksum) {
    // Only the four expected types match. The body may not contain '$', '*', CR or LF, and the
    // checksum must be two upper-case hex digits.
    const std::regex framed(R"(\$GP(GGA|RMC|VTG|GSV),[^$*\r\n]*\*[0-9A-F]{2})");
    for (const auto& epoch : drive(200)) {
        SCOPED_TRACE(epoch.bytes);
        // GGA, RMC and VTG plus at least two GSV sentences. With 8 satellites, (8+3)/4 gives 2 GSV
        // messages.
        ASSERT_GE(epoch.sentences.size(), 5u);
        // Nothing outside the sentences: every byte belongs to "$...*hh" CR LF.
        std::size_t framedBytes = 0;
        for (const auto& s : epoch.sentences) {
            EXPECT_TRUE(std::regex_match(s, framed)) << s;
            EXPECT_TRUE(checksumValid(s)) << s;
            // The +2 counts the CR LF that was cut off. Equality with the byte count below proves
            // that no stray bytes sit between sentences.
            framedBytes += s.size() + 2;
        }
        EXPECT_EQ(framedBytes, epoch.bytes.size());
        EXPECT_EQ(epoch.sentences[0].substr(0, 6), "$GPGGA");
        EXPECT_EQ(epoch.sentences[1].substr(0, 6), "$GPRMC");
        EXPECT_EQ(epoch.sentences[2].substr(0, 6), "$GPVTG");
        for (std::size_t i = 3; i < epoch.sentences.size(); ++i) EXPECT_EQ(epoch.sentences[i].substr(0, 6), "$GPGSV");
        // 480 bytes are one second at 4800 baud, 10 bits a byte.
        EXPECT_LE(epoch.bytes.size(), 480u);
    }
}

TEST(DriveGenerator, FieldsStayEmptyUntilTheFirstFix) {
    const auto epochs = drive(FirstFix + 1);

    // Just switched on: not even the time.
    EXPECT_EQ(epochs[0].field("GPGGA")[1], "");
    EXPECT_EQ(epochs[0].field("GPRMC")[1], "");
    EXPECT_EQ(epochs[0].field("GPRMC")[9], "");

    // Between switch-on and the fix, only the time is filled in. Quality is "0", the satellite
    // count is "00", RMC status is "V", and the mode indicator is "N".
    for (int i = 1; i < FirstFix; ++i) {
        SCOPED_TRACE(i);
        const auto gga = epochs[i].field("GPGGA");
        ASSERT_EQ(gga.size(), 15u);
        EXPECT_NE(gga[1], "");
        // Latitude, longitude and their hemisphere fields, HDOP, geoid height, correction age and
        // station id.
        for (int f : {2, 3, 4, 5, 9, 11, 13, 14}) EXPECT_EQ(gga[f], "") << "GGA field " << f;
        EXPECT_EQ(gga[6], "0");
        EXPECT_EQ(gga[7], "00");

        const auto rmc = epochs[i].field("GPRMC");
        ASSERT_EQ(rmc.size(), 13u);
        EXPECT_EQ(rmc[2], "V");
        for (int f : {3, 4, 5, 6, 7, 8}) EXPECT_EQ(rmc[f], "") << "RMC field " << f;
        EXPECT_EQ(rmc[12], "N");

        const auto vtg = epochs[i].field("GPVTG");
        ASSERT_EQ(vtg.size(), 10u);
        // True course, magnetic course, knots and km/h.
        for (int f : {1, 3, 5, 7}) EXPECT_EQ(vtg[f], "") << "VTG field " << f;
    }

    const auto fix = epochs[FirstFix].field("GPGGA");
    EXPECT_EQ(fix[6], "1");
    EXPECT_NE(fix[2], "");
}

// lat is ddmm.mmmm and lon is dddmm.mmmm. GGA ends either with an age and a four-digit station id
// or with two empty fields.
TEST(DriveGenerator, PositionSentencesHaveTheUsualFieldWidths) {
    // The program's decoder walks these sentences with fixed skips, so the widths matter.
    const std::regex gga(
        R"(\$GPGGA,\d{6}\.00,\d{4}\.\d{4},[NS],\d{5}\.\d{4},[EW],[12],\d{2},\d+\.\d,\d+\.\d,M,\d+\.\d,M,(\d+\.\d,\d{4}|,)\*..)");
    const std::regex rmc(
        R"(\$GPRMC,\d{6}\.00,A,\d{4}\.\d{4},[NS],\d{5}\.\d{4},[EW],\d+\.\d{2},\d{1,3}\.\d,\d{6},,,[AD]\*..)");
    const std::regex vtg(R"(\$GPVTG,\d{1,3}\.\d,T,,M,\d+\.\d{2},N,\d+\.\d,K,[AD]\*..)");
    const auto epochs = drive(FirstFix + 130);
    for (std::size_t i = FirstFix; i < epochs.size(); ++i) {
        EXPECT_TRUE(std::regex_match(epochs[i].sentences[0], gga)) << epochs[i].sentences[0];
        EXPECT_TRUE(std::regex_match(epochs[i].sentences[1], rmc)) << epochs[i].sentences[1];
        EXPECT_TRUE(std::regex_match(epochs[i].sentences[2], vtg)) << epochs[i].sentences[2];
    }
}

TEST(DriveGenerator, FixQualityTakesTurnsBetweenGpsAndDgps) {
    const int phase = DriveGenerator::QualityPhaseSeconds;
    const auto epochs = drive(FirstFix + 4 * phase);
    for (int second = 0; second < 4 * phase; ++second) {
        SCOPED_TRACE(second);
        const Epoch& epoch = epochs[FirstFix + second];
        // Phases alternate from the first fix. With phase P, seconds 0..P-1 are GPS, P..2P-1 are
        // DGPS, and 2P starts over with GPS.
        const bool dgps = (second / phase) % 2 == 1;
        const auto gga = epoch.field("GPGGA");
        EXPECT_EQ(gga[6], dgps ? "2" : "1");
        // Age of the corrections and the station only come with DGPS.
        EXPECT_EQ(gga[13].empty(), !dgps);
        EXPECT_EQ(gga[14].empty(), !dgps);
        // The mode indicator in RMC and VTG follows the quality: 'D' with DGPS, 'A' otherwise.
        EXPECT_EQ(epoch.field("GPRMC")[12], dgps ? "D" : "A");
        EXPECT_EQ(epoch.field("GPVTG")[9], dgps ? "D" : "A");
    }
}

TEST(DriveGenerator, TimeAndDateCountOnAcrossMidnight) {
    // 2026-12-31 23:59:58 UTC; epoch n carries the start time plus n seconds.
    const auto epochs = drive(3, 1798761598);
    // Epoch 1 is the last second of the day. Epoch 2 rolls the time to zero, and the date field
    // moves on by day, month and year at the same time.
    EXPECT_EQ(epochs[1].field("GPGGA")[1], "235959.00");
    EXPECT_EQ(epochs[1].field("GPRMC")[9], "311226");
    EXPECT_EQ(epochs[2].field("GPGGA")[1], "000000.00");
    EXPECT_EQ(epochs[2].field("GPRMC")[1], "000000.00");
    EXPECT_EQ(epochs[2].field("GPRMC")[9], "010127");
}

TEST(DriveGenerator, EightToTwelveSatellitesInViewWithChangingSignals) {
    std::set<int> countsSeen;
    int signalChanges = 0;
    std::vector<std::string> previousSnr;
    for (const auto& epoch : drive(300)) {
        const auto gsv = epoch.gsv();
        ASSERT_FALSE(gsv.empty());
        const int inView = std::stoi(gsv[0][3]);
        countsSeen.insert(inView);
        // A GSV message holds at most four satellites, so 9 in view takes (9+3)/4 = 3 messages.
        EXPECT_EQ(gsv.size(), static_cast<std::size_t>((inView + 3) / 4));

        std::set<std::string> prns;
        std::vector<std::string> snr;
        for (std::size_t m = 0; m < gsv.size(); ++m) {
            // Every message repeats the message total and the count in view, and gives its own
            // 1-based number.
            EXPECT_EQ(gsv[m][1], std::to_string(gsv.size()));
            EXPECT_EQ(gsv[m][2], std::to_string(m + 1));
            EXPECT_EQ(gsv[m][3], gsv[0][3]);
            // After the four header fields, each satellite takes four fields: PRN, elevation,
            // azimuth and SNR.
            ASSERT_EQ((gsv[m].size() - 4) % 4, 0u);
            for (std::size_t f = 4; f < gsv[m].size(); f += 4) {
                prns.insert(gsv[m][f]);
                snr.push_back(gsv[m][f + 3]);
            }
        }
        // The distinct PRNs across all messages equal the count in view, so no satellite is listed
        // twice.
        EXPECT_EQ(prns.size(), static_cast<std::size_t>(inView));
        // SNR lists are only compared when the satellite count did not change, so a change here
        // means the signals themselves changed.
        if (snr.size() == previousSnr.size() && snr != previousSnr) ++signalChanges;
        previousSnr = snr;
    }
    // Over 300 s, the count in view reaches both ends of its range.
    EXPECT_EQ(*countsSeen.begin(), 8);
    EXPECT_EQ(*countsSeen.rbegin(), 12);
    EXPECT_GT(signalChanges, 200);
}

TEST(DriveGenerator, MovesAlongItsCourseAtItsSpeed) {
    const auto epochs = drive(FirstFix + 240);
    double fastest = 0;
    std::set<std::string> courses;
    for (std::size_t i = FirstFix; i + 1 < epochs.size(); ++i) {
        SCOPED_TRACE(epochs[i].bytes);
        const auto gga = epochs[i].field("GPGGA");
        const auto next = epochs[i + 1].field("GPGGA");
        const auto rmc = epochs[i].field("GPRMC");
        const auto vtg = epochs[i].field("GPVTG");
        const double kmh = std::stod(vtg[7]);
        fastest = std::max(fastest, kmh);
        courses.insert(vtg[1]);

        // One speed and one course, whichever sentence tells it.
        EXPECT_NEAR(std::stod(vtg[5]) * 1.852, kmh, 0.06);
        EXPECT_EQ(rmc[7], vtg[5]);
        EXPECT_EQ(rmc[8], vtg[1]);
        // RMC latitude and longitude must be the same strings as in GGA.
        EXPECT_EQ(rmc[3], gga[2]);
        EXPECT_EQ(rmc[5], gga[4]);

        // The next second's position lies one second of driving ahead along the course.
        const double lat = degreesOf(gga[2], 2), lon = degreesOf(gga[4], 3);
        // Degree differences become metres at 111320 m per degree. The east component is scaled by
        // cos(latitude).
        const double northM = (degreesOf(next[2], 2) - lat) * 111320;
        const double eastM = (degreesOf(next[4], 3) - lon) * 111320 * std::cos(lat * Pi / 180);
        const double metres = std::hypot(northM, eastM);
        // At 90 km/h the step is 25 m, which must match within 0.5 m.
        EXPECT_NEAR(metres, kmh / 3.6, 0.5);
        // A bearing from two rounded positions is only steady over a long step, so it is checked
        // only beyond 20 m (72 km/h).
        if (metres > 20) {
            const double bearing = std::fmod(std::atan2(eastM, northM) * 180 / Pi + 360, 360);
            // remainder folds the difference into ±180, so course 359 against bearing 1 counts as
            // 2 degrees off.
            const double off = std::fabs(std::remainder(bearing - std::stod(vtg[1]), 360));
            EXPECT_LT(off, 1.5);
        }
    }
    // The drive must pass 90 km/h and report over 100 distinct courses in 240 s.
    EXPECT_GT(fastest, 90);
    EXPECT_GT(courses.size(), 100u);
}
