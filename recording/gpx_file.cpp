#include "recording/gpx_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <ostream>
#include <system_error>

namespace skyvane {

namespace {

constexpr std::int64_t MsPerDay = 24LL * 3600 * 1000;

// A day's track is about 100 bytes a point; reserving that keeps the build to one allocation.
constexpr std::size_t BytesPerPoint = 112;

void appendFixed(std::string& out, double value, int decimals) {
    char buf[32];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    if (ec == std::errc()) out.append(buf, end);
}

// Digits without a sign, padded with zeros to at least width.
void appendPadded(std::string& out, std::int64_t value, int width) {
    char buf[24];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    for (auto n = end - buf; n < width; ++n) out += '0';
    out.append(buf, end);
}

// The civil date of a day number counted from 1970-01-01 (proleptic Gregorian).
void civilFromDays(std::int64_t days, std::int64_t& year, int& month, int& day) {
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto dayOfEra = static_cast<int>(days - era * 146097);
    const int yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int monthIndex = (5 * dayOfYear + 2) / 153;
    day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
    month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
}

// xsd:dateTime in UTC: "2026-12-14T18:00:01Z", with ".sss" only when there are milliseconds.
void appendTime(std::string& out, std::int64_t utcMs) {
    const std::int64_t days = (utcMs >= 0 ? utcMs : utcMs - MsPerDay + 1) / MsPerDay;
    const std::int64_t msOfDay = utcMs - days * MsPerDay;
    std::int64_t year = 0;
    int month = 0, day = 0;
    civilFromDays(days, year, month, day);
    if (year < 0) out += '-';
    appendPadded(out, year < 0 ? -year : year, 4);
    out += '-';
    appendPadded(out, month, 2);
    out += '-';
    appendPadded(out, day, 2);
    out += 'T';
    appendPadded(out, msOfDay / 3600000, 2);
    out += ':';
    appendPadded(out, msOfDay / 60000 % 60, 2);
    out += ':';
    appendPadded(out, msOfDay / 1000 % 60, 2);
    if (msOfDay % 1000 != 0) {
        out += '.';
        appendPadded(out, msOfDay % 1000, 3);
    }
    out += 'Z';
}

// An xsd:decimal never has an exponent; a value too wide to write is left out.
bool appendElevation(std::string& out, double metres) {
    if (!std::isfinite(metres)) return false;
    char buf[400];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, metres, std::chars_format::fixed);
    if (ec != std::errc()) return false;
    out += "<ele>";
    out.append(buf, end);
    out += "</ele>";
    return true;
}

// Length of the valid UTF-8 sequence at text[i], 0 when none starts there.
std::size_t utf8Length(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = byte(i);
    if (c < 0x80) return 1;
    std::size_t n = 0;
    unsigned min = 0;
    unsigned code = 0;
    if ((c & 0xE0) == 0xC0) n = 2, min = 0x80, code = c & 0x1Fu;
    else if ((c & 0xF0) == 0xE0) n = 3, min = 0x800, code = c & 0x0Fu;
    else if ((c & 0xF8) == 0xF0) n = 4, min = 0x10000, code = c & 0x07u;
    else return 0;
    if (i + n > text.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(i + k) & 0x3Fu);
    }
    // Overlong forms, surrogates, beyond Unicode, and U+FFFE/U+FFFF are not XML characters.
    if (code < min || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF || code == 0xFFFE || code == 0xFFFF)
        return 0;
    return n;
}

// Text for an attribute in double quotes: markup escaped, white space kept as references (an
// XML reader would fold it to spaces), and what XML 1.0 cannot carry replaced by U+FFFD.
void appendAttribute(std::string& out, std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            case '\t': out += "&#9;"; break;
            case '\n': out += "&#10;"; break;
            case '\r': out += "&#13;"; break;
            default: {
                const std::size_t n = utf8Length(text, i);
                if (n == 0 || static_cast<unsigned char>(c) < 0x20) {
                    out += "\xEF\xBF\xBD";
                    ++i;
                } else {
                    out.append(text.substr(i, n));
                    i += n;
                }
                continue;
            }
        }
        ++i;
    }
}

// The schema's latitude is -90..90 and its longitude -180 up to, not including, 180.
bool appendCoordinates(std::string& out, double lat, double lon) {
    if (!(lat >= -90 && lat <= 90) || !(lon >= -180 && lon <= 180)) return false;
    // Rounded to 7 decimals, 179.99999995 and above is written 180, which is -180.
    if (lon >= 179.99999995) lon -= 360;
    out += "<trkpt lat=\"";
    appendFixed(out, lat, 7);
    out += "\" lon=\"";
    appendFixed(out, lon, 7);
    out += "\">";
    return true;
}

std::string gpxText(const Track& track, std::string_view creator) {
    std::string out;
    out.reserve(512 + creator.size() * 6 + track.size() * BytesPerPoint);
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.1\" creator=\"";
    appendAttribute(out, creator);
    out +=
        "\" xmlns=\"http://www.topografix.com/GPX/1/1\""
        " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
        " xsi:schemaLocation=\"http://www.topografix.com/GPX/1/1 http://www.topografix.com/GPX/1/1/gpx.xsd\">\n"
        "  <trk>\n";
    const auto& points = track.points();
    const auto& starts = track.segmentStarts();
    for (std::size_t s = 0; s < starts.size(); ++s) {
        const std::size_t end = s + 1 < starts.size() ? starts[s + 1] : points.size();
        out += "    <trkseg>\n";
        for (std::size_t i = starts[s]; i < end; ++i) {
            const TrackPoint& p = points[i];
            // A point no schema-valid file can hold (a garbled position) is left out.
            out += "      ";
            const std::size_t lineStart = out.size() - 6;
            if (!appendCoordinates(out, p.lat, p.lon)) {
                out.resize(lineStart);
                continue;
            }
            if (p.hasElevation()) appendElevation(out, p.ele);
            if (p.hasTime()) {
                out += "<time>";
                appendTime(out, p.utcMs);
                out += "</time>";
            }
            out += "</trkpt>\n";
        }
        out += "    </trkseg>\n";
    }
    out += "  </trk>\n</gpx>\n";
    return out;
}

std::string reasonOf(int error) { return std::error_code(error, std::generic_category()).message(); }

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// A hidden name next to the target that no other writer in this or another process uses.
std::filesystem::path temporaryNameFor(const std::filesystem::path& path) {
    static std::atomic<unsigned> counter{0};
    std::string name = ".";
    name += path.filename().string();
    name += '.';
    name += std::to_string(::getpid());
    name += '-';
    name += std::to_string(counter.fetch_add(1));
    name += ".part";
    return path.parent_path() / name;
}

}  // namespace

void writeGpx(std::ostream& out, const Track& track, std::string_view creator) {
    const std::string text = gpxText(track, creator);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

bool writeGpxFile(const std::filesystem::path& path, const Track& track, std::string_view creator,
                  std::string& error) {
    namespace fs = std::filesystem;
    if (!path.has_filename()) {
        error = "cannot write " + path.string() + ": no file name";
        return false;
    }
    const fs::path folder = path.parent_path();
    if (!folder.empty()) {
        std::error_code ec;
        fs::create_directories(folder, ec);
        if (ec) {
            error = "cannot create the folder " + folder.string() + ": " + ec.message();
            return false;
        }
    }
    const std::string text = gpxText(track, creator);

    fs::path temporary;
    int fd = -1;
    // O_EXCL: a leftover of another writer is never truncated; 0666 lets the umask decide.
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temporary = temporaryNameFor(path);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        error = "cannot write " + path.string() + ": " + reasonOf(errno);
        return false;
    }
    // On disk before the rename, so that a crash leaves the old file or the new one, not an
    // empty one.
    bool written = writeAll(fd, text) && ::fsync(fd) == 0;
    int failure = written ? 0 : errno;
    if (::close(fd) != 0 && written) {
        written = false;
        failure = errno;
    }
    if (written && ::rename(temporary.c_str(), path.c_str()) != 0) {
        written = false;
        failure = errno;
    }
    if (!written) {
        ::unlink(temporary.c_str());
        error = "cannot write " + path.string() + ": " + reasonOf(failure);
        return false;
    }
    return true;
}

}  // namespace skyvane
