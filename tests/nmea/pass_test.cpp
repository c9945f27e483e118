/*
 * Drives a single processing pass through PassFixture and checks what it leaves behind. The areas
 * covered are how sentences are framed out of RxBuffer, which damaged ones are logged but not
 * decoded, byte intake and the 5000-byte cap, draining a backlog, trimming the GPS_Daten log,
 * which hooks run per sentence type, and the entry and end steps. Every case builds a fresh
 * fixture, sets receiver state in f.rs, calls pass() once or a few times, then inspects the
 * PassReport, the remaining buffer, the window captions and the calls the hooks recorded.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "base/values.h"
#include "nmea/reception.h"
#include "seams/control_names.h"
#include "seams/menu_commands.h"
#include "support/sentences.h"
#include "support/pass_fixture.h"

using namespace skyvane;
using skyvane::test::PassFixture;

namespace {
// A GGA sentence whose latitude field is 4807.038; the decoding tests look for exactly that text
// in LatText.
const std::string kGga = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47";
// A VTG sentence whose km/h field is 010.2, which the speed test expects to show as Speed 10.
const std::string kVtg = "$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*48";
// The same GGA body under the combined-systems GN talker, so only the talker and the checksum
// differ from kGga.
const std::string kGnGga = "$GNGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*59";
// The commands as the hooks record them.
const std::string kStartStopClicked = "Menu_Click " + std::to_string(cmd::Menu::StartStop);
// The recorded form of the info window's command, which the fast-driving test expects the pass to
// issue.
const std::string kInfoClicked = "MInfo_Click " + std::to_string(cmd::Minfo::Info);
}  // namespace

// The framed sentence is the text before the next start minus its last two characters, and the
// buffer keeps one character before that start. For kGga CR LF $GPVTG the CR is dropped and LF
// $GPVTG stays; with LF alone the checksum's last digit is dropped instead. Without a following
// start nothing is framed and the buffer is untouched.
TEST(PassFraming, Table) {
    struct Case {
        const char* legend;
        std::string buffer;
        std::string sentence;
        std::string left;
    } cases[] = {
        {"one whole sentence without the next frames nothing", kGga + "\r\n", "", kGga + "\r\n"},
        {"CR LF before the next $GP", kGga + "\r\n$GPVTG,", kGga, "\n$GPVTG,"},
        {"LF alone loses the last checksum digit", kGga + "\n$GPVTG,", kGga.substr(0, kGga.size() - 1), "\n$GPVTG,"},
        {"? after CR LF ends the sentence with its CR", kGga + "\r\n?xxxx$GPVTG,", kGga + "\r", "?xxxx$GPVTG,"},
        {"? alone frames nothing", kGga + "\r\n?xxxxxxxxxxxxxxxxxxxxx", "", kGga + "\r\n?xxxxxxxxxxxxxxxxxxxxx"},
        {"garbage in front is consumed with the sentence", "noise!!" + kGga + "\r\n$GP", kGga, "\n$GP"},
        {"a combined-systems talker frames like GP", kGnGga + "\r\n$GLGSV,", kGnGga, "\n$GLGSV,"},
        {"each satellite system's talker starts a sentence", kGga + "\r\n$BDGSV,", kGga, "\n$BDGSV,"},
        {"a proprietary sentence stays inside the one before it", kGga + "\r\n$PUBX,00*33\r\n$GP",
         kGga + "\r\n$PUBX,00*33", "\n$GP"},
        {"other talkers do not start a sentence", "$IIMWV,1*00\r\n" + kGga + "\r\n$GP", kGga, "\n$GP"},
    };
    // A fresh fixture per case, so no buffer, log or hook record carries from one row into the
    // next.
    for (const auto& c : cases) {
        PassFixture f;
        f.rs.RxBuffer = c.buffer;
        const PassReport r = f.pass();
        EXPECT_EQ(r.sentence, c.sentence) << c.legend;
        EXPECT_EQ(f.rs.RxBuffer, c.left) << c.legend;
    }
}

// Three sentences in one buffer take three passes, each framing only the oldest, because fewer
// than ten wait behind it.
TEST(PassFraming, OneSentenceAPass) {
    PassFixture f;
    const std::string gsa = "$GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1*39";
    f.rs.RxBuffer = kGga + "\r\n" + kVtg + "\r\n" + gsa + "\r\n$GP";
    EXPECT_EQ(f.pass().sentence, kGga);
    EXPECT_EQ(f.pass().sentence, kVtg);
    EXPECT_EQ(f.pass().sentence, gsa);
    // Each framed sentence goes into the log followed by CR LF, although the framed text itself
    // carries no line end.
    EXPECT_EQ(f.window.caption("GPS_Daten"), kGga + "\r\n" + kVtg + "\r\n" + gsa + "\r\n");
}

// A sentence cut short by noise, or one whose own checksum is wrong, is logged and consumed
// but not decoded; anything that cannot be judged is decoded as before.
TEST(PassFraming, DamagedSentencesAreNotDecoded) {
    // A GGA body with no star and checksum, to which the cases append a wrong checksum, a line end
    // or another talker's sentence.
    const std::string gpsOnly = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,";
    // decoded says whether the sentence reaches the decoders. A damaged one still goes into the
    // log and out of the buffer but sets no LatText and runs no odometer step.
    struct Case {
        const char* legend;
        std::string buffer;
        std::string sentence;
        bool decoded;
    } cases[] = {
        {"cut short, running into the next sentence", "$GPGGA,120002.00,48" + kGga + "\r\n$GP", "$GPGGA,120002.00,",
         false},
        {"noise between its line end and the next sentence", kGga + "\r\n48$GP", kGga + "\r\n", false},
        {"another talker's sentence after it cut short",
         kGga + "\r\n$PGRME,15.0,M,45$GPGGA,", kGga + "\r\n$PGRME,15.0,M,", false},
        {"wrong checksum", gpsOnly + "*48\r\n$GP", gpsOnly + "*48", false},
        {"good checksum", kGga + "\r\n$GP", kGga, true},
        {"checksum digits in lower case", "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6a\r\n$GP",
         "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6a", true},
        {"another talker's bad checksum after it is not held against it",
         kGga + "\r\n$PGRME,15.0,M,45.0,M,25.0,M*00\r\n$GP", kGga + "\r\n$PGRME,15.0,M,45.0,M,25.0,M*00", true},
        {"no checksum, another talker's after it", gpsOnly + "\r\n$PGRME,15.0,M,45.0,M,25.0,M*1C\r\n$GP",
         gpsOnly + "\r\n$PGRME,15.0,M,45.0,M,25.0,M*1C", true},
        {"no checksum at all", gpsOnly + "\r\n$GP", gpsOnly, true},
        {"LF alone leaves one checksum digit", kGga + "\n$GP", kGga.substr(0, kGga.size() - 1), true},
        {"LF alone: the checksum is read from the line as received", gpsOnly + "*48\n$GP", gpsOnly + "*4", false},
        {"a GN sentence running into the next start", "$GNGGA,120002.00,48" + kGnGga + "\r\n$GL", "$GNGGA,120002.00,",
         false},
        {"CR alone", kGga + "\r$GPVTG,", kGga.substr(0, kGga.size() - 1), true},
        {"ended by ? after CR LF", kGga + "\r\n?xxxx$GPVTG,", kGga + "\r", true},
        {"wrong checksum ended by ?", gpsOnly + "*48\r\n?xxxx$GPVTG,", gpsOnly + "*48\r", false},
    };
    // The "LF alone" rows show that the checksum is judged on the line as received, not on the
    // framed text. kGga with LF passes its *47, while *48 with LF fails even though the framed
    // text holds only *4.
    for (const auto& c : cases) {
        PassFixture f;
        f.rs.RxBuffer = c.buffer;
        const PassReport r = f.pass();
        EXPECT_EQ(r.sentence, c.sentence) << c.legend;
        EXPECT_EQ(r.damaged, !c.decoded) << c.legend;
        // LatText is set only by a decoded GGA, so it tells a decoded row from a damaged one.
        EXPECT_EQ(f.rs.LatText, c.decoded ? "4807.038" : "") << c.legend;
        EXPECT_EQ(f.hooks.called("odometerStep"), c.decoded) << c.legend;
        // The log receives the framed sentence plus CR LF whether or not it was decoded.
        EXPECT_EQ(f.window.caption("GPS_Daten"), c.sentence + "\r\n") << c.legend << ": logged all the same";
        // Finding no copy of the sentence in the buffer proves it was consumed even when it was
        // not decoded.
        EXPECT_EQ(f.rs.RxBuffer.find(c.sentence), std::string::npos) << c.legend << ": consumed all the same";
    }
}

// Bytes arriving at the port join the buffer only once at least three are waiting: "ab" leaves the
// 60 filler characters alone, and adding "c" appends all three.
TEST(PassIntake, FewerThanThreeWaitingBytesWait) {
    PassFixture f;
    // Filler with no sentence start in it, so no framing changes the buffer between the two
    // passes.
    f.rs.RxBuffer = std::string(60, 'x');
    f.pass("ab");
    EXPECT_EQ(f.rs.RxBuffer.size(), 60u);
    f.pass("c");
    EXPECT_EQ(f.rs.RxBuffer, std::string(60, 'x') + "abc");
}

// This 16-character buffer holds a whole framable sentence, yet the pass neither decodes it nor
// runs the end steps. Speed and RedrawRequest keep their values and the link stays Idle.
TEST(PassIntake, ShortBufferIsNotDecoded) {
    PassFixture f;
    f.rs.Speed = 40;
    f.rs.RedrawRequest = Redraw::LabelsAndInstruments;
    const PassReport r = f.pass("$GPGGA,1*00\r\n$GP");
    EXPECT_FALSE(r.decoded);
    EXPECT_EQ(f.rs.Speed, 40) << "the end steps that reset the speed are skipped";
    EXPECT_EQ(f.rs.RedrawRequest, Redraw::LabelsAndInstruments);
    EXPECT_EQ(f.rs.LinkPhase, LinkStage::Idle);
}

// 6000 bytes arrive at once and only 5000 stay in the buffer.
TEST(PassIntake, BufferIsCappedAt5000) {
    PassFixture f;
    f.pass(std::string(6000, 'z'));
    EXPECT_EQ(f.rs.RxBuffer.size(), 5000u);
}

// A receiver faster than the cycle: once ten complete sentences wait behind the pass's own,
// the pass decodes them all, in order, and shows the state after the last.
TEST(PassBacklog, TenWaitingSentencesAreDecodedInTheSamePass) {
    // GGA sentences whose time tells them apart.
    const auto gga = [](int second) {
        // Each sentence's seconds field and its altitude, 500 plus the seconds, identify which
        // sentence was decoded last.
        char body[96];
        std::snprintf(body, sizeof body, "GPGGA,1200%02d,4807.038,N,01131.000,E,1,08,0.9,%d.0,M,46.9,M,,", second, 500 + second);
        // summed turns the body into a sentence the decoders accept, so the altitude reached after
        // the pass shows which sentence was decoded last.
        return skyvane::testing::summed(body);
    };
    const auto sentences = [&](int count) {
        std::string bytes;
        // The seconds wrap at 60, so in the 100-sentence burst the last one is i = 99, seconds 39,
        // altitude 539.
        for (int i = 0; i < count; ++i) bytes += gga(i % 60);
        return bytes;
    };
    // framed counts the pass's own sentence plus its backlog. left is the buffer size afterwards;
    // for eleven sentences it is 4, the one character kept before the last start plus "$GP".
    struct Case {
        const char* legend;
        std::string arriving;
        std::size_t framed;  // sentences framed by the pass
        double altitude;     // of the last one decoded
        std::size_t left;    // characters left for the next pass
    } cases[] = {
        {"nine waiting behind the first: one a pass, as designed", sentences(10) + "$GP", 1, 500, 1 + 9 * gga(0).size() + 3},
        {"ten waiting behind the first: all eleven", sentences(11) + "$GP", 11, 510, 4},
        {"a burst beyond the cap: the oldest bytes go, the rest is decoded", sentences(100) + "$GP", 0, 539, 4},
        {"a line of noise frames nothing", std::string(6000, '#'), 0, 0, 5000},
    };
    for (const auto& c : cases) {
        PassFixture f;
        const PassReport r = f.pass(c.arriving);
        // An empty sentence means nothing was framed; otherwise the pass's own sentence counts as
        // one beside the backlog.
        const std::size_t framed = r.sentence.empty() ? 0 : 1 + r.backlog.size();
        // After the 5000-byte cut the exact count depends on where the cut falls, so the burst row
        // only demands more than 60 sentences and the right last altitude.
        if (c.framed > 0) EXPECT_EQ(framed, c.framed) << c.legend;
        else if (c.altitude > 0) EXPECT_GT(framed, 60u) << c.legend;
        else EXPECT_EQ(framed, 0u) << c.legend;
        EXPECT_EQ(f.rs.Altitude, c.altitude) << c.legend;
        EXPECT_EQ(f.rs.RxBuffer.size(), c.left) << c.legend;
        // The labels and instruments follow once, after the last sentence.
        EXPECT_EQ(std::count(f.hooks.calls.begin(), f.hooks.calls.end(), "labelBlock"), framed > 0 ? 1 : 0) << c.legend;
        // With nothing framed there is no log to compare.
        if (framed == 0) continue;
        // Every framed sentence is in the log, in order.
        std::string logged = r.sentence + "\r\n";
        for (const auto& s : r.backlog) logged += s + "\r\n";
        EXPECT_EQ(f.window.caption("GPS_Daten"), logged) << c.legend;
    }
}

// A "?" ends a sentence as designed, and what follows it waits for the next pass, which cuts
// out the FM receiver's record (or its remains) before framing again.
TEST(PassBacklog, StopsAtAQuestionMark) {
    // The pass frames the first VTG and the eleven behind it as backlog. The twelfth ends at the
    // question mark and keeps its CR, and everything from the question mark on stays for the next
    // pass.
    PassFixture f;
    std::string bytes;
    for (int i = 0; i < 12; ++i) bytes += kVtg + "\r\n";
    // A question mark, two bytes and a further VTG, which must survive untouched in the buffer.
    const std::string rest = "?\x12\x34" + kVtg + "\r\n$GP";
    const PassReport r = f.pass(bytes + rest);
    EXPECT_EQ(r.backlog.size(), 11u);
    EXPECT_EQ(r.backlog.back(), kVtg + "\r");
    EXPECT_EQ(f.rs.RxBuffer, rest);
}

// Once the log caption exceeds 1500 characters it is cut from the first $ at or after character
// 80; without such a $ only its first 850 characters stay. Exactly 1500 characters is left alone.
TEST(PassLog, TrimmedAbove1500Characters) {
    struct Case {
        const char* legend;
        std::string log;
        std::string kept;
    } cases[] = {
        {"from the first $ at or after character 80", std::string(100, 'a') + "$keep" + std::string(1500, 'b'),
         "$keep" + std::string(1500, 'b')},
        {"no $: the first 850 characters", std::string(1600, 'c'), std::string(850, 'c')},
        {"a $ before character 80 does not count", "$" + std::string(1600, 'd'), ("$" + std::string(1600, 'd')).substr(0, 850)},
        {"1500 characters stay", std::string(1500, 'e'), std::string(1500, 'e')},
    };
    for (const auto& c : cases) {
        PassFixture f;
        f.window.setCaption("GPS_Daten", c.log);
        // A pass with an empty buffer still trims the log.
        f.pass();
        EXPECT_EQ(f.window.caption("GPS_Daten"), c.kept) << c.legend;
    }
}

// Each pass logs a 607-character sentence whose $ characters belong to no talker and stay inside
// it. Across 50 passes the log must stay within 1500 plus about one such sentence, instead of
// growing to some 30000 characters.
TEST(PassLog, AFastLineFullOfDollarsCannotGrowTheLog) {
    PassFixture f;
    const std::string junk(600, '$');
    for (int i = 0; i < 50; ++i) {
        f.rs.RxBuffer = "$GPGGA," + junk + "\r\n$GP";
        f.pass();
        EXPECT_LE(f.window.caption("GPS_Daten").size(), 1500u + junk.size() + 16) << "pass " << i;
    }
}

// With a notice showing, the sentence is held out of the log and a single "data again" notice is
// raised instead. PrevSentenceAt equal to now shows that LastSentenceAt was set to now before
// being copied.
TEST(PassLog, NoticeShownHoldsBackTheSentenceAndTellsThatDataIsBack) {
    PassFixture f;
    f.rs.NoticeShownAt = 5;
    f.window.setTimerInterval(500);
    f.rs.LastSentenceAt = 1;
    f.rs.RxBuffer = kGga + "\r\n$GP";
    f.pass();
    EXPECT_EQ(f.window.caption("GPS_Daten"), "");
    ASSERT_EQ(f.hooks.notices.size(), 1u);
    EXPECT_EQ(f.hooks.notices[0], std::make_pair(std::string("data again"), 2));
    EXPECT_EQ(f.rs.PrevSentenceAt, f.clock.tickCount()) << "LastSentenceAt was set to now first";
}

// The pass moves the old LastSentenceAt, 777, into PrevSentenceAt and sets LastSentenceAt to the
// current tick count.
TEST(PassClocks, PreviousAndLatestSentenceTimes) {
    PassFixture f;
    f.rs.LastSentenceAt = 777;
    f.rs.PrevSentenceAt = f.clock.tickCount();
    f.rs.RxBuffer = kGga + "\r\n$GP";
    f.pass();
    EXPECT_EQ(f.rs.PrevSentenceAt, 777u);
    EXPECT_EQ(f.rs.LastSentenceAt, f.clock.tickCount());
}

// GSA and GLL sentences are framed and consumed but touch no position state and run no odometer
// step.
TEST(PassDispatch, UndecodedSentencesChangeNothingElse) {
    for (const char* s : {"$GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1*39", "$GPGLL,4916.45,N,12311.12,W,225444,A*31"}) {
        PassFixture f;
        // The leading spaces lengthen the buffer and are consumed as noise together with the
        // sentence, leaving only LF $GP.
        f.rs.RxBuffer = std::string(20, ' ') + s + "\r\n$GP";
        f.pass();
        EXPECT_EQ(f.rs.LatText, "") << s;
        EXPECT_EQ(f.rs.GgaSeen, 0) << s;
        EXPECT_EQ(f.rs.RxBuffer, "\n$GP") << s;
        EXPECT_FALSE(f.hooks.called("odometerStep")) << s;
    }
}

// A decoded GGA sets LatText and copies it into PrevLatText with PrevPosValid. With no GSV yet,
// SatsShown takes the GGA's own count of 08.
TEST(PassDispatch, PositionSentenceRunsOdometerAndPositionCopy) {
    PassFixture f;
    f.rs.RxBuffer = kGga + "\r\n$GP";
    f.pass();
    EXPECT_EQ(f.rs.LatText, "4807.038");
    EXPECT_EQ(f.rs.PrevPosValid, 1);
    EXPECT_EQ(f.rs.PrevLatText, "4807.038");
    EXPECT_EQ(f.rs.SatsShown, "08") << "no GSV yet: the GGA count";
    // The hooks in the order one GGA pass calls them.
    EXPECT_EQ(f.hooks.calls, (std::vector<std::string>{"clockLabel", "fixState", "odometerStep", "positionText",
                                                        "labelBlock", "drawInstruments"}));
}

// The buffer ends in a GGA start only so that the VTG before it is framed.
TEST(PassDispatch, SpeedSentenceDrawsTheSpeedometer) {
    PassFixture f;
    f.rs.RxBuffer = kVtg + "\r\n$GPGGA,123519,";
    f.pass();
    EXPECT_EQ(f.rs.Speed, 10);
    EXPECT_EQ(f.rs.LabelsShown, 1);
    // A VTG pass runs the speed labels and the speedometer with the decoded speed instead of the
    // odometer and position text.
    EXPECT_EQ(f.hooks.calls, (std::vector<std::string>{"clockLabel", "fixState", "labelBlock", "speedLabels",
                                                        "drawSpeedometer 10", "drawInstruments"}));
    // The statistics go on whether a dial draws or not.
    EXPECT_EQ(f.rs.SpeedSamples, 1);
    // One sample and a maximum of 10 after a single VTG at 10.
    EXPECT_EQ(f.rs.SpeedMax, 10);
}

// The four bytes after the filler stop the acquisition: PortNumber rises by 80, from 3 to 83,
// linkFailure runs, and the GGA after them is not framed.
TEST(PassSirf, BinaryDataEndsTheAcquisition) {
    PassFixture f;
    f.rs.PortNumber = 3;
    f.rs.RxBuffer = std::string(60, 'x') + "\xB0\xB3\xA0\xA2" + kGga + "\r\n$GP";
    const PassReport r = f.pass();
    EXPECT_EQ(f.rs.PortNumber, 83);
    EXPECT_TRUE(f.hooks.called("linkFailure"));
    EXPECT_EQ(r.sentence, "") << "nothing is framed";

    PassFixture g;
    g.rs.PortNumber = 200;
    g.rs.RxBuffer = std::string(60, 'x') + "\xB0\xB3\xA0\xA2";
    g.pass();
    // 200 plus 80 would pass 255, so the port number stays as it was.
    EXPECT_EQ(g.rs.PortNumber, 200) << "the addition is skipped beyond 255";
}

// Text between two question marks is cut out of the buffer and handed to the hooks as one record,
// and the station-switching hook runs only when a record was found. A four-character short form
// comes out padded to the ten-character long form.
TEST(PassTmc, RecordsAreCutOutAndHandedOver) {
    struct Case {
        const char* legend;
        std::string buffer;
        std::vector<std::string> records;
        std::string left;
    } cases[] = {
        {"long form", std::string(60, '.') + "?ABCDEFGH?" + "tail", {"?ABCDEFGH?"}, std::string(60, '.') + "tail"},
        {"binary bytes inside", std::string(60, '.') + std::string("?\x00\xFF\x01\x80\x7F\x10\x20\x30?", 10), {std::string("?\x00\xFF\x01\x80\x7F\x10\x20\x30?", 10)},
         std::string(60, '.')},
        {"short form", std::string(60, '.') + "?F7?rest", {"?  F7    ?"}, std::string(60, '.') + "rest"},
        {"two records", std::string(60, '.') + "?12345678??F1?", {"?12345678?", "?  F1    ?"}, std::string(60, '.')},
        {"a ? without its partner stays", std::string(60, '.') + "?1234", {}, std::string(60, '.') + "?1234"},
    };
    for (const auto& c : cases) {
        PassFixture f;
        f.rs.RxBuffer = c.buffer;
        f.pass();
        EXPECT_EQ(f.hooks.tmcRecords, c.records) << c.legend;
        EXPECT_EQ(f.rs.RxBuffer, c.left) << c.legend;
        EXPECT_EQ(f.rs.TmcSeenThisPass, !c.records.empty()) << c.legend;
        EXPECT_EQ(f.hooks.called("tmcStationSwitching"), !c.records.empty()) << c.legend;
    }
}

// In a 3000-character buffer the record is still removed and TmcSeenThisPass set, but nothing is
// handed to the hooks.
TEST(PassTmc, LongBufferCutsRecordsWithoutDecodingThem) {
    PassFixture f;
    f.rs.RxBuffer = std::string(3000, '.') + "?ABCDEFGH?";
    f.pass();
    EXPECT_TRUE(f.hooks.tmcRecords.empty());
    EXPECT_TRUE(f.rs.TmcSeenThisPass);
    EXPECT_EQ(f.rs.RxBuffer.size(), 3000u);
}

// A 546-character buffer with three question marks ends up 440 long and begins with the q filler.
TEST(PassTmc, StrayQuestionMarksInALongBufferShortenIt) {
    PassFixture f;
    f.rs.RxBuffer = "?abc?" + std::string(40, 'q') + "?" + std::string(500, 'r');
    f.pass();
    EXPECT_EQ(f.rs.RxBuffer.size(), 440u);
    EXPECT_EQ(f.rs.RxBuffer.substr(0, 5), std::string(5, 'q')) << "from its tenth character";
}

// Each of these phases puts the link back to Idle without reading the bytes waiting at the port.
// Only NoPortOpened also reports a link failure.
TEST(PassEntry, LinkPhases) {
    struct Case {
        const char* legend;
        LinkStage phase;
        bool failure;
    } cases[] = {{"no port opened", LinkStage::NoPortOpened, true},
                 {"search finished", LinkStage::Searched, false},
                 {"set-up started", LinkStage::SetUp, false}};
    for (const auto& c : cases) {
        PassFixture f;
        f.rs.LinkPhase = c.phase;
        f.port.arrive(1, kGga + "\r\n" + kGga + "\r\n");
        f.pass();
        EXPECT_EQ(f.rs.LinkPhase, LinkStage::Idle) << c.legend;
        EXPECT_EQ(f.hooks.called("linkFailure"), c.failure) << c.legend;
        EXPECT_EQ(f.rs.RxBuffer, "") << c.legend << ": nothing is read";
    }
}

// A pass while stopped with a full redraw request redraws from the state already held. It rates
// the unknown HDOP as 50, copies LatText into PrevLatText, clears the request and keeps Speed 42.
TEST(PassEntry, RedrawWhileStopped) {
    PassFixture f;
    f.rs.AcquisitionRunning = false;
    f.port.close();
    f.rs.Speed = 42;
    f.rs.LatText = "4807.038";
    f.rs.RedrawRequest = Redraw::LabelsAndInstruments;
    f.pass();
    EXPECT_EQ(f.rs.Hdop, 50) << "an unknown HDOP rates as poor";
    EXPECT_EQ(f.rs.GsvSeen, 1);
    EXPECT_EQ(f.rs.PrevLatText, "4807.038");
    EXPECT_EQ(f.rs.RedrawRequest, Redraw::None);
    EXPECT_EQ(f.rs.Speed, 42);
    EXPECT_EQ(f.hooks.calls, (std::vector<std::string>{"refreshOdometerLabel", "positionText", "labelBlock",
                                                        "speedLabels", "drawSpeedometer 42", "drawInstruments"}));
    // A redraw draws the speedometer but adds no speed sample.
    EXPECT_EQ(f.rs.SpeedSamples, 0) << "a redraw is no sample";

    // Instruments only: the label block does not run, and the instruments show what the labels
    // still show.
    const struct {
        const char* legend;
        double hdop;
        std::uint32_t colour;
    } shown[] = {
        {"good reception", 1.2, ReceptionGreen},
        {"fair reception", 3, ReceptionYellow},
        {"no HDOP yet: the shortest bar, red as the label's rating", 0, ReceptionRed},
    };
    // SCOPED_TRACE tags every failure inside the loop with the row's legend.
    for (const auto& c : shown) {
        SCOPED_TRACE(c.legend);
        PassFixture g;
        g.rs.AcquisitionRunning = false;
        g.rs.Speed = 42;
        g.rs.Hdop = c.hdop;
        g.rs.RedrawRequest = Redraw::InstrumentsOnly;
        g.pass();
        // An HDOP of 0 is replaced by 50, while known values stay.
        EXPECT_EQ(g.rs.Hdop, c.hdop == 0 ? 50 : c.hdop);
        EXPECT_EQ(g.rs.ReceptionColour, c.colour) << "the bar in the colour of the label's rating";
        EXPECT_EQ(g.rs.Speed, 42) << "the speed the labels show stays";
        // An instruments-only request skips the label block and draws only the speedometer and the
        // instruments.
        EXPECT_EQ(g.hooks.calls, (std::vector<std::string>{"drawSpeedometer 42", "drawInstruments"}));
        EXPECT_FALSE(g.port.portOpen()) << "a pass while stopped releases the port";
    }
}

// The last pass after a stop closes the port. Only when TMC records were cut in that pass does it
// first write the given bytes to port 1.
TEST(PassEnd, FinalPassAfterStopClosesThePort) {
    struct Case {
        const char* legend;
        std::string buffer;
        std::string written;
    } cases[] = {
        {"after TMC records the receiver is told to stop", std::string(60, '.') + "?ABCDEFGH?", "\xFF\x53\x78\x78\x53"},
        {"without TMC nothing is sent", std::string(60, '.'), ""},
    };
    for (const auto& c : cases) {
        PassFixture f;
        f.rs.AcquisitionRunning = false;
        f.rs.RxBuffer = c.buffer;
        f.pass();
        EXPECT_FALSE(f.port.portOpen()) << c.legend;
        EXPECT_EQ(f.port.port(1)->written, c.written) << c.legend;
    }
}

// A stopped pass with StaleCount at 180 shows one error box titled "No fix" and resets the count
// to 0.
TEST(PassEnd, StaleCountMessage) {
    PassFixture f;
    f.rs.AcquisitionRunning = false;
    f.rs.StaleCount = 180;
    f.pass();
    ASSERT_EQ(f.boxes.boxes.size(), 1u);
    EXPECT_EQ(f.boxes.boxes[0].title, "No fix");
    EXPECT_EQ(f.boxes.boxes[0].text, "No fix for too long");
    EXPECT_EQ(f.boxes.boxes[0].icon, MsgIcon::Error);
    EXPECT_EQ(f.rs.StaleCount, 0);

    PassFixture g;
    g.rs.StaleCount = 180;
    g.pass();
    // The same count while running produces no box, because a running pass ends before that step.
    EXPECT_TRUE(g.boxes.boxes.empty()) << "while running the pass ends before the message";
}

// With StaleCount at 1000 a no-fix GGA disables the timer and issues the Start/Stop command.
TEST(PassEnd, NoFixForTooLongStops) {
    PassFixture f;
    f.rs.StaleCount = 1000;
    f.rs.RxBuffer = std::string(30, ' ') + "$GPGGA,,,,,,0,00,99.99,,M,,M,,*66\r\n$GP";
    f.pass();
    EXPECT_FALSE(f.window.timerEnabled());
    EXPECT_TRUE(f.hooks.called(kStartStopClicked));
}

// The menu caption reads "Start", so the pass only turns the timer off and issues no command,
// which here would start a new search.
TEST(PassEnd, NoFixStopOnlyWhileItemZeroOffersStop) {
    // After a Stop item 0 offers Start again: the same command would start a new search.
    PassFixture f;
    f.window.setMenuCaption(ctl::Menu, cmd::Menu::StartStop, "Start");
    f.rs.StaleCount = 1000;
    f.rs.RxBuffer = std::string(30, ' ') + "$GPGGA,,,,,,0,00,99.99,,M,,M,,*66\r\n$GP";
    f.pass();
    EXPECT_FALSE(f.hooks.called(kStartStopClicked));
    EXPECT_FALSE(f.rs.AcquisitionRunning);
    EXPECT_FALSE(f.window.timerEnabled());
}

// The silence ladder runs once 5000 ms have passed without a sentence; 4900 ms is not enough.
TEST(PassSilence, LadderRunsAfterFiveSeconds) {
    PassFixture f;
    f.clock.advance(4900);
    f.pass();
    EXPECT_FALSE(f.hooks.called("silenceLadder"));
    f.clock.advance(100);
    f.pass();
    EXPECT_TRUE(f.hooks.called("silenceLadder"));

    PassFixture g;
    // When the ladder reports DisplaysReset, the waiting GGA is not decoded, yet the instruments
    // are still drawn and Speed ends at 0.
    g.hooks.silence = SilenceOutcome::DisplaysReset;
    g.rs.Speed = 30;
    g.rs.RxBuffer = kGga + "\r\n$GP";
    g.clock.advance(6000);
    g.pass();
    EXPECT_EQ(g.rs.Speed, 0) << "the pass goes on with the instruments and ends with speed 0";
    EXPECT_EQ(g.rs.LatText, "") << "nothing was decoded";
    EXPECT_TRUE(g.hooks.called("drawInstruments"));
}

TEST(PassInfo, FastDrivingOpensTheInfoWindowAtSecondTen) {
    PassFixture f;
    // Half a day plus 9.95 seconds sets the time of day just short of second ten past noon.
    f.clock.setTimeOfDay(0.5 + 9.95 / 86400);
    f.rs.Speed = 250;
    f.rs.VtgSpeedKmh = 250;
    // A VTG at 250 km/h, matching the Speed and VtgSpeedKmh set above.
    f.rs.RxBuffer = "$GPVTG,054.7,T,034.4,M,135.0,N,250.0,K*4B\r\n$GPGGA,123519,";
    f.pass();
    EXPECT_TRUE(f.hooks.called(kInfoClicked));
}
