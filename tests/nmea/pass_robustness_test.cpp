// Random and hostile byte streams through many decoding passes. Whatever arrives, a pass must
// not crash or read outside its texts, the receive buffer stays capped, the raw-data log stays
// trimmed and the satellite table is written only in its rows 1 to 36.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "support/pass_fixture.h"

using namespace skyvane;
using skyvane::test::PassFixture;

namespace {

using Rng = std::mt19937;

constexpr std::size_t kRxCap = 5000;
const std::string kSirfBoundary = "\xB0\xB3\xA0\xA2";
constexpr int kPasses = 300;
// A log above 1500 characters is cut to start at its first "$" after character 80 before the
// pass appends a sentence (from a buffer of at most 5000 characters) and CR LF. That "$" may
// start the sentence appended last, so a trimmed log holds up to two whole sentences. Where the
// logged text is full of "$" a trim removes only some 80 characters, which more than 80 bytes
// a pass can outrun; the streams below stay within what a 4800-baud line delivers there.
constexpr std::size_t kLogBound = 1500 + 2 * (kRxCap + 2);

const std::vector<std::string> kSentences = {
    "$GPGGA,102129.00,5231.8766,N,01324.9420,E,2,08,0.9,43.4,M,44.8,M,2.0,0120*72",
    "$GPGGA,102000.00,,,,,0,00,99.99,,M,,M,,*65",
    "$GPRMC,102129.00,A,5231.8766,N,01324.9420,E,43.2,208.0,131226,,,A*6C",
    "$GPRMC,102000.00,V,,,,,,,131226,,,N*7B",
    "$GPVTG,208.0,T,,M,43.2,N,80.0,K,A*0A",
    "$GPVTG,,,,,,,,,N*30",
    "$GPGSV,3,1,09,03,45,120,35,06,30,200,36,11,70,045,31,14,15,300,32*70",
    "$GPGSV,3,3,09,28,35,240,30*49",
    "$GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1*39",
    "$GPGLL,5231.8766,N,01324.9420,E,102129.00,A,A*61",
};

int below(Rng& rng, int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

char anyByte(Rng& rng) { return static_cast<char>(below(rng, 256)); }

const std::string& anySentence(Rng& rng) { return kSentences[static_cast<std::size_t>(below(rng, int(kSentences.size())))]; }

std::string pick(Rng& rng, std::initializer_list<const char*> options) {
    return *(options.begin() + below(rng, static_cast<int>(options.size())));
}

// Each generator returns the next piece of its stream; the driver glues pieces together.
using Piece = std::function<std::string(Rng&)>;

std::string randomBytes(Rng& rng) {
    std::string s(static_cast<std::size_t>(1 + below(rng, 200)), '\0');
    for (char& c : s) c = anyByte(rng);
    return s;
}

// Pieces sentences are made of, glued at random, so that framing and the decoders get work.
std::string sentenceParts(Rng& rng) {
    std::string s;
    for (int i = below(rng, 30); i >= 0; --i)
        s += pick(rng, {"$GP", "$GPGGA,", "$GPVTG,", "$GPRMC,", "$GPGSV,", ",", ",", ",,", "*", "*4F", "\r\n", "\n", "0",
                        "12", "5231.8766", ".", "-", "N", "E", "W", "S", "A", "K", "M", "T", "?", "?F", "e9", "102129.00"});
    return s;
}

std::string truncatedSentence(Rng& rng) {
    const std::string& s = anySentence(rng);
    return s.substr(0, static_cast<std::size_t>(below(rng, int(s.size())))) + pick(rng, {"\r\n", "\n", "", "\r"});
}

std::string sentenceWithoutCommas(Rng& rng) {
    std::string s = anySentence(rng);
    s.erase(std::remove(s.begin(), s.end(), ','), s.end());
    return s + "\r\n";
}

// Printable junk without "$" and "?": nothing is framed, and no TMC rule shortens the buffer.
std::string withoutDollar(Rng& rng) {
    std::string s(static_cast<std::size_t>(1 + below(rng, 400)), ' ');
    for (char& c : s) {
        c = static_cast<char>('%' + below(rng, 90));
        if (c == '?') c = '!';
    }
    return s;
}

// Sentences followed by junk full of "$": the log trim then finds a "$" right after character
// 80 and removes little. At 4800 baud (48 bytes a pass) it still keeps up.
std::string dollarDense(Rng& rng) {
    std::string s = "$GP";
    for (int i = below(rng, 40); i >= 0; --i) s += pick(rng, {"$", "$x", "$G", "x"});
    return s + "\r\n";
}

std::string questionMarks(Rng& rng) {
    std::string s(static_cast<std::size_t>(1 + below(rng, 60)), '?');
    if (below(rng, 3) == 0) s[static_cast<std::size_t>(below(rng, int(s.size())))] = 'F';
    return s + pick(rng, {"", "F", "?F", "x", "$GP"});
}

std::string nulBytes(Rng& rng) {
    if (below(rng, 3) == 0) return std::string(static_cast<std::size_t>(1 + below(rng, 100)), '\0');
    std::string s = anySentence(rng) + "\r\n";
    for (int i = below(rng, 4); i >= 0; --i) s[static_cast<std::size_t>(below(rng, int(s.size())))] = '\0';
    return s;
}

// One field of a real sentence replaced by a very long one.
std::string longField(Rng& rng) {
    std::string s = anySentence(rng);
    std::vector<std::size_t> commas;
    for (std::size_t i = 0; i < s.size(); ++i)
        if (s[i] == ',') commas.push_back(i);
    const std::size_t at = commas[static_cast<std::size_t>(below(rng, int(commas.size())))];
    const std::size_t length = static_cast<std::size_t>(500 + below(rng, 3500));
    std::string field = pick(rng, {"9", "1.", "-", " ", "e"});
    field += std::string(length, pick(rng, {"9", "0", "5", " ", "."})[0]);
    return s.insert(at + 1, field) + "\r\n";
}

std::string gpStorm(Rng& rng) {
    std::string s;
    for (int i = below(rng, 40); i >= 0; --i) s += pick(rng, {"$GP", "$GP", "$GPGGA", "$GPGSV,", "$GPRMC,", "$GPVTG", "$G", "$"});
    return s;
}

// Binary messages framed A0 A2 <length> <payload> <checksum> B0 B3, back to back.
std::string sirfMessages(Rng& rng) {
    std::string s = "\xA0\xA2";
    const int length = below(rng, 60);
    s += static_cast<char>(length >> 8);
    s += static_cast<char>(length & 0xFF);
    for (int i = 0; i < length + 2; ++i) s += anyByte(rng);
    return s + "\xB0\xB3";
}

// Binary-looking bytes that never put B0 B3 straight before A0 A2, between real sentences.
std::string sirfLikeNoise(Rng& rng) {
    std::string s = below(rng, 2) == 0 ? anySentence(rng) + "\r\n" : std::string();
    for (int i = below(rng, 40); i >= 0; --i) s += pick(rng, {"\xA0\xA2", "\xB0\xB3", "\xA0", "\xB3", "\x80\x8F", "\xFF"});
    for (auto at = s.find(kSirfBoundary); at != std::string::npos; at = s.find(kSirfBoundary)) s[at + 3] = 'x';
    return s + "\r\n";
}

std::string sentencesAndJunk(Rng& rng) {
    if (below(rng, 3) == 0) return randomBytes(rng).substr(0, static_cast<std::size_t>(1 + below(rng, 30)));
    return anySentence(rng) + pick(rng, {"\r\n", "\n", "\r\n", "\r\n"});
}

std::string satelliteNumbersOutOfRange(Rng& rng) {
    std::string s = "$GPGSV,3,1,12";
    for (int i = below(rng, 5); i >= 0; --i) {
        s += "," + pick(rng, {"0", "37", "40", "99", "-1", "00", "36", "1", "65536", "1e9", "", "3.5", "32767", "-32768"});
        s += ",45,120," + pick(rng, {"35", "", "9e999", "-5"});
    }
    return s + pick(rng, {"*70", "", ",", ",,,,*", "*"}) + "\r\n";
}

std::string hostileNumbers(Rng& rng) {
    const char* big = "9e999";
    const char* values[] = {big, "-1e308", "1e-400", "nan", "inf", "-0", "99", "-9", "", ".", "-.e5", "32768"};
    auto v = [&] { return std::string(values[below(rng, int(std::size(values)))]); };
    switch (below(rng, 4)) {
        case 0:
            return "$GPGGA," + v() + v() + ".00," + v() + ",N," + v() + ",E," + v() + "," + v() + "," + v() + "," + v() +
                   ",M," + v() + ",M," + v() + "," + v() + "*00\r\n";
        case 1: return "$GPVTG," + v() + ",T," + v() + ",M," + v() + ",N," + v() + ",K*00\r\n";
        case 2:
            return "$GPRMC," + v() + ",A," + v() + ",N," + v() + ",W," + v() + "," + v() + ",131226,,*00\r\n";
        default: return "$GPGSV," + v() + "," + v() + "," + v() + "," + v() + "," + v() + "," + v() + "," + v() + "*00\r\n";
    }
}

// How the bytes reach the buffer: through the port, or as a buffer left over from earlier
// passes (which skips the port's "fewer than 3 bytes wait" rule).
enum class Feed { Port, Buffer };

struct StreamCase {
    const char* legend;
    Piece piece;
    int maxChunk;  // bytes per pass: 0 .. maxChunk
    Feed feed = Feed::Port;
};

const StreamCase kStreams[] = {
    {"random bytes", randomBytes, 300},
    {"random bytes straight into the buffer", randomBytes, 9000, Feed::Buffer},
    {"pieces of sentences glued at random", sentenceParts, 300},
    {"truncated sentences", truncatedSentence, 200},
    {"sentences without commas", sentenceWithoutCommas, 200},
    {"6000 bytes a pass without $GP", withoutDollar, 6000},
    {"? storms", questionMarks, 400},
    {"NUL bytes", nulBytes, 200},
    {"very long fields", longField, 5000},
    {"very long fields straight into the buffer", longField, 12000, Feed::Buffer},
    {"$GP storms", gpStorm, 300},
    {"junk full of $ at 4800 baud", dollarDense, 96},
    {"SiRF binary messages", sirfMessages, 300},
    {"SiRF-like bytes without a message boundary", sirfLikeNoise, 300},
    {"real sentences mixed with junk", sentencesAndJunk, 250},
    {"satellite numbers outside 1..36", satelliteNumbersOutOfRange, 200},
    {"hostile numbers in every field", hostileNumbers, 200},
};

struct Variant {
    unsigned seed;
    float utcOffsetHours;  // half-hour zones take their own path in the clock
};
const Variant kVariants[] = {{1, 0.0f}, {2, 5.5f}, {3, -9.5f}};

std::string streamFor(const StreamCase& c, Rng& rng, std::size_t length) {
    std::string s;
    while (s.size() < length) s += c.piece(rng);
    return s;
}

// What must hold after every pass, whatever arrived.
void expectInvariants(const PassFixture& f, const PassReport& r, const std::string& where) {
    if (r.decoded) {
        ASSERT_LE(f.rs.RxBuffer.size(), kRxCap) << where;
    }
    ASSERT_LE(f.window.caption("GPS_Daten").size(), kLogBound) << where;

    if (!r.sentence.empty()) {
        ASSERT_EQ(r.sentence.front(), '$') << where;
        ASSERT_EQ(r.sentence.find('?'), std::string::npos) << where << ": a TMC record was framed into a sentence";
        ASSERT_EQ(r.sentence.find("$GP", 1), std::string::npos) << where << ": two sentences framed as one";
    }

    const SatelliteRow& none = f.rs.Satellites.rows[0];
    ASSERT_TRUE(none.InView == 0 && none.SeenStamp == 0 && none.Snr == 0 && none.Elevation == 0 && none.Azimuth == 0)
        << where << ": a satellite without a row was written into row 0";
    for (int prn = SatelliteTable::First; prn <= SatelliteTable::Last; ++prn) {
        const SatelliteRow& row = f.rs.Satellites[prn];
        ASSERT_TRUE(row.InView == 0 || row.InView == 1) << where << ": row " << prn;
        ASSERT_TRUE(row.SeenStamp >= 0 && row.SeenStamp <= 6) << where << ": row " << prn;
    }
}

}  // namespace

TEST(PassRobustness, HostileStreamsKeepTheInvariants) {
    for (const StreamCase& c : kStreams) {
        for (const Variant& variant : kVariants) {
            Rng rng(variant.seed);
            PassFixture f;
            f.rs.UtcOffsetHours = variant.utcOffsetHours;
            const std::string stream = streamFor(c, rng, static_cast<std::size_t>(kPasses) * c.maxChunk / 2);
            std::size_t at = 0;
            for (int pass = 1; pass <= kPasses; ++pass) {
                const std::size_t n = std::min(stream.size() - at, static_cast<std::size_t>(below(rng, c.maxChunk + 1)));
                const std::string chunk = stream.substr(at, n);
                at += n;
                if (c.feed == Feed::Buffer) f.rs.RxBuffer += chunk;
                else f.port.arrive(1, chunk);
                const PassReport r = f.pass();
                const std::string where =
                    std::string(c.legend) + ", seed " + std::to_string(variant.seed) + ", pass " + std::to_string(pass);
                expectInvariants(f, r, where);
                if (testing::Test::HasFatalFailure()) return;
            }
            for (const std::string& record : f.hooks.tmcRecords) {
                ASSERT_EQ(record.size(), 10u) << c.legend;
                ASSERT_TRUE(record.front() == '?' && record.back() == '?') << c.legend;
            }
        }
    }
}

TEST(PassRobustness, SirfMessagesEndEveryPassBeforeFraming) {
    PassFixture f;
    Rng rng(7);
    std::string stream;
    while (stream.size() < 3000) stream += sirfMessages(rng);
    for (int pass = 0; pass < 20; ++pass) {
        f.port.arrive(1, stream.substr(static_cast<std::size_t>(pass) * 150, 150));
        const PassReport r = f.pass();
        EXPECT_TRUE(r.sentence.empty());
    }
    EXPECT_TRUE(f.hooks.called("linkFailure"));
    EXPECT_EQ(f.window.caption("GPS_Daten"), "");
}

TEST(PassRobustness, RealSentencesStillDecodeBetweenJunk) {
    // A line of junk without "$GP" in front of each sentence is consumed with it; the sentences
    // still reach their decoders. (Junk straight in front of a "$GP" marks the sentence before
    // it as cut: see the framing tests.)
    PassFixture f;
    const std::string junk = "x7,*%ZZ\x01\xFE\x7F .N,9\r\n";
    std::string stream;
    for (int i = 0; i < 40; ++i) stream += junk + kSentences[static_cast<std::size_t>(i % 2 == 0 ? 0 : 4)] + "\r\n";
    stream += "$GP";
    f.port.arrive(1, stream);
    for (int pass = 0; pass < 120; ++pass) f.pass();
    EXPECT_EQ(f.rs.LatText, "5231.8766");
    EXPECT_EQ(f.rs.LonText, "01324.9420");
    EXPECT_EQ(f.rs.FixQuality, 2);
    EXPECT_EQ(f.rs.Speed, 80);
    EXPECT_LT(f.rs.RxBuffer.size(), 200u);
}
