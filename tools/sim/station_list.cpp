/*
 * Parses the station list text into FmStation records and keeps a built-in list in the same
 * format. parseStationList takes the text a line at a time and skips blank and comment lines. For
 * the others, stationOf splits the line with fieldsOf and checks each field, and parseStationList
 * then refuses a frequency listed twice. The first bad line ends the parse with its number and
 * reason. builtInStations parses the embedded list on first use, and channelMhz turns a channel
 * back into the MHz text used in reports.
 */
#include "tools/sim/station_list.h"

#include <cstdlib>
#include <set>

namespace skyvane::sim {

namespace {

constexpr std::size_t NameLength = 8;
constexpr std::size_t MaxRadiotext = 64;
// Five fields cut at "|" plus the radiotext, which may itself hold "|".
constexpr int Fields = 6;

// Fictional stations. The TMC station on 90.2 MHz comes early in a scan of the band.
constexpr std::string_view BuiltIn =
    "# MHz | PI   | PTY | TMC | NAME     | RADIOTEXT\n"
    "88.4  | D3C1 | 10  | -   | WELLE 88 | Welle 88 - more music, less talk\n"
    "90.2  | D312 | 3   | 1   | INFOLAND | Traffic news every 15 minutes\n"
    "93.7  | D3E5 | 14  | -   | KLASSIK  | Now playing: Symphony No. 5\n"
    "96.1  | D3A4 | 1   | 0   | ZEITFUNK | News on the hour\n"
    "101.3 | D3B2 | 10  | 1   | SKYVANE  | Skyvane FM - traffic and travel\n"
    "104.6 | D3F7 | 11  | -   | ROCK 104 | Rock around the clock\n";

std::string_view trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    // A blank string gives an empty view; without this check the substring below would be taken
    // from npos.
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

bool allDigits(std::string_view s) { return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos; }

// A whole number from..to, written in at most three digits.
std::optional<int> smallNumber(std::string_view s, int from, int to) {
    // At most three digits keeps atoi well inside int; "007" passes as 7.
    if (!allDigits(s) || s.size() > 3) return std::nullopt;
    const int value = std::atoi(std::string(s).c_str());
    if (value < from || value > to) return std::nullopt;
    return value;
}

// "87.5" or "100": tenths of a MHz on the band's raster.
std::optional<int> channelOf(std::string_view mhz) {
    const auto point = mhz.find('.');
    const std::string_view whole = mhz.substr(0, point);
    // Without a point the value is whole MHz, so "100" reads as 100.0; "100." leaves an empty
    // tenth and fails, as does "87.55".
    const std::string_view tenth = point == std::string_view::npos ? "0" : mhz.substr(point + 1);
    if (!allDigits(whole) || whole.size() > 3 || tenth.size() != 1 || !allDigits(tenth)) return std::nullopt;
    const int tenths = std::atoi(std::string(whole).c_str()) * 10 + (tenth[0] - '0');
    // A channel counts tenths above 87.5 MHz: "101.3" is 1013 tenths, channel 138; below 875 or
    // above 1080 tenths is refused.
    if (tenths < 875 || tenths > 875 + LastFmChannel) return std::nullopt;
    return tenths - 875;
}

std::optional<std::uint16_t> piOf(std::string_view hex) {
    if (hex.size() != 4 || hex.find_first_not_of("0123456789ABCDEFabcdef") != std::string_view::npos)
        return std::nullopt;
    // Four hexadecimal digits fit in 16 bits, so the cast loses nothing.
    const auto value = static_cast<std::uint16_t>(std::strtoul(std::string(hex).c_str(), nullptr, 16));
    if (value == 0) return std::nullopt;
    return value;
}

bool printable(std::string_view s) {
    for (const char c : s)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    return true;
}

// The fields of a line: five cut at "|", the rest is the radiotext.
std::vector<std::string_view> fieldsOf(std::string_view line) {
    std::vector<std::string_view> fields;
    // Cutting stops after five bars, so the rest of the line, bars and all, becomes the sixth
    // field; a line with fewer bars yields fewer than six fields.
    while (static_cast<int>(fields.size()) < Fields - 1) {
        const auto bar = line.find('|');
        if (bar == std::string_view::npos) break;
        fields.push_back(trimmed(line.substr(0, bar)));
        line.remove_prefix(bar + 1);
    }
    fields.push_back(trimmed(line));
    return fields;
}

std::optional<FmStation> stationOf(std::string_view line, std::string* why) {
    // why must not be null: the lambda writes through it without a check.
    const auto fail = [&](std::string problem) -> std::optional<FmStation> {
        *why = std::move(problem);
        return std::nullopt;
    };
    const auto fields = fieldsOf(line);
    if (static_cast<int>(fields.size()) != Fields)
        return fail("needs six fields separated by \"|\": MHz | PI | PTY | TMC | NAME | RADIOTEXT");

    FmStation station;
    const auto channel = channelOf(fields[0]);
    if (!channel) return fail("the frequency must be 87.5 to 108.0 MHz in steps of 0.1, not \"" + std::string(fields[0]) + "\"");
    station.channel = *channel;

    const auto pi = piOf(fields[1]);
    if (!pi) return fail("the PI must be four hexadecimal digits other than 0000, not \"" + std::string(fields[1]) + "\"");
    station.pi = *pi;

    const auto pty = smallNumber(fields[2], 0, 31);
    if (!pty) return fail("the PTY must be 0 to 31, not \"" + std::string(fields[2]) + "\"");
    station.pty = *pty;

    if (fields[3] != "-") {
        const auto table = smallNumber(fields[3], 0, 63);
        if (!table) return fail("TMC must be \"-\" or a location table number 0 to 63, not \"" + std::string(fields[3]) + "\"");
        station.tmcTable = *table;
    }

    if (fields[4].size() > NameLength || !printable(fields[4]))
        return fail("the name must be at most 8 printable characters, not \"" + std::string(fields[4]) + "\"");
    station.name = std::string(fields[4]);
    // Pads to exactly eight; the size check above means nothing is cut.
    station.name.resize(NameLength, ' ');

    if (fields[5].size() > MaxRadiotext || !printable(fields[5]))
        return fail("the radiotext must be at most 64 printable characters");
    station.radiotext = std::string(fields[5]);
    return station;
}

}  // namespace

std::optional<StationList> parseStationList(std::string_view text, std::string* why) {
    StationList stations;
    std::set<int> channels;
    // Every line is counted, blank and comment lines too, so the number in an error matches the
    // file.
    int number = 0;
    while (!text.empty()) {
        ++number;
        const auto end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        // A last line without '\n' takes the rest of the text.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        const std::string_view content = trimmed(line);
        if (content.empty() || content.front() == '#') continue;

        std::string problem;
        auto station = stationOf(content, &problem);
        // Duplicates are checked only after a line parses, so a bad line reports its own fault;
        // the second line with a frequency is the one reported.
        if (station && !channels.insert(station->channel).second) {
            problem = channelMhz(station->channel) + " MHz is listed twice";
            station.reset();
        }
        if (!station) {
            if (why) *why = "line " + std::to_string(number) + ": " + problem;
            return std::nullopt;
        }
        stations.push_back(std::move(*station));
    }
    return stations;
}

const StationList& builtInStations() {
    static const StationList stations = [] {
        std::string unused;
        // Parsed once, on the first call; a failing parse would give an empty list rather than an
        // error.
        return parseStationList(BuiltIn, &unused).value_or(StationList{});
    }();
    return stations;
}

std::string channelMhz(int channel) {
    const int tenths = 875 + channel;
    std::string text = std::to_string(tenths / 10);
    // Whole MHz have no point: channel 125 is 1000 tenths, "100"; channel 138 gives "101.3".
    if (tenths % 10 != 0) {
        text += '.';
        text += std::to_string(tenths % 10);
    }
    return text;
}

}  // namespace skyvane::sim
