#include "tmc/bit_strings.h"

#include "base/text.h"

namespace skyvane {

namespace {

// Boxes without a title of their own carry the program's name.
constexpr const char* kProgramTitle = "Skyvane";


}  // namespace

std::string Hex2Dual(std::string_view hex, MessageBoxes& boxes) {
    bool isNumber = !hex.empty();
    for (char c : hex) isNumber = isNumber && hexDigitValue(c) >= 0;
    if (!isNumber) {
        boxes.show(kProgramTitle, "Fehler in Hex2Dual", MsgIcon::None, MsgButtons::Ok);
        return {};
    }
    // Digit by digit, so the length is always four per digit and there is no upper limit.
    std::string bits;
    bits.reserve(hex.size() * 4);
    for (char c : hex) {
        const int v = hexDigitValue(c);
        for (int bit = 3; bit >= 0; --bit) bits += ((v >> bit) & 1) ? '1' : '0';
    }
    return bits;
}

std::int32_t Dual2Dez(std::string_view digits, MessageBoxes& boxes) {
    std::int32_t sum = 0;
    std::size_t place = 0;  // 0 is the rightmost place, worth 1
    for (auto it = digits.rbegin(); it != digits.rend(); ++it, ++place) {
        if (*it != '1') continue;
        if (place >= 31) {
            boxes.show(kProgramTitle, "Fehler in Dual2Dez", MsgIcon::None, MsgButtons::Ok);
            return sum;
        }
        sum += static_cast<std::int32_t>(std::int32_t{1} << place);
    }
    return sum;
}

}  // namespace skyvane
