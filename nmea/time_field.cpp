// The time field, shared by GGA and RMC:
//
//   $GPGGA,hhmmss.ss,...      positions 8..9 hours, 10..11 minutes, 12..13 seconds
//   1     7 8                 C = comma ending the field (0: no comma at all, field empty)
#include <cmath>

#include "nmea/decoders.h"
#include "nmea/sentences.h"
#include "base/values.h"

namespace skyvane {

namespace {

std::string hourText(double h) {
    std::string t = SignedText(h);
    if (!t.empty() && t.front() == ' ') t.erase(0, 1);
    return t;
}

}  // namespace

std::optional<TimeField> readTimeField(std::string_view s) {
    const int c = commaFrom(s, 8);
    if (c <= 8) return std::nullopt;
    TimeField t;
    t.text = chars(s, 8, c - 1).value_or("");
    t.hour = LeadingNumber(chars(s, 8, 9).value_or(""));
    t.minutes = chars(s, 10, 11).value_or("");
    t.seconds = chars(s, 12, 13).value_or("");
    return t;
}

void TimeFieldStep(const std::optional<TimeField>& time, ReceiverState& rs, std::string_view clockCaption) {
    if (time) {
        const std::string& minutes = time->minutes;
        const std::string& seconds = time->seconds;
        const double offset = rs.UtcOffsetHours;
        const double utcHour = time->hour;
        if (offset == std::floor(offset)) {
            double h = utcHour + offset;
            if (h > 23) h -= 24;
            else if (h < 0) h += 24;
            rs.ClockText = hourText(h) + ":" + minutes + ":" + seconds;
        } else {
            // A zone off the whole hour (India, Newfoundland...): shift the minutes too, so the
            // clock shows the local time instead of an hour with decimals.
            const auto received = NumberOf(minutes);
            long long total = static_cast<long long>(utcHour) * 60 +
                              (received ? static_cast<long long>(*received) : 0) +
                              std::llround(offset * 60.0);
            total = ((total % 1440) + 1440) % 1440;
            std::string clock = std::to_string(total / 60);
            clock += total % 60 < 10 ? ":0" : ":";
            clock += std::to_string(total % 60);
            clock += ':';
            clock += seconds;
            rs.ClockText = clock;
        }
        if (clockCaption.empty()) rs.StaleCount += 1;
        else rs.StaleCount = 0;
    } else {
        rs.StaleCount += 1;
    }
    if (rs.StaleCount == 3) rs.ClockText = "no receive";
}

}  // namespace skyvane
