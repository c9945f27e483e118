/*
 * Tests MultiGnssGenerator, which emits NMEA epochs at 1, 5 or 10 Hz from a fixed start time.
 * Every epoch has GNRMC, GNVTG and GNGGA. The first epoch of each second also has four GNGSA and
 * the GSV sentences of each system in Systems order. Epoch splits the bytes into sentences and
 * finds them by type. The tests check framing and checksums, the time fields, the empty fields
 * before DriveGenerator::FirstFixEpoch, and whether GSA, GSV and GGA agree. They also check
 * satellite motion, agreement with DriveGenerator's speed, fix quality and altitude, and whether a
 * second's bytes fit the line rates.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "nmea/talkers.h"
#include "support/sentences.h"
#include "support/sim_epochs.h"
#include "tools/sim/drive.h"
#include "tools/sim/multi_gnss.h"

using namespace skyvane::sim;
using namespace std::chrono_literals;
using skyvane::testing::checksumValid;
using skyvane::testing::degreesOf;
using skyvane::testing::fieldsOf;

namespace {

// 2026-12-13 10:20:00 UTC.
constexpr std::int64_t Start = 1797157200;
constexpr int Rates[] = {1, 5, 10};
// The systems in the order the receiver sends them, with their GSV talker and signal ID.
const struct {
    std::string talker;
    std::string systemId;
    std::string signalId;
    int lowest;
    int highest;
} Systems[] = {
    {"GP", "1", "1", 1, 32},
    {"GL", "2", "1", 65, 96},
    {"GA", "3", "7", 1, 36},
    {"GB", "4", "1", 1, 63},
};

using Fields = std::vector<std::string>;

// all() matches the type right after the leading "$", so "GNGSA" finds every GNGSA sentence and
// first() gives empty fields when there is none.
struct Epoch {
    std::string bytes;
    std::vector<std::string> sentences;  // without CR LF
    std::vector<Fields> all(const std::string& type) const {
        std::vector<Fields> found;
        for (const auto& s : sentences)
            if (s.compare(1, type.size(), type) == 0) found.push_back(fieldsOf(s));
        return found;
    }
    Fields first(const std::string& type) const {
        const auto found = all(type);
        return found.empty() ? Fields{} : found.front();
    }
};

std::vector<Epoch> receive(int rate, int seconds) {
    MultiGnssGenerator generator(Start, rate);
    return skyvane::testing::epochsOf<Epoch>(generator, rate * seconds);
}

constexpr double Pi = std::numbers::pi;

}  // namespace

TEST(MultiGnssGenerator, EachEpochIsRmcVtgGgaAndEachSecondAddsGsaAndGsvOfEverySystem) {
    for (const int rate : Rates) {
        SCOPED_TRACE(rate);
        MultiGnssGenerator probe(Start, rate);
        // At 10 Hz this period is 100 ms.
        EXPECT_EQ(probe.period(), std::chrono::duration_cast<Micros>(1s) / rate);

        const auto epochs = receive(rate, 40);
        for (std::size_t k = 0; k < epochs.size(); ++k) {
            const Epoch& epoch = epochs[k];
            SCOPED_TRACE(epoch.bytes);
            // Nothing outside the sentences: every byte belongs to "$...*hh" CR LF.
            std::size_t framedBytes = 0;
            for (const auto& s : epoch.sentences) {
                EXPECT_TRUE(checksumValid(s)) << s;
                // The extra 2 counts the CR LF that each sentence in `sentences` lacks.
                framedBytes += s.size() + 2;
            }
            EXPECT_EQ(framedBytes, epoch.bytes.size());

            std::vector<std::string> types;
            for (const auto& s : epoch.sentences) types.push_back(s.substr(1, 5));
            std::vector<std::string> expected{"GNRMC", "GNVTG", "GNGGA"};
            // The first epoch of each second, where k is a multiple of the rate.
            if (k % rate == 0) {
                expected.insert(expected.end(), 4, "GNGSA");
                for (const auto& system : Systems) {
                    const auto gsv = epoch.all(system.talker + "GSV");
                    ASSERT_FALSE(gsv.empty()) << system.talker;
                    expected.insert(expected.end(), gsv.size(), system.talker + "GSV");
                    for (std::size_t m = 0; m < gsv.size(); ++m) {
                        // GSV field 1 is the total message count and field 2 is this message's
                        // number, counting from 1.
                        EXPECT_EQ(gsv[m][1], std::to_string(gsv.size()));
                        EXPECT_EQ(gsv[m][2], std::to_string(m + 1));
                    }
                }
            }
            EXPECT_EQ(types, expected);

            // Hundredths of a second; the first second has no time yet.
            const std::string time = k < static_cast<std::size_t>(rate)
                                         ? ""
                                         : [&] {
                                               char text[16];
                                               // Whole seconds are k / rate and hundredths are (k %
                                               // rate) × 100 / rate, so at 5 Hz epoch 7 gives
                                               // "102001.40".
                                               std::snprintf(text, sizeof text, "1020%02d.%02d", static_cast<int>(k) / rate,
                                                             static_cast<int>(k) % rate * 100 / rate);
                                               return std::string(text);
                                           }();
            EXPECT_EQ(epoch.first("GNGGA")[1], time);
            EXPECT_EQ(epoch.first("GNRMC")[1], time);
            // RMC field 9 is the date, which is empty while there is no time.
            EXPECT_EQ(epoch.first("GNRMC")[9], time.empty() ? "" : "131226");
        }
    }
}

TEST(MultiGnssGenerator, NoPositionBeforeTheFirstFix) {
    for (const int rate : Rates) {
        SCOPED_TRACE(rate);
        // FirstFixEpoch counts seconds, so the first epoch with a fix is that many seconds times
        // the rate.
        const int firstFix = DriveGenerator::FirstFixEpoch * rate;
        const auto epochs = receive(rate, DriveGenerator::FirstFixEpoch + 1);
        for (int k = 0; k < firstFix; ++k) {
            SCOPED_TRACE(k);
            const auto gga = epochs[k].first("GNGGA");
            ASSERT_EQ(gga.size(), 15u);
            for (int f : {2, 3, 4, 5, 9, 11, 13, 14}) EXPECT_EQ(gga[f], "") << "GGA field " << f;
            // Fix quality 0 with a two-digit satellite count of "00".
            EXPECT_EQ(gga[6], "0");
            EXPECT_EQ(gga[7], "00");

            const auto rmc = epochs[k].first("GNRMC");
            ASSERT_EQ(rmc.size(), 14u) << "NMEA 4.10 RMC ends with the navigational status";
            EXPECT_EQ(rmc[2], "V");
            for (int f : {3, 4, 5, 6, 7, 8}) EXPECT_EQ(rmc[f], "") << "RMC field " << f;
            EXPECT_EQ(rmc[12], "N");

            const auto vtg = epochs[k].first("GNVTG");
            ASSERT_EQ(vtg.size(), 10u);
            for (int f : {1, 5, 7}) EXPECT_EQ(vtg[f], "") << "VTG field " << f;

            for (const auto& gsa : epochs[k].all("GNGSA")) {
                // GSA field 2 is the fix mode: "1" before the fix and "3" at the fix.
                EXPECT_EQ(gsa[2], "1") << "no fix";
                for (int f = 3; f <= 14; ++f) EXPECT_EQ(gsa[f], "") << "no satellite used";
            }
        }
        const Epoch& fix = epochs[firstFix];
        EXPECT_EQ(fix.first("GNGGA")[6], "1");
        EXPECT_NE(fix.first("GNGGA")[2], "");
        EXPECT_EQ(fix.first("GNRMC")[2], "A");
        EXPECT_EQ(fix.first("GNGSA")[2], "3");
    }
}

TEST(MultiGnssGenerator, GsaNamesEachSystemsSatellitesUsedAndGgaCountsThemAll) {
    const auto epochs = receive(1, 300);
    for (std::size_t k = DriveGenerator::FirstFixEpoch; k < epochs.size(); ++k) {
        const Epoch& epoch = epochs[k];
        SCOPED_TRACE(epoch.bytes);
        const auto gsa = epoch.all("GNGSA");
        ASSERT_EQ(gsa.size(), 4u);
        int used = 0;
        for (std::size_t s = 0; s < gsa.size(); ++s) {
            ASSERT_EQ(gsa[s].size(), 19u);
            // GSA field 18 is the system ID, and the four GSAs come in Systems order.
            EXPECT_EQ(gsa[s][18], Systems[s].systemId);
            // The ID names the system whose talker's satellites the GSA lists.
            EXPECT_EQ(skyvane::systemOfId(std::stoi(gsa[s][18])), skyvane::systemOfTalker(Systems[s].talker));
            std::vector<std::string> listed;
            for (int f = 3; f <= 14; ++f)
                if (!gsa[s][f].empty()) listed.push_back(gsa[s][f]);
            std::vector<std::string> tracked;
            for (const auto& gsv : epoch.all(Systems[s].talker + "GSV"))
                for (std::size_t f = 4; f + 4 <= gsv.size(); f += 4)
                    if (!gsv[f + 3].empty()) tracked.push_back(gsv[f]);
            EXPECT_EQ(listed, tracked) << Systems[s].talker;
            EXPECT_GT(std::stod(gsa[s][16]), 0) << "HDOP";
            used += static_cast<int>(listed.size());
        }
        const auto gga = epoch.first("GNGGA");
        EXPECT_EQ(gga[7].size(), 2u);
        EXPECT_EQ(std::stoi(gga[7]), used);
        // GGA counts the satellites used by all four systems, so the total can exceed what one
        // system offers.
        EXPECT_GT(used, 12) << "more than a GPS-only receiver could use";
    }
}

TEST(MultiGnssGenerator, GsvOfEverySystemEndsWithItsSignalIdAndMovesSlowly) {
    const auto epochs = receive(1, 600);
    std::map<std::string, std::set<std::size_t>> inViewSeen;
    struct Place {
        std::size_t second;
        int elevation;
        int azimuth;
    };
    std::map<std::string, Place> previous;  // "GL65": where it was when last in view
    std::map<std::string, std::string> previousSnr;
    int untracked = 0, snrChanges = 0;
    for (std::size_t k = DriveGenerator::FirstFixEpoch; k < epochs.size(); ++k) {
        const Epoch& epoch = epochs[k];
        for (const auto& system : Systems) {
            SCOPED_TRACE(system.talker);
            std::set<std::string> numbers;
            for (const auto& gsv : epoch.all(system.talker + "GSV")) {
                // Four header fields, then four per satellite, then the signal ID. Four satellites
                // give 4 + 16 + 1 = 21 fields, and (21 − 4) % 4 = 1.
                ASSERT_EQ((gsv.size() - 4) % 4, 1u) << "four fields per satellite, then the signal ID";
                EXPECT_EQ(gsv.back(), system.signalId);
                for (std::size_t f = 4; f + 4 <= gsv.size(); f += 4) {
                    const int number = std::stoi(gsv[f]);
                    EXPECT_GE(number, system.lowest);
                    EXPECT_LE(number, system.highest);
                    numbers.insert(gsv[f]);
                    const int elevation = std::stoi(gsv[f + 1]);
                    const int azimuth = std::stoi(gsv[f + 2]);
                    EXPECT_TRUE(elevation >= 0 && elevation <= 90) << elevation;
                    EXPECT_TRUE(azimuth >= 0 && azimuth < 360) << azimuth;
                    const std::string key = system.talker + gsv[f];
                    // Motion is checked only against the previous second. std::remainder wraps the
                    // azimuth difference, so 359 to 0 counts as 1 degree.
                    if (const auto before = previous.find(key); before != previous.end() && before->second.second == k - 1) {
                        EXPECT_LE(std::abs(elevation - before->second.elevation), 1) << key;
                        EXPECT_LE(std::abs(std::remainder(azimuth - before->second.azimuth, 360.0)), 1) << key;
                    }
                    previous[key] = {k, elevation, azimuth};
                    const std::string& snr = gsv[f + 3];
                    if (snr.empty()) {
                        ++untracked;
                    } else {
                        // An empty SNR marks a satellite in view but not tracked. A tracked one
                        // lies between 20 and 52.
                        EXPECT_TRUE(std::stoi(snr) >= 20 && std::stoi(snr) <= 52) << snr;
                    }
                    if (previousSnr.count(key) && previousSnr[key] != snr) ++snrChanges;
                    previousSnr[key] = snr;
                }
                // Field 3, the count in view, is the same in every GSV message of a system.
                EXPECT_EQ(gsv[3], epoch.all(system.talker + "GSV")[0][3]);
            }
            EXPECT_EQ(std::to_string(numbers.size()), std::to_string(std::stoi(epoch.first(system.talker + "GSV")[3])));
            inViewSeen[system.talker].insert(numbers.size());
        }
    }
    for (const auto& system : Systems)
        EXPECT_EQ(inViewSeen[system.talker], (std::set<std::size_t>{8, 9, 10})) << system.talker;
    EXPECT_GT(untracked, 600) << "some satellites in view are too low to be tracked";
    EXPECT_GT(snrChanges, 5000);
}

TEST(MultiGnssGenerator, DrivesTheGpsReceiversDriveInFinerSteps) {
    const auto gnss = receive(10, 200);
    DriveGenerator drive(Start);
    for (int second = 0; second < 200; ++second) {
        const std::string bytes = drive.nextEpoch();
        if (second < DriveGenerator::FirstFixEpoch) continue;
        SCOPED_TRACE(second);
        // Every tenth 10 Hz epoch falls on a whole second of the 1 Hz drive.
        const Epoch& atSecond = gnss[static_cast<std::size_t>(second) * 10];
        const auto vtg = fieldsOf(bytes.substr(bytes.find("$GPVTG")));
        // The drive's first sentence, up to its first CR LF, is taken as its GGA.
        const auto gga = fieldsOf(bytes.substr(0, bytes.find("\r\n")));
        EXPECT_EQ(atSecond.first("GNVTG")[7], vtg[7]) << "the same speed";
        EXPECT_EQ(atSecond.first("GNGGA")[6], gga[6]) << "the same fix quality";
        EXPECT_EQ(atSecond.first("GNGGA")[9], gga[9]) << "the same altitude";
    }
    // Each tenth of a second moves the drive by a tenth of a second of driving.
    for (std::size_t k = DriveGenerator::FirstFixEpoch * 10; k + 1 < gnss.size(); ++k) {
        const auto gga = gnss[k].first("GNGGA");
        const auto next = gnss[k + 1].first("GNGGA");
        const double kmh = std::stod(gnss[k].first("GNVTG")[7]);
        const double lat = degreesOf(gga[2], 2), lon = degreesOf(gga[4], 3);
        const double northM = (degreesOf(next[2], 2) - lat) * 111320;
        const double eastM = (degreesOf(next[4], 3) - lon) * 111320 * std::cos(lat * Pi / 180);
        // One tenth of a second at v km/h covers v × 1000 / 3600 / 10 = v / 36 metres, so 72 km/h
        // gives 2 m. A degree of latitude is taken as 111320 m, and longitude is scaled by the
        // cosine of the latitude. The 2 and 3 are the widths of the degree digits in NMEA latitude
        // and longitude.
        EXPECT_NEAR(std::hypot(northM, eastM), kmh / 36, 0.3) << k;
    }
}

TEST(MultiGnssGenerator, ASecondFitsTheLineRatesTheHelpNames) {
    const struct {
        int rate;
        long baud;
    } cases[] = {{1, 19200}, {5, 38400}, {10, 38400}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        MultiGnssGenerator generator(Start, c.rate);
        std::size_t largest = 0;
        for (int second = 0; second < 300; ++second) {
            std::size_t bytes = 0;
            // One second is `rate` epochs, and the largest second over 300 seconds is kept.
            for (int i = 0; i < c.rate; ++i) bytes += generator.nextEpoch().size();
            largest = std::max(largest, bytes);
        }
        // Ten bit times a byte.
        EXPECT_LE(largest * 10, static_cast<std::size_t>(c.baud));
    }
}
