/*
 * Builds the screen-reader names and descriptions by filling a language row's #1, #2 ...
 * placeholders with numbers formatted here, and falls back to a built-in English sentence when the
 * row is empty. whole rounds numbers to whole values, the course becomes one of eight direction
 * words, the sky sentence ranks heard satellites by signal, and the reception rating loses the
 * label's brackets.
 */
#include "instruments/descriptions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "base/values.h"
#include "i18n/text_helpers.h"
#include "instruments/sky_view.h"
#include "nmea/reception.h"

namespace skyvane {

namespace {

// What a file without the rows gets.
constexpr std::array<const char*, 6> DefaultNames{"Speedometer", "Compass",        "Sky view",
                                                  "Altitude and speed profile", "Signal quality", "Data log"};
constexpr std::array<const char*, 8> DefaultDirections{"north", "north-east", "east", "south-east",
                                                       "south", "south-west", "west", "north-west"};

// An empty row counts as missing and gets the English fallback.
std::string row(const LanguageTable& texts, TextRow which, const char* fallback) {
    const std::string& text = texts.text(which);
    return text.empty() ? std::string(fallback) : text;
}

std::string whole(double value) {
    // A value that is not finite reads "0"; the clamp keeps llround within long long, and halves
    // round away from zero, so 52.5 reads "53".
    if (!std::isfinite(value)) return "0";
    return PlainText(std::llround(std::clamp(value, -1e15, 1e15)));
}

// Proper names, the same in every language.
const char* systemName(Gnss system) {
    switch (system) {
        case Gnss::Gps: return "GPS";
        case Gnss::Glonass: return "GLONASS";
        case Gnss::Galileo: return "Galileo";
        case Gnss::BeiDou: return "BeiDou";
        case Gnss::Qzss: return "QZSS";
        case Gnss::NavIC: return "NavIC";
        case Gnss::Sbas: return "SBAS";
    }
    // Reached only for a value outside the named enumerators.
    return "?";
}

// "GPS 8, GLONASS 6, Galileo 5".
std::string countsBySystem(const std::vector<SkySatellite>& satellites) {
    std::string text;
    const auto counts = countBySystem(satellites);
    // The array index is taken as the Gnss value, and systems with none in view are left out.
    for (std::size_t i = 0; i < counts.size(); ++i)
        if (counts[i].inView > 0)
            text += (text.empty() ? "" : ", ") + std::string(systemName(static_cast<Gnss>(i))) + " " +
                    PlainText(counts[i].inView);
    return text;
}

}  // namespace

std::string accessibleName(const LanguageTable& texts, Described what) {
    const auto index = static_cast<std::size_t>(what);
    // The six enumerators index both the family row and DefaultNames in the same order.
    return row(texts, familyRow(TextRow::InstrumentNames, static_cast<int>(index)), DefaultNames[index]);
}

std::string describeSpeed(const LanguageTable& texts, double speed, double mean, double maximum) {
    const std::string unit = " " + row(texts, TextRow::SpeedUnit, "km/h");
    return FillPlaceholders(row(texts, TextRow::SpeedDescription, "Speed #1, mean #2, maximum #3"),
                            whole(speed) + unit, whole(mean) + unit, whole(maximum) + unit);
}

std::string describeCourse(const LanguageTable& texts, double courseDeg) {
    if (!std::isfinite(courseDeg)) courseDeg = 0;
    // fmod keeps the sign, so -113 gives -113 and then 247; 247 / 45 is about 5.49, which gives
    // point 5, south-west. 350 gives 7.78, rounded to 8, which % 8 turns back into north.
    double course = std::fmod(courseDeg, 360);
    if (course < 0) course += 360;
    const auto point = static_cast<std::size_t>(std::llround(course / 45)) % 8;
    // 359.6 rounds to 360, which % 360 reads as 0 degrees.
    long long degrees = std::llround(course) % 360;
    return FillPlaceholders(row(texts, TextRow::CourseDescription, "Course #1 degrees, #2"), PlainText(degrees),
                            row(texts, familyRow(TextRow::DirectionWords, static_cast<int>(point)),
                                DefaultDirections[point]));
}

std::string describeSky(const LanguageTable& texts, const std::vector<SkySatellite>& satellites, int inView,
                        const std::string& used) {
    const bool lettered = skyNeedsLetters(satellites);
    std::vector<const SkySatellite*> heard;
    for (const SkySatellite& s : satellites)
        if (s.Snr > 0) heard.push_back(&s);
    // stable_sort keeps the list order among equal signals, so a tie goes to the earlier
    // satellite; satellites with Snr 0 or less were already dropped.
    std::stable_sort(heard.begin(), heard.end(), [](const SkySatellite* a, const SkySatellite* b) { return a->Snr > b->Snr; });
    std::string strongest;
    for (std::size_t i = 0; i < heard.size() && i < 3; ++i)
        strongest += (i ? ", " : "") + satelliteLabel(*heard[i], lettered) + " (" + whole(heard[i]->Snr) + " dB)";

    const std::string count = PlainText(inView);
    // An empty used count reads "0", and no heard satellite reads "-", so no placeholder is left
    // empty.
    const std::string usedCount = used.empty() ? "0" : used;
    if (strongest.empty()) strongest = "-";
    if (!skyCountsBySystem(satellites))
        return FillPlaceholders(row(texts, TextRow::SkyDescription, "#1 satellites in view, #2 used, strongest #3"),
                                count, usedCount, strongest);

    // Three cases, in order: a row with the per-system #4, then the older plain sentence with the
    // counts appended after "; ", then the English sentence with #4.
    const std::string bySystem = countsBySystem(satellites);
    if (!texts.text(TextRow::SkyBySystemDescription).empty())
        return FillPlaceholders(texts.text(TextRow::SkyBySystemDescription), count, usedCount, strongest, bySystem);
    // A language file from before the systems were counted keeps its own sentence; the counts,
    // names and numbers only, follow it.
    if (!texts.text(TextRow::SkyDescription).empty())
        return FillPlaceholders(texts.text(TextRow::SkyDescription), count, usedCount, strongest) + "; " + bySystem;
    return FillPlaceholders("#1 satellites in view (#4), #2 used, strongest #3", count, usedCount, strongest, bySystem);
}

std::string describeAltitude(const LanguageTable& texts, double altitude, std::optional<int> minimum,
                             std::optional<int> maximum) {
    if (!minimum || !maximum)
        return FillPlaceholders(row(texts, TextRow::AltitudeDescription, "Altitude #1 m"), whole(altitude));
    return FillPlaceholders(row(texts, TextRow::AltitudeRangeDescription, "Altitude #1 m, minimum #2 m, maximum #3 m"),
                            whole(altitude), PlainText(*minimum), PlainText(*maximum));
}

std::string describeReception(const LanguageTable& texts, double hdop) {
    // The label's rating reads " (good)": the reader gets the word alone.
    std::string rating = receptionRatingText(texts, hdop);
    // The brackets go first and the surrounding spaces next; a rating of only spaces and brackets
    // becomes empty.
    std::erase_if(rating, [](char c) { return c == '(' || c == ')'; });
    const auto first = rating.find_first_not_of(' ');
    rating = first == std::string::npos ? "" : rating.substr(first, rating.find_last_not_of(' ') - first + 1);
    std::string value = SignedText(hdop);
    // Any leading spaces of the signed text are dropped, so " .9" becomes ".9" and then "0.9".
    value.erase(0, value.find_first_not_of(' '));
    // The label's ".9" reads better aloud as "0.9".
    if (!value.empty() && value[0] == '.') value.insert(0, "0");
    return FillPlaceholders(row(texts, TextRow::ReceptionDescription, "HDOP #1, #2"), value, rating);
}

}  // namespace skyvane
