/*
 * Tests SentLog.notes. notes takes the bytes of one write together with that write's millisecond
 * time and returns one "ms time" line for each fix sentence completed by that write. Only GGA and
 * GNS sentences with a non-empty time field and a checksum that holds are noted. A fix is stamped
 * with the time of the write that delivered its line end, even if it began in an earlier write.
 * Partial sentences cut by a new "$", and noise before a "$", are passed over.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/sim/nmea_sentence.h"
#include "tools/sim/sent_log.h"

using namespace skyvane::sim;

namespace {

const std::string Gga = nmeaSentence("GNGGA,102005.10,4807.0380,N,01131.0020,E,1,30,0.4,519.7,M,47.0,M,,");
const std::string Gns = nmeaSentence("GPGNS,102005.20,4807.0380,N,01131.0020,E,AA,14,0.9,519.7,47.0,,,V");
const std::string Rmc = nmeaSentence("GNRMC,102005.10,A,4807.0380,N,01131.0020,E,0.00,62.0,131226,,,A,V");
const std::string Gsv = nmeaSentence("GPGSV,1,1,01,02,64,310,42,1");
const std::string NoTime = nmeaSentence("GNGGA,,,,,,0,00,99.99,,M,,M,,");

// The bytes handed to one write and the millisecond time passed along with them.
struct Write {
    std::string bytes;
    long long ms;
};

}  // namespace

TEST(SentLog, NotesEachFixSentenceWhenItsLastByteWasWritten) {
    // The third byte from the end is the last checksum digit before CR LF. Flipping it between '0'
    // and '1' makes the sum fail while leaving the framing intact.
    std::string badSum = Gga;
    badSum[badSum.size() - 3] = badSum[badSum.size() - 3] == '0' ? '1' : '0';
    const struct {
        const char* legend;
        std::vector<Write> writes;
        std::string notes;
    } cases[] = {
        {"a GGA in one write", {{Gga, 100}}, "100 102005.10\n"},
        {"a GGA in two writes, noted at the second", {{Gga.substr(0, 20), 100}, {Gga.substr(20), 110}},
         "110 102005.10\n"},
        {"its line end still to come", {{Gga.substr(0, Gga.size() - 1), 100}, {"\n", 120}}, "120 102005.10\n"},
        {"GNS counts, RMC, GSV and the rest do not", {{Rmc + Gsv + Gns + "$GNVTG,,T,,M,,N,,K,N*32\r\n", 100}},
         "100 102005.20\n"},
        {"a line end of LF alone", {{Gga.substr(0, Gga.size() - 2) + "\n", 100}}, "100 102005.10\n"},
        {"no time yet", {{NoTime, 100}}, ""},
        {"a checksum that does not hold", {{badSum, 100}}, ""},
        {"a sentence cut by the next one", {{Gga.substr(0, 30) + Gga, 100}}, "100 102005.10\n"},
        {"noise in front", {{"\x01\xFE noise\n" + Gga, 100}}, "100 102005.10\n"},
        {"one line per sentence, several a write", {{Gga + Rmc + Gga, 100}, {Gns, 130}},
         "100 102005.10\n100 102005.10\n130 102005.20\n"},
    };
    // A fresh SentLog for each case, so a partial sentence cannot carry over. Notes from all of a
    // case's writes are joined, in order.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        SentLog log;
        std::string notes;
        for (const auto& w : c.writes) notes += log.notes(w.bytes, w.ms);
        EXPECT_EQ(notes, c.notes);
    }
}
