/*
 * Repeatedly finds "?" marks in the receive buffer and removes either a ten-character record or
 * the short "?F<c>?" form, handing each record on until no whole record remains. Positions from
 * findFrom and chars are treated as 1-based, as the erase at q1 - 1 shows.
 */
#include "tmc/fm_records.h"

#include "base/values.h"

namespace skyvane {

namespace {

// Gives "" where chars has no value, so a comparison beyond the buffer end fails instead of
// throwing.
std::string sub(const std::string& s, int a, int b) { return chars(s, a, b).value_or(""); }

}  // namespace

int CutFmRecords(std::string& rx, const std::function<void(const std::string& record)>& handOn) {
    int cut = 0;
    for (;;) {
        const int q1 = findFrom(rx, '?', 1);
        const int q2 = findFrom(rx, '?', q1 + 9);
        const int q3 = findFrom(rx, '?', q1 + 1);

        std::string record;
        // Short form: another "?" within ten places after the first one, with "F" right after the
        // first.
        const bool shortForm = q1 < q3 && q3 < q1 + 10 && sub(rx, q1 + 1, q1 + 1) == "F";
        if (shortForm) {
            record = "?  F" + sub(rx, q1 + 2, q1 + 2) + "    ?";
            rx.erase(static_cast<std::size_t>(q1 - 1), static_cast<std::size_t>(q3 - q1 + 1));
        } else if (q1 > 0 && q2 == q1 + 9) {
            record = sub(rx, q1, q2);
            rx.erase(static_cast<std::size_t>(q1 - 1), static_cast<std::size_t>(q2 - q1 + 1));
        } else {
            // A buffer over 450 characters with stray marks keeps only the 440 characters starting
            // at index 9.
            if (rx.size() > 450 && q1 > 0 && q2 > 0) rx = rx.substr(9, 440);
            return cut;
        }
        ++cut;
        if (rx.size() < 2500) handOn(record);
    }
}

}  // namespace skyvane
