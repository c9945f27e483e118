/*
 * Tests playback. playRecording turns recording text into a source that a SimDevice sends at its
 * baud rate whenever it is polled with transmit(now, baud). LoopSource cycles through a list of
 * epochs, each lasting its own step. The first test polls a device every 5 ms of simulated time
 * and checks that each GGA starts on the recording's own time step and that playback wraps around
 * to the first fix.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/sim/device.h"
#include "tools/sim/epoch_source.h"
#include "tools/sim/recording.h"

using namespace skyvane::sim;
using namespace std::chrono_literals;

namespace {

// A recording of one GGA and one RMC per fix, at the given times.
std::string fixesAt(const std::vector<std::string>& times) {
    // Each time is written into both the GGA and the RMC, so one time makes one fix. The step
    // between two times, such as 120000.00 to 120000.10, is what playback is expected to wait.
    std::string recording;
    for (const auto& t : times)
        recording += "$GNGGA," + t + ",4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*00\r\n$GNRMC," + t +
                     ",A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*00\r\n";
    return recording;
}

}  // namespace

TEST(PlayRecording, SendsEachEpochAfterTheRecordingsOwnTimeStep) {
    const struct {
        const char* legend;
        std::vector<std::string> times;
        Micros step;
    } cases[] = {
        {"10 Hz", {"120000.00", "120000.10", "120000.20", "120000.30", "120000.40"}, 100ms},
        {"5 Hz", {"120000.0", "120000.2", "120000.4"}, 200ms},
        {"1 Hz", {"120000", "120001", "120002"}, 1s},
    };
    constexpr long Baud = 115200;  // a fix's 150 bytes take 13 ms
    constexpr Micros Tick = 5ms;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        SimDevice device(Baud, playRecording(fixesAt(c.times)));
        std::string received;
        std::vector<Micros> arrivals;  // when each GGA's "$" came
        std::vector<std::string> order;
        // Two passes plus one more fix shows the wrap. For example, 5 times at 10 Hz gives 11
        // fixes over 1.1 s.
        const int fixes = 2 * static_cast<int>(c.times.size()) + 1;  // twice round and one more
        for (Micros now{0}; now <= c.step * fixes; now += Tick) {
            received += device.transmit(now, Baud);
            // A GGA counts once the comma after its time field has arrived. Its arrival is then
            // the current poll time, and the erase moves the next find past it. A partial field is
            // left until a later tick completes it.
            for (std::size_t at = received.find("$GNGGA,"); at != std::string::npos; at = received.find("$GNGGA,")) {
                const std::size_t comma = received.find(',', at + 7);
                if (comma == std::string::npos) break;
                arrivals.push_back(now);
                order.push_back(received.substr(at + 7, comma - at - 7));
                // Erasing only up to the comma keeps any later bytes that arrived in the same
                // tick.
                received.erase(0, comma);
            }
        }
        ASSERT_GE(arrivals.size(), static_cast<std::size_t>(fixes));
        for (int k = 0; k < fixes; ++k) {
            // Fix k must start in the window [k*step, k*step + 10 ms). At 10 Hz, fix 3 must arrive
            // from 300 ms up to but not including 310 ms. k % size checks the wrap: with 5 times,
            // fix 5 carries times[0].
            EXPECT_GE(arrivals[k], c.step * k) << "fix " << k;
            EXPECT_LT(arrivals[k], c.step * k + 2 * Tick) << "fix " << k;
            EXPECT_EQ(order[k], c.times[k % c.times.size()]) << "fix " << k;
        }
    }
}

// Seven calls over three epochs give "abcabca". An empty list yields "" on every call.
TEST(LoopSource, PlaysItsEpochsOverAndOver) {
    LoopSource source({"a", "b", "c"});
    std::string played;
    for (int i = 0; i < 7; ++i) played += source.nextEpoch();
    EXPECT_EQ(played, "abcabca");

    LoopSource empty({});
    EXPECT_EQ(empty.nextEpoch(), "");
    EXPECT_EQ(empty.nextEpoch(), "");
}

// period() gives the step of the epoch just returned. "c" has no step in the list, so it lasts 1
// s. The fourth call wraps back to "a" and its 100 ms.
TEST(LoopSource, EachEpochLastsItsStep) {
    LoopSource source({"a", "b", "c"}, {100ms, 300ms});
    std::vector<Micros> periods;
    for (int i = 0; i < 4; ++i) {
        source.nextEpoch();
        periods.push_back(source.period());
    }
    // "c" has no step of its own: a second.
    EXPECT_EQ(periods, (std::vector<Micros>{100ms, 300ms, 1s, 100ms}));
}
