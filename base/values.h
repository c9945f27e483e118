#pragma once
// Value conventions shared by the decoders, labels and instruments: reading numbers out of
// received text, the number texts shown to the user, times of day as fractions of a day, and
// the 1-based text positions the decoders walk with.
#include <cmath>
#include <cstdint>
#include <type_traits>
#include <optional>
#include <string>
#include <string_view>

namespace skyvane {

// The number at the start of a text after removing blanks and tabs; 0 when there is none.
// Only plain decimal notation: sign, digits, one point, an exponent when digits follow it.
double LeadingNumber(std::string_view text);

// The whole text as a number (same grammar, no blanks allowed); nullopt when it is not one.
std::optional<double> NumberOf(std::string_view text);

// Nearest integer, halves to the even neighbour; nullopt outside -32768..32767 (or NaN).
std::optional<std::int16_t> RoundToInt16(double value);

// Toward zero, as "integer part".
double IntegerPart(double value);

// Number text with a point, a leading blank unless negative, no zero before the point and
// no trailing zeros (0.9 -> " .9", 54 -> " 54", -3 -> "-3"). significantDigits is 15 for
// double values and 7 for single precision ones.
std::string SignedText(double value, int significantDigits = 15);
std::string PlainText(long long value);

// The decimal separator numbers are shown with (the user's locale); '.' until set.
void setDecimalSeparator(char separator);
char decimalSeparator();

// Fixed formats "0.0" and "0.000": rounded half away from zero, digit before the separator.
std::string Format0_0(double value);
std::string Format0_000(double value);

inline float Single(double value) { return static_cast<float>(value); }

// Formats on fractions of a day, rounded to the second. Negative durations show as the
// magnitude with a leading "-".
std::string FormatHhNnSs(double dayFraction);  // "hh:nn:ss", hours modulo 24
std::string FormatNSs(double dayFraction);     // "n:ss", minutes of the hour unpadded
std::string FormatNn(double dayFraction);      // "nn", minutes of the hour
int SecondOfMinute(double dayFraction);

// 1-based positions as the decoders count them; 0 means "not found".
// Position of the first ch at or after from (from below 1 counts as 1).
int findFrom(std::string_view text, char ch, int from);
int findFrom(std::string_view text, std::string_view needle, int from);
inline int commaFrom(std::string_view text, int from) { return findFrom(text, ',', from); }

// Characters a..b. Fails (nullopt) when the length b - a + 1 is negative or a is below 1;
// b = a - 1 is the empty text; positions past the end read only what exists.
std::optional<std::string> chars(std::string_view text, int a, int b);
// The single character at p (empty past the end); nullopt when p is below 1.
std::optional<std::string> charAt(std::string_view text, int p);

// "A failed extraction leaves the field unchanged." A number that does not fit its field
// (beyond the range of a double, or of a single-precision field) fails the same way.
template <class T, class F>
void assignIf(T& field, const std::optional<std::string>& extracted, F convert) {
    if (!extracted) return;
    const auto value = convert(*extracted);
    if constexpr (std::is_floating_point_v<decltype(value)>) {
        if (!std::isfinite(value)) return;
    }
    field = static_cast<T>(value);
}
inline void assignIf(std::string& field, const std::optional<std::string>& extracted) {
    if (extracted) field = *extracted;
}

}  // namespace skyvane
