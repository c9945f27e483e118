/*
 * Three text transforms for language-file rows. One turns the line-break mark into CR LF. Two fill
 * "#1" to "#5" with up to five values, either step by step on the growing text or in a single pass
 * over the template.
 */
#include "i18n/text_helpers.h"

#include <array>

namespace skyvane {

std::string ExpandLineBreaks(std::string_view text) {
    std::string out;
    // Eight bytes of slack cover a few marks; longer results still grow as usual.
    out.reserve(text.size() + 8);
    for (char c : text) {
        if (c == LineBreakMark) {
            out += "\r\n";
        } else {
            out += c;
        }
    }
    return out;
}

std::string FillPlaceholders(std::string_view templ, std::string_view a1, std::string_view a2,
                             std::string_view a3, std::string_view a4, std::string_view a5) {
    const std::array<std::string_view, 5> values = {a1, a2, a3, a4, a5};
    std::string text(templ);
    for (std::size_t k = 0; k < values.size(); ++k) {
        // Each step searches the text the previous steps produced. So with templ "#1 #2", a1 "x#2"
        // and a2 "y", step one gives "x#2 #2" and step two gives "xy #2".
        const char placeholder[] = {'#', static_cast<char>('1' + k)};
        const auto at = text.find(std::string_view(placeholder, 2));
        if (at != std::string::npos) text.replace(at, 2, values[k]);
    }
    return text;
}

std::string FillPlaceholdersOnce(std::string_view templ, std::string_view a1, std::string_view a2,
                                 std::string_view a3, std::string_view a4, std::string_view a5) {
    const std::array<std::string_view, 5> values = {a1, a2, a3, a4, a5};
    std::array<bool, 5> done{};
    std::string out;
    for (std::size_t i = 0; i < templ.size(); ++i) {
        // Only the first "#k" of each k is filled; later ones, "#0", "#6" and a trailing "#" are
        // copied as they stand. Appended values are never scanned again.
        if (templ[i] == '#' && i + 1 < templ.size() && templ[i + 1] >= '1' && templ[i + 1] <= '5') {
            const auto k = static_cast<std::size_t>(templ[i + 1] - '1');
            if (!done[k]) {
                out += values[k];
                done[k] = true;
                ++i;
                continue;
            }
        }
        out.push_back(templ[i]);
    }
    return out;
}

}  // namespace skyvane
