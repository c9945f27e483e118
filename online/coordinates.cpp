/*
 * Builds a number's text from its scientific form. The trailing zeros of the digits are dropped
 * and the exponent places the locale's separator, so no exponent ever shows; CoordinateText then
 * turns a comma separator into a point.
 */
#include "online/coordinates.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "base/values.h"

namespace skyvane {

std::string LocaleNumberText(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Inf" : "Inf";
    if (value == 0) return "0";

    char buf[64];
    // Fourteen fraction digits give 15 significant ones: 48.5 becomes "4.85000000000000e+01", so
    // the exponent is 1 and the digits are "485", which split after two digits into 48 and 5.
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14);
    if (ec != std::errc()) return "0";
    const std::string sci(buf, end);
    const auto ePos = sci.find('e');
    const int exponent = std::atoi(sci.c_str() + ePos + 1);
    std::string digits;
    for (std::size_t i = 0; i < ePos; ++i)
        if (sci[i] != '.') digits.push_back(sci[i]);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    const std::string separator(1, decimalSeparator());
    std::string body;
    // 0.00001 has exponent -5, so it is written as "0", the separator, four zeros and then "1".
    if (exponent < 0) {
        body = "0" + separator + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    } else {
        const auto intDigits = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= intDigits)
            body = digits + std::string(intDigits - digits.size(), '0');
        else
            body = digits.substr(0, intDigits) + separator + digits.substr(intDigits);
    }
    return value < 0 ? "-" + body : body;
}

std::string CoordinateText(double degrees) {
    std::string text = LocaleNumberText(degrees);
    const auto comma = text.find(',');
    if (comma != std::string::npos) text[comma] = '.';
    return text;
}

}  // namespace skyvane
