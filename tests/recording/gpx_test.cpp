// The track as GPX 1.1: the text of a small track, numbers and times as the schema wants them
// under any locale, the file written through a temporary one, and the track of real recordings
// through the replay, point for point against the sentences that moved the odometer.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <limits>
#include <locale>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "nmea/checksum.h"
#include "nmea/track.h"
#include "recording/gpx_file.h"
#include "support/run_program.h"
#include "support/sentences.h"
#include "support/temp_folder.h"
#include "tools/replay/replay.h"
#include "fixes.h"

namespace fs = std::filesystem;
using skyvane::Track;
using skyvane::TrackPoint;
using skyvane::writeGpx;
using skyvane::writeGpxFile;
using skyvane::test::readFile;
using skyvane::test::TempFolder;

namespace {

// A NaN elevation marks a point without one; the "no position" case below also uses it as a
// latitude.
constexpr double NoEle = std::numeric_limits<double>::quiet_NaN();
// A point with this time gets no <time> element, as the third point of SmallTrackInSchemaOrder
// shows.
constexpr std::int64_t NoTime = TrackPoint::NoTime;

// These paths come from build-time definitions: the NMEA fixtures, the built replay tool, and the
// German texts handed to the replay.
const fs::path kRecordings = fs::path(SKYVANE_FIXTURES_DIR) / "nmea";
const fs::path kReplayBinary = fs::path(SKYVANE_BINARY_DIR) / "tools/replay/skyvane-replay";
const fs::path kGermanTexts = fs::path(SKYVANE_SOURCE_DIR) / "i18n/languages/German.lng";

using skyvane::testing::utcMs;

// The default creator matches the one the file tests pass to writeGpxFile, so their files can be
// compared against this text.
std::string gpxOf(const Track& track, const std::string& creator = "Skyvane test") {
    std::ostringstream out;
    writeGpx(out, track, creator);
    return out.str();
}

// breakSegment follows every inner list, so each inner list becomes its own trkseg, even when the
// writer drops all of its points.
Track trackOf(const std::vector<std::vector<TrackPoint>>& segments) {
    Track track;
    for (const auto& segment : segments) {
        for (const TrackPoint& p : segment) track.add(p);
        track.breakSegment();
    }
    return track;
}

// The text between `from` and the next `to` after it; empty when either is missing.
std::string between(const std::string& text, const std::string& from, const std::string& to, std::size_t at = 0) {
    // Searching for `to` starts after the end of `from`, so both may be the same quote character.
    // For example, between("lat=\"1.5\" lon", "lat=\"", "\"") gives "1.5".
    const std::size_t start = text.find(from, at);
    if (start == std::string::npos) return {};
    const std::size_t end = text.find(to, start + from.size());
    return end == std::string::npos ? std::string() : text.substr(start + from.size(), end - start - from.size());
}

// Values are kept as written text. The optionals tell an absent <ele> or <time> apart from an
// empty one.
struct GpxPoint {
    std::string lat, lon;
    std::optional<std::string> ele, time;
};

// The trkpt elements of each trkseg, read back from the text.
std::vector<std::vector<GpxPoint>> segmentsOf(const std::string& gpx) {
    std::vector<std::vector<GpxPoint>> segments;
    // Each "<trkseg>" found starts a new segment, even when it holds no points.
    for (std::size_t seg = gpx.find("<trkseg>"); seg != std::string::npos; seg = gpx.find("<trkseg>", seg + 1)) {
        const std::size_t segEnd = gpx.find("</trkseg>", seg);
        segments.emplace_back();
        // The scan stops at the segment's closing tag. When no further "<trkpt " exists, find
        // returns npos, which is never below segEnd, so the loop ends there too.
        for (std::size_t pt = gpx.find("<trkpt ", seg); pt < segEnd; pt = gpx.find("<trkpt ", pt + 1)) {
            // The element text runs from "<trkpt " up to, but not including, its "</trkpt>".
            const std::string element = gpx.substr(pt, gpx.find("</trkpt>", pt) - pt);
            // Missing attributes read as empty strings.
            GpxPoint p{between(element, "lat=\"", "\""), between(element, "lon=\"", "\""), {}, {}};
            if (element.find("<ele>") != std::string::npos) p.ele = between(element, "<ele>", "</ele>");
            if (element.find("<time>") != std::string::npos) p.time = between(element, "<time>", "</time>");
            segments.back().push_back(p);
        }
    }
    return segments;
}

std::vector<GpxPoint> pointsOf(const std::string& gpx) {
    std::vector<GpxPoint> points;
    // Flattens the segments in file order, for comparisons that ignore segment breaks.
    for (const auto& segment : segmentsOf(gpx)) points.insert(points.end(), segment.begin(), segment.end());
    return points;
}

// The GPX 1.1 schema when one is kept on this machine; the tests never download it.
std::string localSchema() {
    // A schema named by SKYVANE_GPX_XSD wins, but only when it is a regular file.
    if (const char* given = std::getenv("SKYVANE_GPX_XSD"); given && fs::is_regular_file(given)) return given;
    std::error_code ec;
    for (const char* root : {"/usr/share/xml", "/usr/local/share/xml"}) {
        // The error_code overloads stop the walk of a missing or unreadable root instead of
        // throwing.
        for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::end(it); it.increment(ec)) {
            const std::string name = it->path().filename().string();
            if (name == "gpx.xsd" || name == "gpx11.xsd" || name == "gpx-1.1.xsd") return it->path().string();
        }
    }
    // An empty result means no schema was found, and the validation step is then skipped.
    return {};
}

// Well-formed, and valid against the schema when it is kept locally.
void expectWellFormed(const fs::path& file) {
    const std::string xmllint = skyvane::test::onPath("xmllint");
    // GTEST_SKIP returns only from this helper; the calling test goes on but is reported as
    // skipped.
    if (xmllint.empty()) GTEST_SKIP() << "xmllint (Debian package libxml2-utils) is not installed";
    // --nonet keeps xmllint from fetching anything, such as the schemaLocation, so this run checks
    // well-formedness only.
    const auto run = skyvane::test::runProgram({xmllint, "--noout", "--nonet", file.string()});
    EXPECT_EQ(run.exitCode, 0) << skyvane::test::described(run);
    if (const std::string schema = localSchema(); !schema.empty()) {
        // The second run adds validation against the local schema and reports the schema path on
        // failure.
        const auto valid = skyvane::test::runProgram({xmllint, "--noout", "--nonet", "--schema", schema, file.string()});
        EXPECT_EQ(valid.exitCode, 0) << schema << "\n" << skyvane::test::described(valid);
    }
}

TEST(GpxText, SmallTrackInSchemaOrder) {
    const Track track = trackOf({
        {{52.5, 13.4, 34.5, utcMs(2026, 12, 14, 18, 0, 1)},
         {-33.8688197, -151.2092955, NoEle, utcMs(2026, 12, 14, 18, 0, 2, 5)}},
        {{0, 0, -12.25, NoTime}},
    });
    // The output must show seven decimals for coordinates, elevation in short form, ".005" for 5
    // ms, and no <ele> or <time> for NaN or NoTime. Elements come in the order lat/lon, ele, time,
    // and all five XML special characters in the creator are escaped.
    EXPECT_EQ(gpxOf(track, "Sky & \"vane\" <1.0> 'x'"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<gpx version=\"1.1\" creator=\"Sky &amp; &quot;vane&quot; &lt;1.0&gt; &apos;x&apos;\""
              " xmlns=\"http://www.topografix.com/GPX/1/1\""
              " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
              " xsi:schemaLocation=\"http://www.topografix.com/GPX/1/1 http://www.topografix.com/GPX/1/1/gpx.xsd\">\n"
              "  <trk>\n"
              "    <trkseg>\n"
              "      <trkpt lat=\"52.5000000\" lon=\"13.4000000\"><ele>34.5</ele>"
              "<time>2026-12-14T18:00:01Z</time></trkpt>\n"
              "      <trkpt lat=\"-33.8688197\" lon=\"-151.2092955\"><time>2026-12-14T18:00:02.005Z</time></trkpt>\n"
              "    </trkseg>\n"
              "    <trkseg>\n"
              "      <trkpt lat=\"0.0000000\" lon=\"0.0000000\"><ele>-12.25</ele></trkpt>\n"
              "    </trkseg>\n"
              "  </trk>\n"
              "</gpx>\n");
}

// A track without segments still writes an empty trk element, and that file must pass xmllint.
TEST(GpxText, EmptyTrackIsATrackWithoutSegments) {
    const std::string gpx = gpxOf(Track());
    EXPECT_NE(gpx.find("<trk>\n  </trk>\n</gpx>\n"), std::string::npos) << gpx;
    TempFolder folder("skyvane-gpx");
    const fs::path file = folder.write("empty.gpx", gpx);
    expectWellFormed(file);
}

TEST(GpxText, NumbersAndTimes) {
    struct Case {
        const char* legend;
        TrackPoint point;
        const char* element;  // empty: the point is left out
    } cases[] = {
        {"coordinates to 1e-7 degree", {48.1173, -11.5166667, NoEle, NoTime},
         "<trkpt lat=\"48.1173000\" lon=\"-11.5166667\">"},
        {"the eighth decimal rounds", {10.12345678, -10.12345674, NoEle, NoTime},
         "<trkpt lat=\"10.1234568\" lon=\"-10.1234567\">"},
        {"the poles and the date line", {-90, -180, NoEle, NoTime}, "<trkpt lat=\"-90.0000000\" lon=\"-180.0000000\">"},
        {"180 east is 180 west", {90, 180, NoEle, NoTime}, "<trkpt lat=\"90.0000000\" lon=\"-180.0000000\">"},
        {"rounding up to 180 east too", {0, 179.99999999, NoEle, NoTime},
         "<trkpt lat=\"0.0000000\" lon=\"-180.0000000\">"},
        {"a latitude beyond the pole is left out", {90.5, 0, NoEle, NoTime}, ""},
        {"a longitude beyond the date line is left out", {0, -180.1, NoEle, NoTime}, ""},
        {"no position is left out", {NoEle, 0, NoEle, NoTime}, ""},
        {"elevation in its shortest form", {0, 0, 545.4, NoTime}, "<ele>545.4</ele>"},
        {"whole metres", {0, 0, 100, NoTime}, "<ele>100</ele>"},
        {"no exponent for small values", {0, 0, 1e-7, NoTime}, "<ele>0.0000001</ele>"},
        {"no exponent for large values", {0, 0, -1e21, NoTime}, "<ele>-1000000000000000000000</ele>"},
        {"an infinite elevation is none", {0, 0, std::numeric_limits<double>::infinity(), NoTime},
         "<trkpt lat=\"0.0000000\" lon=\"0.0000000\"></trkpt>"},
        {"whole seconds without a fraction", {0, 0, NoEle, utcMs(1980, 1, 6, 0, 0, 0)},
         "<time>1980-01-06T00:00:00Z</time>"},
        {"milliseconds with three digits", {0, 0, NoEle, utcMs(2000, 2, 29, 23, 59, 59, 50)},
         "<time>2000-02-29T23:59:59.050Z</time>"},
        {"a leap day at the turn of a century", {0, 0, NoEle, utcMs(2100, 3, 1, 12, 0, 0, 999)},
         "<time>2100-03-01T12:00:00.999Z</time>"},
        {"before 1970", {0, 0, NoEle, -1}, "<time>1969-12-31T23:59:59.999Z</time>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legend);
        const std::string gpx = gpxOf(trackOf({{c.point}}));
        // For dropped points the check is that no trkpt remains but the segment is still written.
        if (*c.element == '\0') {
            EXPECT_EQ(gpx.find("<trkpt"), std::string::npos) << gpx;
            EXPECT_NE(gpx.find("<trkseg>"), std::string::npos) << gpx;
        } else {
            EXPECT_NE(gpx.find(c.element), std::string::npos) << gpx;
        }
    }
}

// A locale that writes 1.234,5: numbers in the file must not follow it.
struct CommaDecimals : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // With grouping in threes, 1234.5 would come out as "1.234,5" if the writer followed the
    // stream or global locale.
    std::string do_grouping() const override { return "\3"; }
};

TEST(GpxText, NumbersIgnoreTheLocale) {
    // 1013.25 / 100 is computed rather than written literally, giving a double that needs many
    // digits to print.
    const Track track = trackOf({{{52.5, 1013.25 / 100, 1234.5, utcMs(2026, 1, 2, 3, 4, 5, 600)}}});
    const std::string plain = gpxOf(track);
    // The locale takes ownership of the facet created with new.
    const std::locale comma(std::locale::classic(), new CommaDecimals);
    // Both the global locale and the stream's locale are changed, so neither one may leak into the
    // output.
    const std::locale previous = std::locale::global(comma);
    std::ostringstream out;
    out.imbue(comma);
    writeGpx(out, track, "Skyvane test");
    // The previous global locale is restored right after writing, so later tests run under it.
    std::locale::global(previous);
    EXPECT_EQ(out.str(), plain);
    // This makes sure the plain text really contains a decimal point, so the comparison above
    // means something.
    EXPECT_NE(plain.find("<ele>1234.5</ele>"), std::string::npos) << plain;
}

// Valid multi-byte UTF-8 must pass through unchanged. Tab, LF and CR become character references
// so that attribute normalization cannot turn them into spaces. Each byte of a control character
// or a bad sequence gets its own replacement: the cut two-byte sequence gives two, the three-byte
// surrogate gives three.
TEST(GpxText, CreatorIsEscapedToWellFormedXml) {
    struct Case {
        const char* legend;
        std::string creator;
        std::string attribute;
    } cases[] = {
        {"letters beyond ASCII kept", "Skyvane H\xC3\xB6he \xE2\x82\xAC \xF0\x9F\x9B\xB0", "Skyvane H\xC3\xB6he \xE2\x82\xAC \xF0\x9F\x9B\xB0"},
        {"white space kept as references", "a\tb\nc\rd", "a&#9;b&#10;c&#13;d"},
        {"control characters replaced", std::string("a\x01" "b\x1F" "c", 5), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD" "c"},
        {"a NUL replaced", std::string("a\0b", 3), "a\xEF\xBF\xBD" "b"},
        {"Windows-1252 bytes replaced", "H\xF6he", "H\xEF\xBF\xBDhe"},
        {"a cut sequence replaced", "ab\xE2\x82", "ab\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"an overlong form replaced", "\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"a surrogate replaced", "\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    TempFolder folder("skyvane-gpx");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legend);
        // The time of 4000 ms gives the point a <time> element, so the whole element set is
        // written around the creator.
        const std::string gpx = gpxOf(trackOf({{{1, 2, 3, 4000}}}), c.creator);
        EXPECT_EQ(between(gpx, "creator=\"", "\""), c.attribute);
        // The same file name is overwritten for each case, and every variant must pass xmllint.
        expectWellFormed(folder.write("creator.gpx", gpx));
    }
}

// Mixes extreme coordinates, a longitude that rounds onto the date line, a tiny negative
// elevation, and times far apart in both directions, all checked by xmllint and the schema when
// present.
TEST(GpxText, TrackOfEveryShapeIsWellFormed) {
    const Track track = trackOf({
        {{52.5, 13.4, 34.5, utcMs(2026, 12, 14, 18, 0, 1)}, {-90, -180, NoEle, utcMs(1980, 1, 1, 0, 0, 0, 1)}},
        {{90, 179.99999999, -1e-7, NoTime}, {0, 0, 8848.86, utcMs(2079, 12, 31, 23, 59, 60)}},
    });
    TempFolder folder("skyvane-gpx");
    expectWellFormed(folder.write("shapes.gpx", gpxOf(track)));
}

// ---- The file ----

std::set<std::string> namesIn(const fs::path& folder) {
    // Lists only the direct entries of the folder, without recursing.
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

mode_t currentUmask() {
    // The umask can only be read by setting it, so a value is set and the old mask is put back at
    // once.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

// The missing folders share/skyvane/tracks must be created. The new file gets 0666 minus the
// umask, for example 0644 under 022.
TEST(GpxFile, CreatesTheFoldersAndReplacesAnEarlierFile) {
    TempFolder folder("skyvane-gpx");
    const fs::path file = folder.path() / "share/skyvane/tracks/drive.gpx";
    const Track first = trackOf({{{1, 2, 3, 4000}}});
    const Track second = trackOf({{{5, 6, NoEle, NoTime}, {7, 8, NoEle, NoTime}}});
    std::string error;

    ASSERT_TRUE(writeGpxFile(file, first, "Skyvane test", error)) << error;
    EXPECT_EQ(readFile(file), gpxOf(first));
    // The mode is compared after the first write, when the file is new.
    EXPECT_EQ(fs::status(file).permissions(), static_cast<fs::perms>(0666 & ~currentUmask()));

    ASSERT_TRUE(writeGpxFile(file, second, "Skyvane test", error)) << error;
    EXPECT_EQ(readFile(file), gpxOf(second));
    // After the replacement the folder holds only drive.gpx, so no temporary file may remain.
    EXPECT_EQ(namesIn(file.parent_path()), std::set<std::string>{"drive.gpx"});
}

// Each case must fail with an error naming the parent folder and the reason. The earlier contents
// must stay intact, and the watched folder must keep the same entries.
TEST(GpxFile, AFailedWriteLeavesTheEarlierFileAndNoTemporaryOne) {
    TempFolder folder("skyvane-gpx");
    const std::string earlier = "earlier contents";
    struct Case {
        const char* legend;
        fs::path target;
        fs::path intact;   // a file that must keep `earlier`
        fs::path watched;  // a folder in which no file may come or go
        const char* reason;
        bool needsNonRoot;
    };
    const fs::path locked = folder.path() / "locked";
    const fs::path plain = folder.path() / "plain";
    const fs::path taken = folder.path() / "taken";
    // The earlier file is written into `locked` before its write permission is removed below.
    folder.write("locked/track.gpx", earlier);
    folder.write("plain", earlier);
    // A folder named track.gpx, with a file inside it, takes the place where the output file
    // should go.
    fs::create_directories(taken / "track.gpx");
    folder.write("taken/track.gpx/inside", earlier);
    // Owner read and exec without write: the folder can be listed and entered, but no file can be
    // created or renamed in it.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    // For the target taken / "", the path ends in a separator, so it has no file name and its
    // parent path is `taken` itself.
    const Case cases[] = {
        {"a read-only folder", locked / "track.gpx", locked / "track.gpx", locked, "Permission denied", true},
        {"a parent that is a file", plain / "track.gpx", plain, folder.path(), "Not a directory", false},
        {"a folder in the file's place", taken / "track.gpx", taken / "track.gpx/inside", taken, "directory", false},
        {"no file name", taken / "", taken / "track.gpx/inside", taken, "no file name", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legend);
        // Root ignores permission bits, so the read-only case cannot fail for root; it is reported
        // in gtest's style and skipped.
        if (c.needsNonRoot && ::geteuid() == 0) {
            std::cout << "[ skipped  ] " << c.legend << ": root may write into read-only folders\n";
            continue;
        }
        const auto before = namesIn(c.watched);
        std::string error;
        EXPECT_FALSE(writeGpxFile(c.target, trackOf({{{1, 2, 3, 4000}}}), "Skyvane test", error));
        // The message must name the parent folder, not only the file.
        EXPECT_NE(error.find(c.target.parent_path().string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(readFile(c.intact), earlier);
        // Comparing the entries before and after shows that no temporary file was left behind.
        EXPECT_EQ(namesIn(c.watched), before);
    }
}

// ---- The track of a replay ----

struct ReplayRun {
    // These are the replay's exit code, its output split into lines, its error text, and the GPX
    // text, which is empty when no file was written.
    int exitCode = 0;
    std::vector<std::string> lines;
    std::string err;
    std::string gpx;
};

// Runs the replay in this process with the German texts, writing the track to track.gpx in the
// given folder.
ReplayRun replayWithGpx(const fs::path& recording, const TempFolder& folder) {
    skyvane::ReplayOptions options;
    options.file = recording.string();
    options.languageFile = kGermanTexts.string();
    options.gpxFile = folder / "track.gpx";
    std::ostringstream out, err;
    ReplayRun run;
    run.exitCode = skyvane::runReplay(options, out, err);
    run.err = err.str();
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) run.lines.push_back(line);
    // A missing file reads as empty, which then yields no points.
    run.gpx = readFile(options.gpxFile).value_or("");
    return run;
}

// The string after "key":"..." (the fields read here hold no escapes).
std::string stringField(const std::string& line, const std::string& key) {
    // For example, a line holding "sentence":"$GPGGA,..." gives $GPGGA,... up to the next quote.
    return between(line, "\"" + key + "\":\"", "\"");
}

// Returns nullopt when the key is missing or no number follows, as with a null or a string.
// "Odometer":12.5 gives 12.5.
std::optional<double> numberField(const std::string& line, const std::string& key) {
    const std::string head = "\"" + key + "\":";
    const std::size_t at = line.find(head);
    if (at == std::string::npos) return std::nullopt;
    const char* start = line.c_str() + at + head.size();
    char* end = nullptr;
    const double value = std::strtod(start, &end);
    return end == start ? std::nullopt : std::optional<double>(value);
}

// Signed degrees of a line's position text and hemisphere.
double degreesOf(const std::string& line, const char* text, const char* hemisphere, int degreeDigits) {
    // The degree digits are 2 for latitude and 3 for longitude; an S or W hemisphere makes the
    // value negative.
    const double value = skyvane::testing::degreesOf(stringField(line, text), degreeDigits);
    const std::string side = stringField(line, hemisphere);
    return side == "S" || side == "W" ? -value : value;
}

// "2026-12-14T18:00:01Z" of an RMC date and a sentence time, ".sss" when there is a fraction.
std::string isoTimeOf(const std::string& ddmmyy, const std::string& hhmmss) {
    // Years 80 and above fall in the 1900s, the rest in the 2000s: "230394" gives 1994 and
    // "141226" gives 2026.
    const int yy = std::stoi(ddmmyy.substr(4, 2));
    const std::int64_t ms =
        utcMs(yy >= 80 ? 1900 + yy : 2000 + yy, std::stoi(ddmmyy.substr(2, 2)), std::stoi(ddmmyy.substr(0, 2)),
              std::stoi(hhmmss.substr(0, 2)), std::stoi(hhmmss.substr(2, 2)), std::stoi(hhmmss.substr(4, 2)),
              hhmmss.size() > 7 ? static_cast<int>(std::lround(std::stod("0" + hhmmss.substr(6)) * 1000)) : 0);
    // Milliseconds are turned back into calendar fields in UTC, so the result matches the writer's
    // whole-second form.
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm tm{};
    ::gmtime_r(&seconds, &tm);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &tm);
    std::string iso = text;
    // A fraction appears only when the milliseconds are not zero, as in the writer's output.
    if (ms % 1000 != 0) {
        char fraction[8];
        // Always three digits: 50 ms gives ".050".
        std::snprintf(fraction, sizeof fraction, ".%03d", static_cast<int>(ms % 1000));
        iso += fraction;
    }
    return iso + "Z";
}

// ele stays empty when the line gives no altitude unit. The sentence is kept only to name the
// point in failure traces.
struct ExpectedPoint {
    double lat, lon;
    std::optional<double> ele;
    std::string time;  // empty: none
    std::string sentence;
};

// No checksum, or one that matches the bytes between "$" and "*" (the line's text keeps one
// digit of it when the sentence ended with a bare LF).
bool checksumHolds(const std::string& sentence) {
    // A sentence without '*' counts as holding.
    const std::size_t star = sentence.find('*');
    if (star == std::string::npos) return true;
    // The checksum covers the bytes after "$" and before "*"; a star at the very start leaves an
    // empty body.
    const std::string_view body = star == 0 ? std::string_view() : std::string_view(sentence).substr(1, star - 1);
    const std::string hex = skyvane::checksumDigits(skyvane::nmeaChecksum(body));
    const std::string digits = sentence.substr(star + 1);
    // Compares only as many digits as the text kept, either one or two. For example, "*4" agrees
    // with a computed "47", while a bare "*" fails.
    return !digits.empty() && digits.size() <= 2 && hex.compare(0, digits.size(), digits) == 0;
}

// What the track must hold, read from the replay's lines alone: a point for each line at which
// the odometer went up, at that line's position, at the time of the latest GGA or RMC on the
// date of the latest RMC that the decoder took (intact, with a whole date).
std::vector<ExpectedPoint> movedFixes(const std::vector<std::string>& lines) {
    // The date and time carry over between lines, so a point takes the latest values seen. The
    // odometer starts at zero.
    std::vector<ExpectedPoint> expected;
    std::string date, time;
    double odometer = 0;
    for (const std::string& line : lines) {
        const std::string sentence = stringField(line, "sentence");
        const auto f = skyvane::testing::fieldsOf(sentence);
        // f[0] includes the '$', so "$GPGGA" is six characters long and substr(3) gives "GGA".
        // Sentences whose checksum does not hold change neither the time nor the date.
        if (checksumHolds(sentence) && f[0].size() == 6 && f.size() > 1) {
            const std::string type = f[0].substr(3);
            if (type == "GGA" || type == "RMC") time = f[1];
            // Only six-digit dates count; an empty or shorter field keeps the earlier date.
            if (type == "RMC" && f.size() > 9 && f[9].size() == 6 &&
                f[9].find_first_not_of("0123456789") == std::string::npos)
                date = f[9];
        }
        // Lines without an Odometer keep the previous reading, so they never count as movement.
        const double now = numberField(line, "Odometer").value_or(odometer);
        // Only a strict rise adds a point; an unchanged odometer adds none.
        if (now > odometer) {
            ExpectedPoint p{degreesOf(line, "LatText", "LatHemisphere", 2), degreesOf(line, "LonText", "LonHemisphere", 3),
                            std::nullopt, date.empty() || time.size() < 6 ? "" : isoTimeOf(date, time), sentence};
            if (!stringField(line, "AltitudeUnit").empty()) p.ele = numberField(line, "Altitude");
            expected.push_back(p);
        }
        odometer = now;
    }
    return expected;
}

// The counts must match before points are compared one by one. Coordinates may differ by up to
// 1e-6 degree, since they are written with seven decimals. Times must match exactly, and elevation
// is checked for presence first and then within 1e-9.
void expectTrackOfMovedFixes(const ReplayRun& run, std::size_t atLeast) {
    const auto expected = movedFixes(run.lines);
    const auto points = pointsOf(run.gpx);
    // The lower bound makes sure a recording really produced the movement it is known to hold, so
    // an empty track cannot pass by matching an empty expectation.
    ASSERT_GE(expected.size(), atLeast);
    ASSERT_EQ(points.size(), expected.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        SCOPED_TRACE("point " + std::to_string(i) + " after " + expected[i].sentence);
        EXPECT_NEAR(std::stod(points[i].lat), expected[i].lat, 1e-6) << points[i].lat;
        EXPECT_NEAR(std::stod(points[i].lon), expected[i].lon, 1e-6) << points[i].lon;
        EXPECT_EQ(points[i].time.value_or(""), expected[i].time);
        // An ASSERT stops this point's checks, so a missing <ele> is never dereferenced below.
        ASSERT_EQ(points[i].ele.has_value(), expected[i].ele.has_value());
        if (expected[i].ele) {
            EXPECT_NEAR(std::stod(*points[i].ele), *expected[i].ele, 1e-9);
        }
    }
}

TEST(GpxOfReplay, OnePointPerMovedFixOfEachRecording) {
    // Unlike the splitter tests, these recordings are required, so a missing folder fails the test
    // instead of skipping it.
    ASSERT_TRUE(fs::is_directory(kRecordings)) << kRecordings;
    struct Case {
        fs::path recording;
        std::size_t atLeast;  // moved fixes the recording is known to hold
    } cases[] = {
        {kRecordings / "haicom-305N.nmea", 60},  // southern and eastern hemisphere
        {kRecordings / "ublox-lea-4h.nmea", 3},  // western hemisphere
        {kRecordings / "bt451.nmea", 5},         // two fixes a second; sessions with the time jumping back
        {kRecordings / "mt3339.nmea", 0},        // fixes, none of them moving
        {fs::path(SKYVANE_SOURCE_DIR) / "tools/replay/samples/drive.nmea", 75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recording.filename().string());
        TempFolder folder("skyvane-gpx");
        // Each recording gets its own temporary folder, so one run's track.gpx cannot satisfy the
        // next.
        const ReplayRun run = replayWithGpx(c.recording, folder);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        expectTrackOfMovedFixes(run, c.atLeast);
        expectWellFormed(folder / "track.gpx");
    }
}

// A drive of GGA and RMC pairs a second apart, moving north by about 11 m a second, with
// `gapBytes` of line noise (no sentence in it) after the first `before` seconds.
std::string driveWithGap(int before, int after, std::size_t gapBytes) {
    using skyvane::testing::summed;
    // At i == before, the gap is inserted once, and the clock jumps 20 s past it. With before =
    // 10, the first point after the gap is at 120030.00. The latitude grows by 0.0060 minutes a
    // second, about 11 m.
    std::string bytes;
    for (int i = 0; i < before + after; ++i) {
        if (i == before) bytes += std::string(gapBytes, 'x') + "\r\n";
        const int second = i < before ? i : i + 20;  // the receiver's clock runs on in the gap
        char time[32], lat[32];  // room for any int, so that the compiler sees no truncation
        std::snprintf(time, sizeof time, "1200%02d.00", second);
        std::snprintf(lat, sizeof lat, "4807.%04d", 100 + 60 * i);
        bytes += summed(std::string("GPGGA,") + time + "," + lat + ",N,01131.0000,E,1,08,0.9,545.4,M,46.9,M,,");
        bytes += summed(std::string("GPRMC,") + time + ",A," + lat + ",N,01131.0000,E,022.4,000.0,141226,,");
    }
    // A closing GGA with empty fields follows the last pair.
    return bytes + summed("GPGGA,,,,,,0,00,,,,,,,");
}

TEST(GpxOfReplay, ASilenceOfMoreThanFiveSecondsBreaksTheSegment) {
    struct Case {
        const char* legend;
        // 1500 bytes take about 3.1 s and 2800 about 5.8 s, on either side of the five-second
        // limit the test's name gives.
        std::size_t gapBytes;  // 480 bytes a second at 4800 baud
        std::size_t segments;
    } cases[] = {
        {"three seconds of noise", 1500, 1},
        {"six seconds of noise", 2800, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legend);
        TempFolder folder("skyvane-gpx");
        // Ten seconds before and ten after give twenty pairs, of which at least twelve must have
        // moved the odometer.
        const ReplayRun run = replayWithGpx(folder.write("gap.nmea", driveWithGap(10, 10, c.gapBytes)), folder);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        expectTrackOfMovedFixes(run, 12);
        const auto segments = segmentsOf(run.gpx);
        ASSERT_EQ(segments.size(), c.segments) << run.gpx;
        if (c.segments == 2) {
            // The first segment ends before the gap, the second starts after it.
            ASSERT_FALSE(segments[0].empty());
            ASSERT_FALSE(segments[1].empty());
            // The fixed-width ISO text compares correctly as strings. The last second before the
            // gap is 12:00:09, and the first after it is 12:00:30.
            EXPECT_LT(segments[0].back().time.value_or(""), "2026-12-14T12:00:10Z");
            EXPECT_GE(segments[1].front().time.value_or(""), "2026-12-14T12:00:30Z");
        }
    }
}

// The built tool and the in-process replay must print the same lines and write the same track. The
// tool must also create the missing folders new/folder.
TEST(GpxOfReplay, ToolWritesTheTrackAndStillPrintsTheLines) {
    ASSERT_TRUE(fs::exists(kReplayBinary)) << kReplayBinary;
    TempFolder folder("skyvane-gpx");
    const fs::path recording = kRecordings / "haicom-305N.nmea";
    const fs::path out = folder.path() / "new/folder/track.gpx";
    const auto tool =
        skyvane::test::runProgram({kReplayBinary.string(), "--language", kGermanTexts.string(), "--gpx", out.string(),
                                   recording.string()});
    ASSERT_EQ(tool.exitCode, 0) << skyvane::test::described(tool);

    const ReplayRun inProcess = replayWithGpx(recording, folder);
    std::ostringstream lines;
    for (const std::string& line : inProcess.lines) lines << line << "\n";
    // The tool's output must equal the in-process lines rejoined with LF.
    EXPECT_EQ(tool.out, lines.str());
    const std::string gpx = readFile(out).value_or("");
    EXPECT_EQ(between(gpx, "creator=\"", "\"").rfind("Skyvane ", 0), 0u) << gpx.substr(0, 300);
    // The tracks are compared from "<trk>" onward, because the headers differ in creator: the
    // tool's creator only has to start with "Skyvane ".
    EXPECT_EQ(gpx.substr(gpx.find("<trk>")), inProcess.gpx.substr(inProcess.gpx.find("<trk>")));
    EXPECT_FALSE(pointsOf(gpx).empty());
    expectWellFormed(out);
}

TEST(GpxOfReplay, ToolFailsWhenTheTrackCannotBeWritten) {
    ASSERT_TRUE(fs::exists(kReplayBinary)) << kReplayBinary;
    TempFolder folder("skyvane-gpx");
    const std::string recording = (kRecordings / "haicom-305N.nmea").string();
    // folder.write returns the path of the file "plain", so the target needs a folder where a file
    // already stands.
    const std::string blocked = folder.write("plain", "a file, not a folder") + "/track.gpx";
    struct Case {
        const char* legend;
        std::vector<std::string> arguments;
        const char* says;
    } cases[] = {
        {"a folder that cannot be made", {"--gpx", blocked, recording}, "Not a directory"},
        {"no file after --gpx", {recording, "--gpx"}, "usage:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legend);
        std::vector<std::string> argv{kReplayBinary.string()};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        const auto tool = skyvane::test::runProgram(argv);
        // Both an unwritable track and a missing argument must end with exit code 2.
        EXPECT_EQ(tool.exitCode, 2) << skyvane::test::described(tool);
        EXPECT_NE(tool.err.find(c.says), std::string::npos) << tool.err;
    }
    // Neither failure may leave a GPX or temporary file in the folder, so only "plain" remains.
    EXPECT_EQ(namesIn(folder.path()), std::set<std::string>{"plain"});
}

}  // namespace
