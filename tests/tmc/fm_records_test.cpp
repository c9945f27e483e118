/*
 * Checks CutFmRecords, which removes records framed by '?' from a receive buffer, hands each one
 * to a callback, and leaves the text around them, such as NMEA sentences, in place. It returns how
 * many records it cut.
 */
#include "tmc/fm_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace skyvane;

TEST(FmRecords, CutFromTheBufferWhereverTheyStand) {
    struct Case {
        const char* legend;
        std::string buffer;
        int cut;
        std::vector<std::string> handedOn;
        std::string left;
    } cases[] = {
        {"none", "$GPGGA,1*00\r\n", 0, {}, "$GPGGA,1*00\r\n"},
        {"between sentences", "$GPVTG*00\r\n?ABCDEFGH?$GPGGA", 1, {"?ABCDEFGH?"}, "$GPVTG*00\r\n$GPGGA"},
        {"short form and long form", "?F3?..?12345678?", 2, {"?  F3    ?", "?12345678?"}, ".."},
        {"a record still arriving waits", "ab?1234", 0, {}, "ab?1234"},
        {"a long buffer of stray ? is cut short",
         "?" + std::string(20, 'x') + "?" + std::string(480, 'y'), 0, {},
         (std::string(12, 'x') + "?" + std::string(480, 'y')).substr(0, 440)},
        {"records of a backlog are cut but not handed on", std::string(2600, '.') + "?ABCDEFGH?", 1, {},
         std::string(2600, '.')},
    };
    // Each case works on a copy of the buffer, since the call shortens it in place. The
    // four-character form "?F3?" arrives padded to ten characters.
    for (const auto& c : cases) {
        std::string rx = c.buffer;
        std::vector<std::string> handedOn;
        EXPECT_EQ(CutFmRecords(rx, [&](const std::string& r) { handedOn.push_back(r); }), c.cut) << c.legend;
        EXPECT_EQ(handedOn, c.handedOn) << c.legend;
        EXPECT_EQ(rx, c.left) << c.legend;
    }
}
