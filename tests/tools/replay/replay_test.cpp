// The replay tool over recordings of real receivers: it must get through every one of them,
// print well-formed JSON, and the positions it decodes must agree with those another decoder
// found in the same bytes (the .chk files next to the recordings).
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "support/reference_fixes.h"
#include "tools/replay/replay.h"

namespace fs = std::filesystem;
using skyvane::ReplayOptions;
using skyvane::runReplay;
using namespace skyvane::testing;

namespace {

const fs::path kRecordings = fs::path(SKYVANE_FIXTURES_DIR) / "nmea";
const fs::path kSample = fs::path(SKYVANE_SOURCE_DIR) / "tools/replay/samples/drive.nmea";
const fs::path kReplayBinary = fs::path(SKYVANE_BINARY_DIR) / "tools/replay/skyvane-replay";

struct Replay {
    int exitCode = 0;
    std::vector<std::string> lines;
    std::string err;
};

// Runs the replay in process with only the file and baud set, so no language file is given, unlike
// replayBytes below; std::getline drops each '\n', and a final line end adds no empty last line.
Replay replay(const fs::path& file, long baud = 4800) {
    ReplayOptions options;
    options.file = file.string();
    options.baud = baud;
    std::ostringstream out, err;
    Replay r;
    r.exitCode = runReplay(options, out, err);
    r.err = err.str();
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) r.lines.push_back(line);
    return r;
}

// Each recording is replayed once per baud rate and shared by the tests that look at it.
const Replay& replayed(const fs::path& file, long baud = 4800) {
    // The cache is keyed by path and baud and lives for the whole test process, so a later test
    // reuses an earlier test's run. The references it hands out stay valid because std::map never
    // moves its nodes when others are inserted.
    static std::map<std::pair<fs::path, long>, Replay> cache;
    auto found = cache.find({file, baud});
    // The replay runs only on a miss, so each path and baud pair is decoded exactly once.
    if (found == cache.end()) found = cache.emplace(std::pair{file, baud}, replay(file, baud)).first;
    return found->second;
}

// Only the top level of the directory is read, and only .nmea and .bin files are kept. Sorting
// fixes the order the tests visit them in. std::filesystem::directory_iterator throws on a missing
// directory, which is why REQUIRE_RECORDINGS comes first.
std::vector<fs::path> recordings() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(kRecordings))
        if (entry.path().extension() == ".nmea" || entry.path().extension() == ".bin") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// The recordings are kept with the tests; without them these tests would compare nothing.
#define REQUIRE_RECORDINGS() ASSERT_TRUE(fs::is_directory(kRecordings)) << kRecordings.string()

// Enough of JSON to catch broken output: one object, brackets balanced outside strings, no raw
// control characters and only known escapes inside them.
bool looksLikeJson(const std::string& line) {
    // The shortest line accepted is "{}"; anything not starting with '{' and ending with '}' fails
    // before the scan.
    if (line.size() < 2 || line.front() != '{' || line.back() != '}') return false;
    std::vector<char> open;
    for (std::size_t i = 0; i < line.size(); ++i) {
        // Reading the byte as unsigned keeps bytes of 0x80 and up from looking like control
        // characters, so UTF-8 text inside strings passes.
        const unsigned char c = static_cast<unsigned char>(line[i]);
        if (c == '"') {
            // The inner loop stops with i on the closing quote, and the outer loop's ++i steps
            // past it. Brackets inside strings are never pushed, as in the case "}{".
            for (++i;; ++i) {
                if (i >= line.size()) return false;
                const unsigned char d = static_cast<unsigned char>(line[i]);
                if (d == '"') break;
                if (d < 0x20) return false;
                if (d != '\\') continue;
                if (++i >= line.size()) return false;
                const char e = line[i];
                if (e == 'u') {
                    if (i + 4 >= line.size()) return false;
                    for (int k = 1; k <= 4; ++k)
                        if (!std::isxdigit(static_cast<unsigned char>(line[i + k]))) return false;
                    // This leaves i on the last hex digit, and the loop's ++i moves on to the next
                    // character.
                    i += 4;
                } else if (std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos) {
                    // Only the single-letter escapes JSON allows are accepted after a backslash.
                    return false;
                }
            }
        } else if (c == '{' || c == '[') {
            // The expected closer is pushed rather than the opener, so a ']' meeting an open '{'
            // is caught by a direct comparison.
            open.push_back(c == '{' ? '}' : ']');
        } else if (c == '}' || c == ']') {
            if (open.empty() || open.back() != static_cast<char>(c)) return false;
            open.pop_back();
            // Once the outermost bracket closes, nothing may follow. In {"a":1}{"b":2} it closes
            // at index 6 of 14 characters, so the line fails.
            if (open.empty() && i + 1 != line.size()) return false;
        }
    }
    return open.empty();
}

// fixes counts fix sentences in the replay, and each one lands in exactly one of three outcomes.
// It is withoutReferenceTime when no reference entry has its time, matched when it falls within
// the tolerance, and otherwise it goes to disagreements.
struct Comparison {
    int fixes = 0;
    int matched = 0;
    int withoutReferenceTime = 0;
    std::vector<std::string> disagreements;
    std::set<long> shownTimes;  // reference fix times whose position was shown
};

Comparison comparePositions(const fs::path& recording, long baud = 4800) {
    fs::path chk = recording;
    // The reference lives next to the recording under the same stem, for example x.nmea gives
    // x.chk.
    chk.replace_extension(".chk");
    const auto reference = referencePositions(chk);
    Comparison result;
    for (const std::string& line : replayed(recording, baud).lines) {
        const auto sentence = stringField(line, "sentence");
        // Lines without a "sentence" field, or whose sentence isFix rejects, are not counted at
        // all.
        if (!sentence || !isFix(*sentence)) continue;
        ++result.fixes;
        // Field 1 of the sentence is its time; an unusable time yields no value and counts as
        // without reference time below.
        const auto utc = msOfDay(fieldsOf(*sentence)[1], false);
        // Several reference entries may share a time, so the whole equal range is searched.
        const auto [from, to] = utc ? reference.equal_range(*utc) : std::pair(reference.end(), reference.end());
        if (from == to) {
            ++result.withoutReferenceTime;
            continue;
        }
        // The 2 and 3 match NMEA's two degree digits for latitude and three for longitude. A
        // missing field is passed as an empty text.
        const auto lat = degrees(stringField(line, "LatText").value_or(""), 2, stringField(line, "LatHemisphere").value_or(""));
        const auto lon = degrees(stringField(line, "LonText").value_or(""), 3, stringField(line, "LonHemisphere").value_or(""));
        // best is the smallest, over all reference entries of that time, of the larger of the two
        // coordinate errors. If either coordinate fails to parse it stays infinite and the fix
        // becomes a disagreement.
        double best = std::numeric_limits<double>::infinity();
        if (lat && lon)
            for (auto it = from; it != to; ++it)
                best = std::min(best, std::max(std::fabs(it->second.lat - *lat), std::fabs(it->second.lon - *lon)));
        if (best <= kDegreeTolerance) {
            ++result.matched;
            // A set, so several fixes at one reference time count as one shown time.
            result.shownTimes.insert(*utc);
        } else {
            // Only the first 400 characters are kept, to bound the failure messages.
            result.disagreements.push_back(line.substr(0, 400));
        }
    }
    return result;
}

struct ToolRun {
    // The status stays -1 when std::system fails or the child does not exit normally, as when a
    // signal ends it.
    int status = -1;
    std::string out, err;
};

// A file that cannot be opened reads as an empty string, so a missing output file shows up as
// empty output.
std::string slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs the built tool through the shell with its output caught in files named after the test,
// as the tests may run side by side.
ToolRun runTool(const std::vector<std::string>& arguments) {
    const std::string test = testing::UnitTest::GetInstance()->current_test_info()->name();
    const fs::path dir = fs::path(testing::TempDir());
    const fs::path out = dir / ("skyvane-replay-" + test + ".out");
    const fs::path err = dir / ("skyvane-replay-" + test + ".err");
    // Each word gets a space and single quotes, so paths with spaces or shell characters stay one
    // argument.
    const auto word = [](std::string& command, const std::string& text) {
        command += " '";
        command += text;
        command += '\'';
    };
    std::string command;
    word(command, kReplayBinary.string());
    for (const std::string& argument : arguments) word(command, argument);
    // The tool's standard output goes into the out file and its standard error into the err file.
    // Both are read back only after std::system has returned.
    command += " >";
    word(command, out.string());
    command += " 2>";
    word(command, err.string());
    ToolRun run;
    const int raw = std::system(command.c_str());
    // WIFEXITED and WEXITSTATUS decode the wait status std::system returns into the tool's exit
    // code.
    run.status = raw != -1 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = slurp(out);
    run.err = slurp(err);
    return run;
}

}  // namespace

TEST(JsonCheck, TellsBrokenLinesApart) {
    struct Case {
        const char* legend;
        std::string line;
        bool ok;
    } cases[] = {
        {"object with nested array", R"({"a":[1,{"b":"x"}],"c":"}{"})", true},
        {"escapes", R"({"s":"\r\n\"\\\u0000"})", true},
        {"unclosed object", R"({"a":1)", false},
        {"bracket closed by brace", R"({"a":[1})", false},
        {"raw control character in a string", std::string("{\"s\":\"a\x01\"}"), false},
        {"unknown escape", R"({"s":"\x"})", false},
        {"short unicode escape", R"({"s":"\u00"})", false},
        {"two objects", R"({"a":1}{"b":2})", false},
    };
    // No SCOPED_TRACE here; the legend names the failing case in the message.
    for (const auto& c : cases) EXPECT_EQ(looksLikeJson(c.line), c.ok) << c.legend;
}

TEST(ReplayRecordings, EveryRecordingGivesJsonLines) {
    REQUIRE_RECORDINGS();
    const auto files = recordings();
    ASSERT_FALSE(files.empty());
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        // Runs at the default 4800 baud and fills the cache that later tests reuse.
        const Replay& r = replayed(file);
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.err, "");
        // An ASSERT leaves the whole test, so the first empty replay or broken line stops the
        // check of every later recording too.
        ASSERT_FALSE(r.lines.empty());
        for (std::size_t i = 0; i < r.lines.size(); ++i)
            ASSERT_TRUE(looksLikeJson(r.lines[i])) << "line " << i + 1 << ": " << r.lines[i];
    }
}

TEST(ReplayRecordings, SirfBinaryRecordingEndsWithTheSirfEvent) {
    REQUIRE_RECORDINGS();
    // Shares the cached 4800 baud run from the JSON test when both run in one process.
    const Replay& r = replayed(kRecordings / "bu303-moving.bin");
    ASSERT_FALSE(r.lines.empty());
    EXPECT_EQ(r.lines.back(), R"({"event":"sirf"})");
}

TEST(ReplayRecordings, PositionsAgreeWithTheReferenceDecoder) {
    REQUIRE_RECORDINGS();
    for (const fs::path& file : recordings()) {
        fs::path chk = file;
        chk.replace_extension(".chk");
        // Binary recordings have no NMEA positions of their own.
        if (file.extension() != ".nmea" || !fs::exists(chk)) continue;
        SCOPED_TRACE(file.filename().string());
        // Uses the default 4800 baud only; the both-rates test below repeats this at two rates.
        const Comparison c = comparePositions(file);
        // The counts are printed for the log only; failures come from the checks that follow.
        std::cout << "[ compare  ] " << file.filename().string() << ": " << c.fixes << " fixes, " << c.matched
                  << " agree, " << c.disagreements.size() << " disagree, " << c.withoutReferenceTime
                  << " without a reference of the same time\n";
        for (const std::string& line : c.disagreements) ADD_FAILURE() << "disagrees with the reference: " << line;
        // The reference leaves out a few times (the last one of a session, for instance), but
        // a lookup that finds hardly any would make this comparison empty.
        if (c.fixes > 0) {
            // Twice matched must reach fixes; with 7 fixes, 4 matches pass (8 >= 7) and 3 fail.
            EXPECT_GE(2 * c.matched, c.fixes) << "at least half the fixes must find their reference";
        }
    }
}

namespace {

// A satellite as the reference names it: its system (the reference's numbering: 0 GPS, 1 SBAS,
// 2 Galileo, 3 BeiDou, 5 QZSS, 6 GLONASS, 7 NavIC) and its number within that system.
using SystemSatellite = std::pair<int, int>;

// The satellites with a signal in the reference's last sky.
std::set<SystemSatellite> referenceLastSky(const fs::path& chk) {
    std::string last;
    // Only the last line that is a SKY report with a satellites array is kept.
    std::ifstream in(chk);
    for (std::string line; std::getline(in, line);)
        if (line.find("\"class\":\"SKY\"") != std::string::npos && line.find("\"satellites\":[") != std::string::npos)
            last = line;
    std::set<SystemSatellite> sky;
    // Each '{' after the satellites key starts one object, cut at the next '}'. With no SKY line,
    // last is empty: npos + 1 wraps to 0, the search finds nothing, and the set stays empty.
    for (std::size_t at = last.find("\"satellites\":["); (at = last.find('{', at + 1)) != std::string::npos;) {
        const std::string object = last.substr(at, last.find('}', at) - at + 1);
        // A missing gnssid or svid becomes -1. Since replayedSky maps GP numbers 33 to 36 onto 120
        // to 123, 123 is the highest SBAS number the replay can report.
        const int system = static_cast<int>(numberField(object, "gnssid").value_or(-1));
        const int number = static_cast<int>(numberField(object, "svid").value_or(-1));
        // SBAS satellites beyond the GPS table's 36 (NMEA 37 to 64, 120 and up) are not shown.
        if (system == 1 && number > 123) continue;
        // A missing "ss" counts as no signal.
        if (numberField(object, "ss").value_or(0) > 0) sky.emplace(system, number);
    }
    return sky;
}

// The satellites with a signal in a replay line's "gnss" key, in the reference's numbering.
std::set<SystemSatellite> replayedSky(const std::string& line) {
    std::set<SystemSatellite> sky;
    const std::size_t from = line.find("\"gnss\":[");
    // A line without a "gnss" array gives an empty sky.
    if (from == std::string::npos) return sky;
    // Each element is expected as ["XX",number,elevation,azimuth,snr]. Position at+5 is the comma
    // after the talker's closing quote, which the format's leading comma matches. Elements with
    // fewer than four numbers are skipped.
    for (std::size_t at = from; (at = line.find("[\"", at + 1)) != std::string::npos;) {
        const std::string talker = line.substr(at + 2, 2);
        int number = 0;
        double elevation = 0, azimuth = 0, snr = 0;
        if (std::sscanf(line.c_str() + at + 5, ",%d,%lf,%lf,%lf", &number, &elevation, &azimuth, &snr) != 4) continue;
        // A signal of zero or less counts as not received, matching the ss > 0 rule on the
        // reference side.
        if (snr <= 0) continue;
        // GP numbers above 32 become SBAS, so 33 gives 120. The other offsets map the first
        // satellite to 1: GL 65, GA 301, GB 401 and GQ 193. Other talkers are ignored.
        if (talker == "GP") sky.emplace(number > 32 ? 1 : 0, number > 32 ? number + 87 : number);
        else if (talker == "GL") sky.emplace(6, number > 64 ? number - 64 : number);
        else if (talker == "GA") sky.emplace(2, number > 300 ? number - 300 : number);
        else if (talker == "GB") sky.emplace(3, number > 400 ? number - 400 : number);
        else if (talker == "GQ") sky.emplace(5, number > 192 ? number - 192 : number);
        else if (talker == "GI") sky.emplace(7, number);
    }
    return sky;
}

}  // namespace

// Every recording, at the old receivers' 4800 baud and at a current module's 115200: its GP and
// GN positions are shown as the reference decoder found them, hardly a fix time is missed, and
// the last sky names the same satellites of each system (SBAS beyond the GPS table is not shown
// by design, so it is left out of the comparison).
TEST(ReplayRecordings, EveryRecordingAgreesWithTheReferenceAtBothRates) {
    REQUIRE_RECORDINGS();
    for (const fs::path& file : recordings()) {
        // Binary recordings end at their SiRF data; they have no NMEA positions of their own.
        if (file.extension() != ".nmea") continue;
        fs::path chk = file;
        chk.replace_extension(".chk");
        // Each rate keeps its own cached replay, so the 4800 run is shared with the tests above
        // and the 115200 run is new.
        for (const long baud : {4800L, 115200L}) {
            SCOPED_TRACE(file.filename().string() + " at " + std::to_string(baud) + " baud");
            const Comparison c = comparePositions(file, baud);
            for (const std::string& line : c.disagreements) ADD_FAILURE() << "disagrees with the reference: " << line;
            std::set<long> referenceTimes;
            // The reference is read again for each rate. Only distinct times count, so entries
            // sharing a time count once.
            for (const auto& [time, position] : referencePositions(chk)) referenceTimes.insert(time);
            std::cout << "[ compare  ] " << file.filename().string() << " at " << baud << ": " << c.fixes << " fixes, "
                      << c.shownTimes.size() << " of " << referenceTimes.size() << " reference fix times shown\n";
            // In whole numbers, 20 * shown >= 19 * reference times means at least 95 %; with 200
            // reference times, 190 must be shown (3800 >= 3800).
            EXPECT_GE(20 * c.shownTimes.size(), 19 * referenceTimes.size()) << "at least 95 % of the fix times";

            const auto theirs = referenceLastSky(chk);
            // This skips only the sky check; the position checks above have already run for this
            // rate.
            if (theirs.empty()) continue;  // the reference saw no satellites
            const Replay& r = replayed(file, baud);
            ASSERT_FALSE(r.lines.empty());
            // Only the replay's last line is compared with the reference's last SKY report.
            const auto ours = replayedSky(r.lines.back());
            std::map<int, int> differences;
            // Differences are counted per system in both directions. A satellite only we show and
            // one only the reference shows add up, so at most one may differ in either direction
            // in each system.
            for (const auto& sat : ours)
                if (!theirs.contains(sat)) ++differences[sat.first];
            for (const auto& sat : theirs)
                if (!ours.contains(sat)) ++differences[sat.first];
            for (const auto& [system, count] : differences)
                EXPECT_LE(count, 1) << "system " << system << " differs in " << count << " satellites";
        }
    }
}

TEST(ReplaySample, DriveEndsWithDgpsFixNear80) {
    // Replayed fresh rather than from the cache, at 4800 baud and without a language file.
    const Replay r = replay(kSample);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_FALSE(r.lines.empty());
    const std::string& last = r.lines.back();
    EXPECT_EQ(numberField(last, "FixQuality"), 2.0) << last;
    const double speed = numberField(last, "Speed").value_or(-1);
    EXPECT_NEAR(speed, 80, 1) << last;
    EXPECT_EQ(stringField(last, "LatText"), "5231.8766");
    EXPECT_EQ(stringField(last, "LonHemisphere"), "E");
}

TEST(ReplayTool, HelpExitsCleanly) {
    // The built tool must exist; this and the next tests run it as a separate process through the
    // shell.
    ASSERT_TRUE(fs::exists(kReplayBinary)) << kReplayBinary;
    const ToolRun run = runTool({"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("usage: skyvane-replay"), std::string::npos) << run.out;
    EXPECT_EQ(run.err, "");
}

TEST(ReplayTool, MissingFileFailsWithAMessage) {
    ASSERT_TRUE(fs::exists(kReplayBinary)) << kReplayBinary;
    const fs::path missing = fs::path(testing::TempDir()) / "no-such-recording.nmea";
    const ToolRun run = runTool({missing.string()});
    // Only a nonzero status is required; the message must name the missing path, and nothing may
    // reach standard output.
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.err.find(missing.string()), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
}

TEST(ReplayTool, UtcOffsetShiftsTheClock) {
    ASSERT_TRUE(fs::exists(kReplayBinary)) << kReplayBinary;
    const ToolRun run = runTool({"--utc-offset", "2", kSample.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    std::istringstream lines(run.out);
    std::string local;
    // Only the last line of the tool's output is kept, to compare with the last line of the
    // in-process run.
    for (std::string line; std::getline(lines, line);) local = line;
    const Replay utc = replay(kSample);
    ASSERT_FALSE(utc.lines.empty());
    const std::string utcClock = stringField(utc.lines.back(), "ClockText").value_or("");
    const std::string localClock = stringField(local, "ClockText").value_or("");
    // Pinning the UTC clock first makes the expected local clock a shift of exactly +2 hours.
    ASSERT_EQ(utcClock, "10:21:29");
    EXPECT_EQ(localClock, "12:21:29");
}

namespace {

const fs::path kGermanTexts = fs::path(SKYVANE_SOURCE_DIR) / "i18n/languages/German.lng";

// The replay of bytes written to a temporary file, with the shipped German texts.
Replay replayBytes(const std::string& bytes, long baud = 4800) {
    // Every call writes the same file name, so each call overwrites the last stream.
    const fs::path file = fs::path(testing::TempDir()) / "stream.nmea";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before runReplay opens it.
    std::ofstream(file, std::ios::binary) << bytes;
    ReplayOptions options;
    options.file = file.string();
    options.baud = baud;
    // The texts are German, so the text fields the stream tests compare are German words.
    options.languageFile = kGermanTexts.string();
    std::ostringstream out, err;
    Replay r;
    r.exitCode = runReplay(options, out, err);
    r.err = err.str();
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) r.lines.push_back(line);
    return r;
}

std::string repeated(const std::string& line, int times) {
    std::string bytes;
    for (int i = 0; i < times; ++i) bytes += line;
    return bytes;
}

// The "sats" array of a line (the "gnss" key follows it).
std::string satsOf(const std::string& line) {
    // The 7 skipped characters are "sats" in quotes plus its colon. The array ends where ,"gnss":
    // begins, so the result is empty if either key is missing. A search from npos also finds
    // nothing.
    const std::size_t at = line.find("\"sats\":");
    const std::size_t end = line.find(",\"gnss\":", at);
    return at == std::string::npos || end == std::string::npos ? "" : line.substr(at + 7, end - at - 7);
}

// Returns the first line whose "sentence" equals the text. The pointer points into r.lines and is
// valid only while r lives.
const std::string* lineFor(const Replay& r, const std::string& sentence) {
    for (const std::string& line : r.lines)
        if (stringField(line, "sentence") == sentence) return &line;
    return nullptr;
}

// A complete quality 1 GGA sentence with its line end, appended after the sentences under test.
const std::string kGgaLine = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n";

}  // namespace

TEST(ReplayStreams, SatellitesOfGsvSentences) {
    struct Case {
        const char* legend;
        std::string bytes;
        std::string sentence;
        // sats is the expected "sats" array, in the order the replay prints it, and shown is the
        // expected SatsShown text.
        std::string sats;
        std::string shown;
    } cases[] = {
        {"satellite numbers read as leading numbers",
         "$GPGSV,1,1,02, 16,32,215,08,5x,11,110,21*1D\r\n" + kGgaLine + kGgaLine,
         "$GPGSV,1,1,02, 16,32,215,08,5x,11,110,21*1D", "[[5,11,110,21],[16,32,215,8]]", "2"},
        {"a signal field missing before the star is not tracked",
         "$GPGSV,1,1,01,05,40,083,46*40\r\n$GPGSV,1,1,01,05,41,083*6F\r\n" + kGgaLine + kGgaLine,
         "$GPGSV,1,1,01,05,41,083*6F", "[[5,41,83,0]]", "0"},
    };
    for (const auto& c : cases) {
        const Replay r = replayBytes(c.bytes);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const std::string* line = lineFor(r, c.sentence);
        ASSERT_NE(line, nullptr) << c.legend;
        // In the first case the leading-space " 16" and "5x" still give 16 and 5, "08" prints as
        // 8, and the array comes sorted by satellite number.
        EXPECT_EQ(satsOf(*line), c.sats) << c.legend;
        // In the second case a satellite without a signal field shows 0 as its signal and is not
        // counted as shown.
        EXPECT_EQ(stringField(*line, "SatsShown"), c.shown) << c.legend;
    }
}

// A receiver's first minutes: no-fix sentences read as no fix, nothing says good reception or
// names a hemisphere, and the altitude is not taken from an empty field.
TEST(ReplayStreams, NoFixSentencesShowNoFix) {
    const std::string bytes = "$GPGGA,101500.00,,,,,0,00,99.99,,M,,M,,*63\r\n"
                              "$GPRMC,101500.00,V,,,,,,,141226,,,N*7B\r\n"
                              "$GPVTG,,T,,M,,N,,K,N*2C\r\n" +
                              kGgaLine;
    const Replay r = replayBytes(bytes);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Four sentences go in and exactly three lines must come out.
    ASSERT_EQ(r.lines.size(), 3u);
    for (const std::string& line : r.lines) {
        SCOPED_TRACE(line.substr(0, 120));
        EXPECT_EQ(stringField(line, "GPS_Empfang"), "Empfang (HDOP): 99.99 (schlecht)");
        EXPECT_EQ(stringField(line, "GPS_Satelliten"), "Sats: 00 empf., 0 sichtbar, 00 genutzt");
        EXPECT_EQ(stringField(line, "GPS_Bgrad"), "");
        EXPECT_EQ(stringField(line, "GPS_Lgrad"), "");
        EXPECT_EQ(stringField(line, "GPS_Status"), "Kein Fix");
        EXPECT_EQ(numberField(line, "FixQuality"), 0);
        // The empty altitude field must yield 0.
        EXPECT_EQ(numberField(line, "Altitude"), 0);
    }
}

TEST(ReplayStreams, DeadReckoningIsNeverStoppedForWantOfAFix) {
    // Over ten minutes of quality 6 (estimated): the receiver keeps delivering positions.
    const Replay r = replayBytes(repeated("$GPGGA,123519,4807.038,N,01131.000,E,6,08,0.9,545.4,M,46.9,M,,*40\r\n", 4400));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_GT(r.lines.size(), 4000u);
    // No line may contain a message box, checked for every line.
    for (const std::string& line : r.lines) ASSERT_EQ(line.find("messagebox"), std::string::npos) << line;
    // 600000 ms is ten minutes, so the run has passed the ten-minute mark without being stopped.
    EXPECT_GT(numberField(r.lines.back(), "ms").value_or(0), 600000);
}

TEST(ReplayStreams, NoFixStopEndsTheRunWithoutANewSearch) {
    // 185 sentences without a time: StaleCount passes 180 and the pass stops the acquisition.
    const Replay r = replayBytes(repeated("$GPGGA,,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*4A\r\n", 185));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_GE(r.lines.size(), 3u);
    // No line may carry a non-empty "sent" field; a missing field also passes.
    for (const std::string& line : r.lines) EXPECT_EQ(stringField(line, "sent").value_or(""), "") << line;
    // The message box must be the second-to-last line. The line before it reports pass 229 and the
    // last reports pass 231.
    const std::string& box = r.lines[r.lines.size() - 2];
    EXPECT_NE(box.find("\"messagebox\""), std::string::npos) << box;
    const std::string& last = r.lines.back();
    EXPECT_EQ(numberField(last, "pass"), 231);
    EXPECT_EQ(numberField(last, "ms"), 23100) << "the time the pass ran at";
    // After the stop the counter is back at 0, while the altitude from the sentences is still
    // shown.
    EXPECT_EQ(numberField(last, "StaleCount"), 0);
    EXPECT_EQ(numberField(last, "Altitude"), 545.4);
    EXPECT_EQ(numberField(r.lines[r.lines.size() - 3], "pass"), 229);
}

TEST(ReplayStreams, EndsAtThePassThatFramedNothingOnceAllHasArrived) {
    // The '?' marks go at 1-based positions 1, 12 and 21, which are indices 0, 11 and 20.
    std::string tail(470, '.');
    for (const int at : {1, 12, 21}) tail[static_cast<std::size_t>(at - 1)] = '?';
    // The prefix is built with an explicit length of 10 bytes. The stream is replayed at 1000000
    // baud.
    const Replay r = replayBytes(std::string("?\x12\x34\x05\x40\x20\x20\xCD\x46?", 10) + tail, 1000000);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 1u);
    // Exactly one line comes out, from pass 1, with an empty sentence.
    EXPECT_EQ(numberField(r.lines[0], "pass"), 1);
    EXPECT_EQ(stringField(r.lines[0], "sentence"), "");
}

TEST(ReplayStreams, ASentenceCutShortIsNotShownAsAPosition) {
    // The cut sentence has no checksum and no line end, and the whole sentence follows directly
    // after its last byte.
    const std::string cut = "$GPGGA,120002.00,48";
    const std::string whole = "$GPGGA,120003.00,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*64\r\n";
    const Replay r = replayBytes(repeated(cut + whole, 20));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_FALSE(r.lines.empty());
    int positions = 0;
    for (const std::string& line : r.lines) {
        // Lines without a latitude text are not positions and are skipped.
        if (stringField(line, "LatText").value_or("").empty()) continue;
        ++positions;
        EXPECT_EQ(stringField(line, "LatHemisphere"), "N") << line;
        EXPECT_EQ(stringField(line, "LonText"), "01131.000") << line;
        EXPECT_EQ(stringField(line, "AltitudeUnit"), "M") << line;
        EXPECT_EQ(stringField(line, "GeoidUnit"), "M") << line;
    }
    // Twenty whole sentences go in, so more than ten positions must come out, each with the whole
    // sentence's fields.
    EXPECT_GT(positions, 10) << "the whole sentences are decoded";
}
