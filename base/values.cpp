/*
 * Reads decimal numbers out of received text and turns values back into the texts the user sees.
 * Readers first measure the longest decimal prefix with numberPrefix and only then hand that span
 * to from_chars through parseNumber, so neither blanks nor trailing junk reach the conversion. The
 * fixed formats share one process-wide decimal separator that only setDecimalSeparator changes.
 * The time formats all go through splitDay, which turns a day fraction into rounded whole seconds
 * and a separate sign. The text-position helpers convert between the decoders' 1-based positions
 * and zero-based string_view offsets.
 */
#include "base/values.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace skyvane {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Length of the longest prefix of s that reads as a decimal number (0 when none).
std::size_t numberPrefix(std::string_view s) {
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < s.size() && isDigit(s[i])) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i])) ++i, ++digits;
    }
    if (digits == 0) return 0;
    // An exponent is taken only when digits follow it, so "3E" and "3E+" both read just "3".
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        std::size_t expDigits = 0;
        while (j < s.size() && isDigit(s[j])) ++j, ++expDigits;
        if (expDigits > 0) i = j;
    }
    return i;
}

double parseNumber(std::string_view s) {
    // from_chars rejects a leading '+' and ignores the locale, which is what we need.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    double value = 0;
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    (void)ptr;
    // A '-' after the exponent marker means the value underflowed ("1e-400" gives 0). Otherwise it
    // overflowed ("1e400" gives infinity), which assignIf then refuses.
    if (ec == std::errc::result_out_of_range) {
        // Too small for a double reads as 0.
        const bool negative = !s.empty() && s.front() == '-';
        bool tiny = false;
        const auto e = s.find_first_of("eE");
        if (e != std::string_view::npos) tiny = s.substr(e + 1).find('-') != std::string_view::npos;
        if (tiny) return negative ? -0.0 : 0.0;
        // Too large: the conversion fails, and fields that take it keep their value.
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    }
    return value;
}

// Shared by every fixedFormat call; only setDecimalSeparator writes it.
char g_decimalSeparator = '.';

std::string fixedFormat(double value, int decimals) {
    if (!std::isfinite(value)) return value != value ? "NaN" : (value < 0 ? "-Inf" : "Inf");
    // Callers pass only 1 or 3. For example, 2.25 scales to 22.5, rounds to 23 and prints "2.3".
    const double scale = decimals == 1 ? 10.0 : 1000.0;
    double scaled = std::round(value * scale);  // halves away from zero
    // For example, -0.04 with one decimal rounds to -0, which would otherwise print "-0.0".
    if (scaled == 0) scaled = 0;                // no "-0.0"
    // Large enough for the roughly 309 integer digits of the largest finite double in fixed
    // notation.
    char buf[400];
    const auto [end, ec] =
        std::to_chars(buf, buf + sizeof buf, scaled / scale, std::chars_format::fixed, decimals);
    if (ec != std::errc()) return "0";
    std::string out(buf, end);
    for (char& c : out)
        if (c == '.') c = g_decimalSeparator;
    return out;
}

// Splits a day fraction into whole seconds of a day (rounded), sign kept apart.
void splitDay(double dayFraction, bool& negative, long long& seconds) {
    negative = dayFraction < 0;
    const double magnitude = std::fabs(dayFraction);
    // For example, 0.5 day gives 43200 seconds; non-finite or huge products become 0 instead of
    // overflowing the cast.
    const double s = std::round(magnitude * 86400.0);
    seconds = std::isfinite(s) && s < 9e15 ? static_cast<long long>(s) : 0;
}

// Keeps the last two digits, zero-padded: 5 gives "05" and 123 gives "23".
std::string two(long long v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02lld", v % 100);
    return buf;
}

}  // namespace

double LeadingNumber(std::string_view text) {
    std::string compact;
    compact.reserve(text.size());
    // Blanks inside the text are dropped too, so "1 2.5x" reads 12.5.
    for (char c : text)
        if (c != ' ' && c != '\t') compact.push_back(c);
    const std::size_t n = numberPrefix(compact);
    return n == 0 ? 0.0 : parseNumber(std::string_view(compact).substr(0, n));
}

std::optional<double> NumberOf(std::string_view text) {
    const std::size_t n = numberPrefix(text);
    // The whole text must match, so "12a" and "" give nullopt, while "1e999" comes back as
    // infinity.
    if (n == 0 || n != text.size()) return std::nullopt;
    return parseNumber(text);
}

std::optional<std::int16_t> RoundToInt16(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    // Under the default mode 2.5 gives 2 and 3.5 gives 4.
    const double r = std::nearbyint(value);  // the default rounding mode is half to even
    if (r < -32768.0 || r > 32767.0) return std::nullopt;
    return static_cast<std::int16_t>(r);
}

double IntegerPart(double value) { return std::trunc(value); }

std::string SignedText(double value, int significantDigits) {
    if (value != value) return " NaN";
    if (std::isinf(value)) return value < 0 ? "-Inf" : " Inf";
    const bool negative = value < 0;
    const double magnitude = std::fabs(value);
    std::string body;
    if (magnitude == 0) {
        body = "0";
    } else {
        char buf[64];
        // Scientific notation with significantDigits - 1 decimals does the rounding. Its digits,
        // with trailing zeros stripped, and its exponent then choose the layout.
        const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, magnitude,
                                             std::chars_format::scientific, significantDigits - 1);
        std::string sci = ec == std::errc() ? std::string(buf, end) : std::string("0e+00");
        const auto ePos = sci.find('e');
        std::string mantissa = sci.substr(0, ePos);
        const int exponent = std::atoi(sci.c_str() + ePos + 1);
        std::string digits;
        for (char c : mantissa)
            if (isDigit(c)) digits.push_back(c);
        while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
        const int upper = significantDigits;  // 1E15 for doubles, 1E7 for singles
        // For example, 1e15 gives "1E+15" and 1e-6 gives "1E-06", but 0.00001 (exponent -5) stays
        // ".00001".
        if (exponent >= upper || exponent < -5) {
            body = digits.substr(0, 1);
            if (digits.size() > 1) body += "." + digits.substr(1);
            const int magnitudeExp = std::abs(exponent);
            body += exponent < 0 ? "E-" : "E+";
            if (magnitudeExp < 10) body += '0';
            body += std::to_string(magnitudeExp);
        } else if (exponent < 0) {
            // For example, 0.9 has digits "9" and exponent -1, which gives ".9", and 0.05 gives
            // ".05".
            body = "." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
        } else {
            const auto intDigits = static_cast<std::size_t>(exponent + 1);
            // For example, 500 has digits "5" and three integer places, which gives "500", and
            // 1234.5 gives "1234.5".
            if (digits.size() <= intDigits) {
                body = digits + std::string(intDigits - digits.size(), '0');
            } else {
                body = digits.substr(0, intDigits) + "." + digits.substr(intDigits);
            }
        }
    }
    return (negative ? "-" : " ") + body;
}

std::string PlainText(long long value) { return std::to_string(value); }

void setDecimalSeparator(char separator) { g_decimalSeparator = separator; }
char decimalSeparator() { return g_decimalSeparator; }

std::string Format0_0(double value) { return fixedFormat(value, 1); }
std::string Format0_000(double value) { return fixedFormat(value, 3); }

std::string FormatHhNnSs(double dayFraction) {
    bool negative;
    long long s;
    splitDay(dayFraction, negative, s);
    // The sign appears only when something nonzero survives rounding, so -0.1 s shows "00:00:00".
    std::string out(negative && s != 0 ? 1 : 0, '-');
    // For example, 1.5 days is 129600 s, which is 36 h and shows as "12:00:00".
    out += two((s / 3600) % 24);
    out += ':';
    out += two((s / 60) % 60);
    out += ':';
    out += two(s % 60);
    return out;
}

std::string FormatNSs(double dayFraction) {
    bool negative;
    long long s;
    splitDay(dayFraction, negative, s);
    std::string out(negative && s != 0 ? 1 : 0, '-');
    out += std::to_string((s / 60) % 60);
    out += ':';
    out += two(s % 60);
    return out;
}

std::string FormatNn(double dayFraction) {
    bool negative;
    long long s;
    splitDay(dayFraction, negative, s);
    std::string out(negative && s != 0 ? 1 : 0, '-');
    out += two((s / 60) % 60);
    return out;
}

int SecondOfMinute(double dayFraction) {
    bool negative;
    long long s;
    // Removing the floor counts negative inputs from the start of their own day: -0.25 becomes
    // 0.75.
    splitDay(dayFraction - std::floor(dayFraction), negative, s);
    return static_cast<int>(s % 60);
}

int findFrom(std::string_view text, char ch, int from) {
    if (from < 1) from = 1;
    if (static_cast<std::size_t>(from) > text.size()) return 0;
    // Converts to a zero-based offset and back: ',' in "a,b" from 1 is found at offset 1 and
    // returned as 2.
    const auto p = text.find(ch, static_cast<std::size_t>(from - 1));
    return p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
}

int findFrom(std::string_view text, std::string_view needle, int from) {
    if (from < 1) from = 1;
    if (static_cast<std::size_t>(from) > text.size()) return 0;
    const auto p = text.find(needle, static_cast<std::size_t>(from - 1));
    return p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
}

std::optional<std::string> chars(std::string_view text, int a, int b) {
    if (a < 1) return std::nullopt;
    // Computed in long long so that extreme b and a cannot overflow int.
    const long long length = static_cast<long long>(b) - a + 1;
    if (length < 0) return std::nullopt;
    const auto start = static_cast<std::size_t>(a - 1);
    // For example, on "ABCDE" the call chars(2,3) gives "BC", chars(3,2) gives "", chars(4,9)
    // gives "DE" and chars(7,8) gives "".
    if (start >= text.size()) return std::string();
    return std::string(text.substr(start, static_cast<std::size_t>(length)));
}

std::optional<std::string> charAt(std::string_view text, int p) { return chars(text, p, p); }

}  // namespace skyvane
