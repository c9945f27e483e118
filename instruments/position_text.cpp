#include "instruments/position_text.h"

#include <charconv>
#include <cmath>

#include "nmea/great_circle.h"
#include "base/values.h"
#include "seams/control_names.h"

namespace skyvane {

namespace {

constexpr char kDegreeSign = '\xB0';

}  // namespace

std::string DegreeText(double degrees) {
    if (!std::isfinite(degrees)) degrees = 0;
    char buf[400];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, std::fabs(degrees), std::chars_format::fixed, 5);
    std::string digits = ec == std::errc() ? std::string(buf, end) : std::string("0.00000");
    const auto point = digits.find('.');
    if (point < 2) digits.insert(0, 2 - point, '0');
    digits[digits.find('.')] = decimalSeparator();
    // A value that rounds to zero shows no sign.
    const bool negative = degrees < 0 && digits.find_first_of("123456789") != std::string::npos;
    return (negative ? "-" : "") + digits + kDegreeSign;
}

void PositionDarstellen(WindowControls& window, const LanguageTable& texts, bool redrawRequested,
                        std::string_view latText, std::string_view lonText,
                        std::string_view latHemisphere, std::string_view lonHemisphere) {
    if (latText.empty()) {
        // No position, so no hemisphere either (an empty letter is neither South nor East). A
        // redraw shows a place holder, so a restyled label shows how wide the position will be.
        const std::string placeHolder = redrawRequested ? std::string("dd.ddddd") + kDegreeSign : std::string();
        window.setCaption(ctl::GPS_Bgrad, placeHolder);
        window.setCaption(ctl::GPS_Lgrad, placeHolder);
        return;
    }
    const std::string latitude = DegreeText(DegreesFromText(latText, 2));
    const std::string longitude = DegreeText(DegreesFromText(lonText, 3));
    const TextRow northSouth = latHemisphere == "N" ? TextRow::North : TextRow::South;
    const TextRow westEast = lonHemisphere == "W" ? TextRow::West : TextRow::East;
    window.setCaption(ctl::GPS_Bgrad, latitude + " " + texts.text(northSouth));
    window.setCaption(ctl::GPS_Lgrad, longitude + " " + texts.text(westEast));
}

}  // namespace skyvane
