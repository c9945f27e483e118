/*
 * Splits a serial settings text at its three commas into four fields and checks them left to
 * right: baud rate, parity letter, data bits, stop bits. It stops at the first bad field. On a
 * refusal it writes the reason into *why, when given, prefixed with the whole text, and returns
 * nullopt.
 */
#include "seams/serial_settings.h"

#include <algorithm>

#include "base/text.h"

namespace skyvane {

std::optional<SerialSettings> readSerialSettings(std::string_view text, std::string* why,
                                                 const std::function<bool(long)>& rateOffered) {
    const auto refuse = [&](const std::string& reason) -> std::optional<SerialSettings> {
        if (why) *why = "Settings \"" + std::string(text) + "\": " + reason;
        return std::nullopt;
    };

    // Exactly three commas means exactly four fields; "4800,n,8" or "4800,n,8,1,x" is refused
    // here, before any field is read.
    if (std::count(text.begin(), text.end(), ',') != 3)
        return refuse("expected baud rate, parity, data bits and stop bits separated by commas");
    std::string_view fields[4];
    std::size_t start = 0;
    for (auto& field : fields) {
        // For the last field find gives npos; the clamp to size makes that field run to the end of
        // the text.
        const auto comma = std::min(text.find(',', start), text.size());
        field = trimmed(text.substr(start, comma - start));
        start = comma + 1;
    }

    SerialSettings settings;

    const auto baudText = fields[0];
    // At most 9 digits keeps the value below 1,000,000,000, so stol cannot overflow a long;
    // "+4800" or "4800.0" is not digits only.
    const bool digitsOnly = !baudText.empty() && baudText.size() <= 9 &&
                            baudText.find_first_not_of("0123456789") == std::string_view::npos;
    const long baud = digitsOnly ? std::stol(std::string(baudText)) : 0;
    // With a driver list, text that is not digits and a rejected rate both get the driver's
    // message; without a list, non-digit text leaves baud 0 and falls through to the next check.
    if (rateOffered && (!digitsOnly || !rateOffered(baud))) {
        std::string reason(1, '"');
        reason += baudText;
        reason += "\" is not a baud rate the serial driver offers";
        return refuse(reason);
    }
    // Catches "0" as well as non-digit text such as "fast" when no list is given.
    if (baud == 0) return refuse("the baud rate must be a number");
    settings.baud = baud;

    if (fields[1].size() != 1) return refuse("parity must be one of n, e, o, m, s");
    switch (fields[1][0]) {
        case 'n': case 'N': settings.parity = SerialSettings::Parity::None; break;
        case 'e': case 'E': settings.parity = SerialSettings::Parity::Even; break;
        case 'o': case 'O': settings.parity = SerialSettings::Parity::Odd; break;
        case 'm': case 'M': settings.parity = SerialSettings::Parity::Mark; break;
        case 's': case 'S': settings.parity = SerialSettings::Parity::Space; break;
        default: return refuse("parity must be one of n, e, o, m, s");
    }

    if (fields[2].size() != 1 || fields[2][0] < '5' || fields[2][0] > '8')
        return refuse("data bits must be 5, 6, 7 or 8");
    // The character is checked to be '5'..'8', so '7' - '0' gives 7.
    settings.dataBits = fields[2][0] - '0';

    // A UART sends 1.5 stop bits only with 5 data bits, and then instead of 2.
    if (fields[3] == "1") {
        settings.stopBits = SerialSettings::StopBits::One;
    } else if (fields[3] == "1.5") {
        if (settings.dataBits != 5) return refuse("1.5 stop bits need 5 data bits");
        settings.stopBits = SerialSettings::StopBits::OneAndHalf;
    } else if (fields[3] == "2") {
        if (settings.dataBits == 5) return refuse("2 stop bits cannot be used with 5 data bits");
        settings.stopBits = SerialSettings::StopBits::Two;
    } else {
        return refuse("stop bits must be 1, 1.5 or 2");
    }
    return settings;
}

}  // namespace skyvane
