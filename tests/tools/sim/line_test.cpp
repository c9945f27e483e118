/*
 * Tests the simulator's serial-line timing. LinePacer takes bursts from an EpochSource and hands
 * out, at each take(t), only as many bytes as ten bit times per byte allow since the burst began.
 * A burst starts each source period, or right after the previous one if that one is still going
 * out. Bursts are dropped during quiet time and after a stall, even though they are still taken
 * from the source. The helpers poll take() at fixed steps and find when each lettered burst first
 * appeared. Further tests check LineNoise output and SimDevice delivery at matching and mismatched
 * line rates, plus the modem's replies.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tools/sim/device.h"
#include "tools/sim/line_noise.h"
#include "tools/sim/line_pacer.h"

using namespace skyvane::sim;
using namespace std::chrono_literals;

namespace {

// Bursts "A...", "B...", ... of a fixed size, one a period (a second unless told), counting how
// many were asked for.
class LetterBursts final : public EpochSource {
public:
    // Burst n is the letter 'A' + n % 26 repeated size times, so each byte shows which burst it
    // came from. asked counts bursts taken from the source, including bursts that were dropped.
    explicit LetterBursts(std::size_t size, Micros period = 1s) : size_(size), period_(period) {}
    std::string nextEpoch() override { return std::string(size_, static_cast<char>('A' + asked++ % 26)); }
    Micros period() const override { return period_; }
    int asked = 0;

private:
    std::size_t size_;
    Micros period_;
};

// Calls take() every 10 ms, as the simulator does, and keeps what came out and when.
struct Arrival {
    Micros at;
    std::string bytes;
};
// Polls from `from` to `until` inclusive and records only non-empty takes. Arrival times are poll
// times, so they are accurate only to one step.
std::vector<Arrival> run(LinePacer& pacer, Micros from, Micros until, Micros step = 10ms) {
    std::vector<Arrival> arrivals;
    for (Micros t = from; t <= until; t += step)
        if (auto bytes = pacer.take(t); !bytes.empty()) arrivals.push_back({t, std::move(bytes)});
    return arrivals;
}

// When the first byte of burst `letter` arrived; nullopt if it never did.
std::optional<Micros> firstArrival(const std::vector<Arrival>& arrivals, char letter) {
    for (const auto& a : arrivals)
        if (a.bytes.find(letter) != std::string::npos) return a.at;
    return std::nullopt;
}

std::string joined(const std::vector<Arrival>& arrivals) {
    std::string all;
    for (const auto& a : arrivals) all += a.bytes;
    return all;
}

}  // namespace

TEST(LinePacer, NeverSendsFasterThanTenBitTimesAByte) {
    for (const long baud : {4800L, 9600L, 38400L}) {
        SCOPED_TRACE(baud);
        LetterBursts source(400);  // shorter than a second even at 4800: burst n starts at n s
        LinePacer pacer(baud, &source);
        std::map<char, std::size_t> sent;
        for (Micros t{0}; t <= 5s; t += 3ms) {
            for (const char c : pacer.take(t)) ++sent[c];
            for (const auto& [letter, count] : sent) {
                const Micros sinceStart = t - 1s * (letter - 'A');
                // The time is in microseconds and a byte is ten bits, so the allowed count is µs ×
                // baud / 10,000,000. For example, 100 ms after a burst starts at 4800 baud, at
                // most 100000 × 4800 / 10^7 = 48 bytes may have gone out.
                EXPECT_LE(count, static_cast<std::size_t>(sinceStart.count() * baud / 10'000'000)) << letter;
            }
        }
        // Polls run up to 4998 ms, so only bursts A to E have started.
        EXPECT_EQ(sent.size(), 5u);
        // baud / 10 bytes take exactly one second.
        EXPECT_EQ(pacer.timeFor(static_cast<std::size_t>(baud / 10)), 1s);
    }
}

TEST(LinePacer, StartsABurstEverySecond) {
    LetterBursts source(100);  // about 0.2 s at 4800 baud
    LinePacer pacer(4800, &source);
    const auto arrivals = run(pacer, 0us, 3500ms);
    EXPECT_EQ(joined(arrivals), std::string(100, 'A') + std::string(100, 'B') + std::string(100, 'C') +
                                    std::string(100, 'D'));
    // Each later burst must start within one 10 ms poll after its whole second.
    for (const char letter : {'B', 'C', 'D'}) {
        const auto at = firstArrival(arrivals, letter);
        ASSERT_TRUE(at) << letter;
        const Micros second = 1s * (letter - 'A');
        EXPECT_GE(*at, second) << letter;
        EXPECT_LE(*at, second + 10ms) << letter;
    }
}

TEST(LinePacer, ALongBurstDelaysTheNextUntilItHasGoneOut) {
    LetterBursts source(720);  // 1.5 s at 4800 baud
    LinePacer pacer(4800, &source);
    const auto arrivals = run(pacer, 0us, 4s);
    const auto b = firstArrival(arrivals, 'B');
    const auto c = firstArrival(arrivals, 'C');
    ASSERT_TRUE(b && c);
    // Burst A ends at 1.5 s, so B starts then, not at 1 s. C follows B back to back at 3.0 s, not
    // at 2.5 s.
    EXPECT_GE(*b, 1500ms);
    EXPECT_LE(*b, 1510ms);
    EXPECT_GE(*c, 3000ms);
    EXPECT_LE(*c, 3010ms);
}

TEST(LinePacer, BurstsFollowTheSourcesPeriodOrGoBackToBackWhenTheyDoNotFit) {
    const struct {
        const char* legend;
        long baud;
        std::size_t size;
        Micros period;
        Micros spacing;  // between the starts of the bursts
    } cases[] = {
        {"10 Hz, fits", 115200, 300, 100ms, 100ms},
        {"5 Hz, fits", 9600, 150, 200ms, 200ms},
        {"10 Hz, a burst takes 250 ms", 4800, 120, 100ms, 250ms},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        LetterBursts source(c.size, c.period);
        LinePacer pacer(c.baud, &source);
        const auto arrivals = run(pacer, 0us, 2s, 1ms);
        for (char letter = 'B'; letter <= 'F'; ++letter) {
            const auto at = firstArrival(arrivals, letter);
            ASSERT_TRUE(at) << letter;
            const Micros start = c.spacing * (letter - 'A');
            EXPECT_GE(*at, start) << letter;
            // A burst's first byte can be seen only once one byte time has passed, plus up to one
            // 1 ms poll.
            EXPECT_LE(*at, start + pacer.timeFor(1) + 1ms) << letter;
        }
        // Nothing lost or reordered when the line cannot keep up.
        const std::string sent = joined(arrivals);
        for (std::size_t i = 0; i < sent.size(); ++i)
            ASSERT_EQ(sent[i], static_cast<char>('A' + i / c.size)) << "byte " << i;
    }
}

TEST(LinePacer, QuietTimeSwallowsWholeBurstsWhileTheSourceGoesOn) {
    LetterBursts source(50);
    LinePacer pacer(4800, &source);
    pacer.setQuiet(1500ms, 3500ms);
    const auto arrivals = run(pacer, 0us, 4500ms);
    // B is due at 1 s, C and D fall into the quiet time, E comes at 4 s.
    EXPECT_EQ(joined(arrivals), std::string(50, 'A') + std::string(50, 'B') + std::string(50, 'E'));
    // A to E were all taken from the source, so after the quiet time the letters resume at E, not
    // at C.
    EXPECT_EQ(source.asked, 5);
}

TEST(LinePacer, PushedBytesGoOutAtTheLineRateOnceTheLineIsFree) {
    // With no source, only pushed bytes go out.
    LinePacer pacer(4800, nullptr);
    EXPECT_EQ(pacer.take(1s), "");
    pacer.push("OK\r\n", 1s);
    pacer.push("OK\r\n", 1s);
    // Eight bytes take 16.7 ms at 4800 baud.
    EXPECT_EQ(pacer.take(1s + 5ms), "OK");
    EXPECT_EQ(pacer.take(1s + 17ms), "\r\nOK\r\n");
    EXPECT_EQ(pacer.take(2s), "");

    pacer.setQuiet(3s, 4s);
    pacer.push("OK\r\n", 3s);
    // A push during quiet time gives nothing while the quiet time lasts.
    EXPECT_EQ(pacer.take(3500ms), "") << "a quiet device gives no answer";
}

TEST(LinePacer, AfterAStallOfTheSimulatorMissedBurstsAreLostNotRushed) {
    LetterBursts source(100);
    LinePacer pacer(4800, &source);
    run(pacer, 0us, 500ms);
    const std::string afterStall = pacer.take(10500ms);
    EXPECT_LE(afterStall.size(), 100u);
    // K is the burst due at 10 s. B to J were taken from the source and dropped, and only K, which
    // was due last, goes out.
    EXPECT_EQ(source.asked, 11);
    // What remains of K goes out after the stall, followed by L at 11 s.
    EXPECT_EQ(joined(run(pacer, 10510ms, 11500ms)), std::string(100, 'K').substr(afterStall.size()) + std::string(100, 'L'));
}

TEST(LineNoise, NeverLooksLikeAnyDevice) {
    LineNoise noise;
    std::string all;
    // Small pieces too: nothing may form across the joins.
    for (const std::size_t size : {1u, 2u, 3u, 500u, 100000u}) all += noise.garble(size);
    // The pieces add up to 1 + 2 + 3 + 500 + 100000 bytes, which shows garble returns exactly the
    // size asked for.
    ASSERT_EQ(all.size(), 100506u);
    for (const char* pattern : {"$GP", "OK", "$", "?", "\xA0\xA2"})
        EXPECT_EQ(all.find(pattern), std::string::npos) << pattern;
    // More than 200 distinct byte values rules out a short repeating pattern.
    EXPECT_GT(std::set<char>(all.begin(), all.end()).size(), 200u) << "noise, not a pattern";
}

TEST(SimDevice, DeliversItsDataOnlyAtItsOwnRate) {
    const struct {
        const char* legend;
        bool anyRate;
        std::optional<long> lineBaud;
        bool intact;
    } cases[] = {
        {"port at the device's rate", false, 4800, true},
        {"port at another rate", false, 9600, false},
        {"rate not known", false, std::nullopt, false},
        {"virtual port, any rate", true, 38400, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        // The sentence is 13 bytes and a burst starts at 0 s and at 1 s, so 26 bytes arrive in 1.5
        // s.
        SimDevice device(4800, std::make_unique<LoopSource>(std::vector<std::string>{"$GPGGA,1*00\r\n"}));
        device.setAnyRate(c.anyRate);
        std::string received;
        for (Micros t{0}; t <= 1500ms; t += 10ms) received += device.transmit(t, c.lineBaud);
        // A line at the wrong rate or an unknown rate still carries as many bytes, but garbled so
        // that no NMEA start survives. Only a matching rate or a virtual port set to any rate
        // delivers the text intact.
        EXPECT_EQ(received.size(), 26u);
        EXPECT_EQ(received == "$GPGGA,1*00\r\n$GPGGA,1*00\r\n", c.intact);
        if (!c.intact) {
            EXPECT_EQ(received.find("$GP"), std::string::npos);
        }
    }
}

TEST(SimDevice, ModemAnswersCommandsAtAnyRate) {
    SimDevice modem = SimDevice::modem(4800);
    // The modem sends nothing until it receives a command.
    EXPECT_EQ(modem.transmit(1s, 9600), "");
    modem.receive("ATV1Q0\r", 1s);
    std::string answer;
    for (Micros t = 1s; t <= 1100ms; t += 10ms) answer += modem.transmit(t, 9600);
    // The reply arrives intact within 100 ms even though the port's rate differs from the modem's.
    EXPECT_EQ(answer, "OK\r\n");
}
