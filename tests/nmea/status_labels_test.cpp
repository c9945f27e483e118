/*
 * Tests the captions that the status label writers put into a window from a ReceiverState, and the
 * labels that a running acquisition and the replay tool leave behind after decoding sentences. The
 * Labels helper bundles a receiver record, a recording window and the test label texts, so one
 * case can set record fields, write the label block and read back one caption. RunningAcquisition
 * drives the program's pass loop over a scripted serial port, advancing the fixture clock before
 * each pass. The replay test runs the replay tool with the German language file and searches its
 * JSON pass lines for captions.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/core/presenter.h"
#include "nmea/fix_timing.h"
#include "nmea/reception.h"
#include "support/conductor_fixture.h"
#include "support/label_texts.h"
#include "tools/replay/replay.h"

using namespace skyvane;
using skyvane::test::DecimalSeparator;
using skyvane::test::LabelTexts;

namespace {

const std::string kGga = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47";
const std::string kVtg = "$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*48";
// GSV sample reporting 11 satellites in view, used to check what a GSV pass rewrites.
const std::string kGsv = "$GPGSV,3,1,11,03,03,111,00,04,15,270,00,06,01,010,00,13,06,292,00*74";

// Each test case builds a fresh Labels, so no reception, DGPS or buffer state carries over from an
// earlier case.
struct Labels {
    ReceiverState rs;
    RecordingWindow window;
    LanguageTable texts = LabelTexts();

    // The label block as a pass shows it, with the reception it notes first.
    void showBlock() {
        NoteReception(rs);
        WriteLabelBlock(rs, window, texts);
    }
    // Writes the whole block but returns only the named caption, so the other labels are written
    // too and can still be read from the window.
    std::string block(const char* label) {
        showBlock();
        return window.caption(label);
    }
};

// Bounds traced by the cases: below 2 is good, 2 through 4 is fair, above 4 is poor, and 0 or
// below is none. A leading zero is dropped (0.9 shows ".9"), and the blank after "hdop" gives way
// to the minus sign, so -1 reads "hdop-1".
TEST(ReceptionLabel, RatingAndColourFollowHdop) {
    struct Case {
        const char* legend;
        double hdop;
        std::string caption;
        std::uint32_t colour;
    } cases[] = {
        {"below 2 is good", 1.9, "hdop 1.9 good", ReceptionGreen},
        {"a fraction shows without its zero", 0.9, "hdop .9 good", ReceptionGreen},
        {"2 is fair", 2, "hdop 2 fair", ReceptionYellow},
        {"4 is still fair", 4, "hdop 4 fair", ReceptionYellow},
        {"above 4 is poor", 4.1, "hdop 4.1 poor", ReceptionRed},
        {"the redraw's stand-in 50 is poor", 50, "hdop 50 poor", ReceptionRed},
        {"0 is no reception", 0, "hdop 0 none", ReceptionRed},
        {"a negative value is no reception either", -1, "hdop-1 none", ReceptionRed},
    };
    for (const auto& c : cases) {
        Labels l;
        l.rs.Hdop = c.hdop;
        EXPECT_EQ(l.block("GPS_Empfang"), c.caption) << c.legend;
        EXPECT_EQ(l.rs.ReceptionColour, c.colour) << c.legend;
    }
}

// Colours pack red in the low byte, green in the next and blue above it, so yellow, being red plus
// green, is 0x00FFFF.
TEST(ReceptionLabel, ColoursAreRedPlus256GreenPlus65536Blue) {
    EXPECT_EQ(ReceptionRed, 0x0000FFu);
    EXPECT_EQ(ReceptionGreen, 0x00FF00u);
    EXPECT_EQ(ReceptionYellow, 0x00FFFFu);
}

// A non-negative number keeps its leading blank in the outer caption ("54" becomes " 54 kmh"),
// while the inner caption is the bare number.
TEST(SpeedLabels, OuterLabelHasTheBlankTheInnerOneNot) {
    struct Case {
        const char* legend;
        std::int16_t speed;
        std::string outer, inner;
    } cases[] = {
        {"driving", 54, " 54 kmh", "54"},
        {"standing", 0, " 0 kmh", "0"},
        {"three digits", 130, " 130 kmh", "130"},
    };
    for (const auto& c : cases) {
        Labels l;
        l.rs.Speed = c.speed;
        WriteSpeedLabels(l.rs, l.window, l.texts);
        EXPECT_EQ(l.window.caption("Geschwindigkeit"), c.outer) << c.legend;
        EXPECT_EQ(l.window.caption("Geschwindigkeit2"), c.inner) << c.legend;
    }
}

// The fill is the RxBuffer length against a 5000-character cap: 125 characters is 2.5 % and shows
// 2, 175 is 3.5 % and shows 4, so ties go to the even neighbour.
TEST(BufferLabel, FillInPercentRoundedHalfToEven) {
    struct Case {
        const char* legend;
        std::size_t length;
        std::string caption;
    } cases[] = {
        {"empty", 0, "buf 0%"},
        {"2.5 rounds down to even", 125, "buf 2%"},
        {"3.5 rounds up to even", 175, "buf 4%"},
        {"the 5000-character cap is 100 %", 5000, "buf 100%"},
    };
    for (const auto& c : cases) {
        Labels l;
        // Only the length counts for the caption, so any filler character will do.
        l.rs.RxBuffer.assign(c.length, 'x');
        EXPECT_EQ(l.block("Buffer"), c.caption) << c.legend;
    }
}

// Altitude and geoid get one decimal (-12.25 shows -12.3), units are lower-cased, and an empty
// unit leaves two blanks before the parenthesis.
TEST(AltitudeLabel, UnitsInLowerCaseNumbersWithTheLocaleSeparator) {
    struct Case {
        const char* legend;
        char separator;
        double altitude;
        float geoid;
        std::string unit;
        std::string caption;
    } cases[] = {
        {"metres, point", '.', 545.4, 46.9f, "M", "alt 545.4 m (GeoID 46.9 m)"},
        {"metres, comma", ',', 545.4, 46.9f, "M", "alt 545,4 m (GeoID 46,9 m)"},
        {"feet below sea level", '.', -12.25, 48.0f, "F", "alt -12.3 f (GeoID 48.0 f)"},
        {"nothing received yet", '.', 0, 0, "", "alt 0.0  (GeoID 0.0 )"},
    };
    for (const auto& c : cases) {
        // Declared inside the loop, so the separator applies to this case only and ends with the
        // iteration.
        DecimalSeparator separator(c.separator);
        Labels l;
        l.rs.Altitude = c.altitude;
        l.rs.GeoidSeparation = c.geoid;
        l.rs.AltitudeUnit = l.rs.GeoidUnit = c.unit;
        EXPECT_EQ(l.block("GPS_Hoehe"), c.caption) << c.legend;
    }
}

// The three counts appear as shown/in view/in use; the string fields are printed as stored, so
// "08" keeps its zero.
TEST(SatellitesLabel, ShownInViewAndInUse) {
    Labels l;
    l.rs.SatsShown = "9";
    l.rs.SatsInView = 12;
    l.rs.SatsInUse = "08";
    EXPECT_EQ(l.block("GPS_Satelliten"), "sats 9/12/08");
}

// DGPS is named only at fix quality 2; a station of 0000 counts as none and is left out, and the
// age string is printed as given.
TEST(DgpsLabel, Forms) {
    struct Case {
        const char* legend;
        double fixQuality;
        std::string age, station;
        std::string caption;
    } cases[] = {
        {"DGPS with its station", 2, "2.0", "0120", "DGPS age 2.0 station 0120"},
        {"DGPS without a station", 2, "1", "", "DGPS age 1"},
        {"station 0 is no station", 2, "3", "0000", "DGPS age 3"},
        {"GPS fix, DGPS never seen", 1, "1", "", "no DGPS"},
        {"no fix", 0, "1", "", "no DGPS"},
    };
    for (const auto& c : cases) {
        Labels l;
        // Marks the pass as one that decoded a GGA; the station test below shows that without this
        // the previously shown station is kept.
        l.rs.GgaSeen = 1;
        l.rs.FixQuality = c.fixQuality;
        l.rs.DgpsAge = c.age;
        l.rs.DgpsStation = c.station;
        EXPECT_EQ(l.block("GPS_DGPS"), c.caption) << c.legend;
    }
}

TEST(DgpsLabel, LostCorrectionsShowHowLongAgo) {
    // CycleTime is a fraction of a day: 0.5 is noon, and adding 125/86400 gives 12:02:05.
    const double t12_00_00 = 0.5, t12_02_05 = 0.5 + 125.0 / 86400;
    Labels l;
    l.rs.GgaSeen = 1;
    l.rs.FixQuality = 2;
    l.rs.CycleTime = t12_00_00;
    // With fix quality 2 and no age, the caption ends in a blank; this pass also records when DGPS
    // was last seen.
    EXPECT_EQ(l.block("GPS_DGPS"), "DGPS age ");

    l.rs.FixQuality = 1;
    l.rs.CycleTime = t12_02_05;
    // Falling back to a GPS fix shows the time since the last DGPS pass: 12:02:05 minus 12:00:00
    // is 00:02:05.
    EXPECT_EQ(l.block("GPS_DGPS"), "DGPS lost 00:02:05");

    // A lost fix ends the story: a later GPS fix has no DGPS to miss.
    l.rs.FixQuality = 0;
    EXPECT_EQ(l.block("GPS_DGPS"), "no DGPS");
    l.rs.FixQuality = 1;
    EXPECT_EQ(l.block("GPS_DGPS"), "no DGPS");
}

// From 23:59:00 to 00:01:30 is 60 + 90 = 150 seconds, so the lost time wraps across the day
// boundary instead of going negative.
TEST(DgpsLabel, LostAcrossMidnight) {
    Labels l;
    l.rs.GgaSeen = 1;
    l.rs.FixQuality = 2;
    l.rs.CycleTime = 1 - 60.0 / 86400;  // 23:59:00
    l.showBlock();
    l.rs.FixQuality = 1;
    l.rs.CycleTime = 90.0 / 86400;  // 00:01:30
    EXPECT_EQ(l.block("GPS_DGPS"), "DGPS lost 00:02:30");
}

// A pass without a GGA keeps showing the station from the last GGA pass, even though the record's
// station has been cleared.
TEST(DgpsLabel, StationStaysThroughPassesWithoutGga) {
    Labels l;
    l.rs.FixQuality = 2;
    l.rs.GgaSeen = 1;
    l.rs.DgpsAge = "2.0";
    l.rs.DgpsStation = "0120";
    l.showBlock();
    // The next pass decoded an RMC: the station, a value of one pass, is gone again.
    l.rs.GgaSeen = 0;
    l.rs.DgpsStation.clear();
    EXPECT_EQ(l.block("GPS_DGPS"), "DGPS age 2.0 station 0120");
}

// Three decimals, rounded to the metre: 12.3456 km shows 12.346.
TEST(OdometerLabel, ThreeDecimalsAndUnit) {
    struct Case {
        const char* legend;
        char separator;
        double km;
        std::string caption;
    } cases[] = {
        {"nothing driven", '.', 0, "0.000 km"},
        {"rounded to metres", '.', 12.3456, "12.346 km"},
        {"comma", ',', 12.3456, "12,346 km"},
    };
    for (const auto& c : cases) {
        DecimalSeparator separator(c.separator);
        Labels l;
        l.rs.Odometer = c.km;
        WriteOdometerLabel(l.rs, l.window, l.texts);
        EXPECT_EQ(l.window.caption("Kilometer"), c.caption) << c.legend;
    }
}

TEST(ClockLabel, ShowsTheClockText) {
    Labels l;
    l.rs.ClockText = "9:05:07";
    WriteClockLabel(l.rs, l.window);
    EXPECT_EQ(l.window.caption("Uhrzeit"), "9:05:07");
}

// The program's own acquisition on a scripted port: the labels as the passes leave them.
struct RunningAcquisition : test::ConductorFixture<> {
    // Opens port 1, enables the timer and resets the link state at the current tick, with the fix
    // wait starting at the whole-second time of day, so passes run as they would after the link
    // has opened.
    RunningAcquisition() : ConductorFixture(Options().withPorts({1})) {
        port.setCommPort(1);
        port.open();
        window.setCaption("Uhrzeit", "Uhrzeit");
        window.setTimerEnabled(true);
        acq.texts = LabelTexts();
        acq.rs.AcquisitionRunning = true;
        acq.rs.resetForLinkOpened(clock.tickCount());
        acq.rs.FixWaitStart = WholeSecondTimeOfDay(clock);
    }

    // The sentences arrive together, followed by the start of one more so that the last is
    // framed too; each pass then frames one.
    void receive(const std::vector<std::string>& sentences) {
        std::string bytes;
        for (const auto& s : sentences) bytes += s + "\r\n";
        port.arrive(1, bytes + "$GPTXT," + std::string(60, '-'));
    }
    PassReport pass() {
        // Advances the clock by 100 before each pass, so every pass sees time moving on.
        clock.advance(100);
        return acq.runPass();
    }
};

// With no GSV yet, the shown count repeats the GGA's in-use "08" and in view stays 0. The latitude
// 4807.038 converts as 48 + 7.038/60 = 48.11730 degrees.
TEST(LabelsAfterAPass, BeforeAnyGsvTheSatellitesLabelRepeatsTheGgaCount) {
    RunningAcquisition a;
    a.receive({kGga});
    ASSERT_EQ(a.pass().sentence, kGga);
    EXPECT_EQ(a.window.caption("GPS_Satelliten"), "sats 08/0/08");
    EXPECT_EQ(a.window.caption("GPS_Empfang"), "hdop .9 good");
    EXPECT_EQ(a.window.caption("GPS_Hoehe"), "alt 545.4 m (GeoID 46.9 m)");
    EXPECT_EQ(a.window.caption("GPS_Status"), "GPS fix");
    EXPECT_EQ(a.window.caption("GPS_Bgrad"), "48.11730\xB0 North");
    EXPECT_EQ(a.window.caption("Uhrzeit"), "12:35:19");
}

// The first pass frames the VTG; every caption is then overwritten with a marker so the GSV pass
// can be checked for which labels it rewrote.
TEST(LabelsAfterAPass, GsvRefreshesTheBlockButNotTheSpeedLabels) {
    RunningAcquisition a;
    a.receive({kVtg, kGsv});
    ASSERT_EQ(a.pass().sentence, kVtg);
    EXPECT_NE(a.window.caption("Geschwindigkeit2"), "");

    for (const char* label : {"GPS_Satelliten", "Buffer", "GPS_Empfang", "GPS_Hoehe", "GPS_DGPS",
                              "Geschwindigkeit", "Geschwindigkeit2"})
        a.window.setCaption(label, "as before");
    ASSERT_EQ(a.pass().sentence, kGsv);

    // Shown is 0, in view is the GSV's 11, and in use is empty because no GGA has been decoded.
    EXPECT_EQ(a.window.caption("GPS_Satelliten"), "sats 0/11/");
    for (const char* label : {"Buffer", "GPS_Empfang", "GPS_Hoehe", "GPS_DGPS"})
        EXPECT_NE(a.window.caption(label), "as before") << label;
    EXPECT_EQ(a.window.caption("Geschwindigkeit"), "as before");
    EXPECT_EQ(a.window.caption("Geschwindigkeit2"), "as before");
}

// Replaces the record with an empty one and calls Ablauf directly with a labels-and-instruments
// redraw request, so every checked caption comes from default values rather than from any
// sentence.
TEST(LabelsAfterAPass, RedrawAtStartUpFillsTheLabelsFromTheEmptyRecord) {
    RunningAcquisition a;
    a.acq.rs = ReceiverState{};
    a.acq.rs.RedrawRequest = Redraw::LabelsAndInstruments;
    a.acq.Ablauf();

    EXPECT_EQ(a.window.caption("Kilometer"), "0.000 km");
    EXPECT_EQ(a.window.caption("GPS_Empfang"), "hdop 50 poor");
    EXPECT_EQ(a.window.caption("GPS_DGPS"), "no DGPS");
    // No position yet: a place holder, and no hemisphere named.
    EXPECT_EQ(a.window.caption("GPS_Bgrad"), "dd.ddddd\xB0");
    EXPECT_EQ(a.window.caption("GPS_Lgrad"), "dd.ddddd\xB0");
    EXPECT_EQ(a.window.caption("Geschwindigkeit"), " 0 kmh");
}

// The shipped German texts over the recorded drive, as the replay tool shows them.
TEST(LabelsInTheReplay, GermanCaptionsAtTheEndOfTheDrive) {
    // The test is skipped rather than failed when either the sample drive or the German language
    // file is absent.
    ReplayOptions options;
    options.file = SKYVANE_SOURCE_DIR "/tools/replay/samples/drive.nmea";
    options.languageFile = SKYVANE_SOURCE_DIR "/i18n/languages/German.lng";
    if (!std::ifstream(options.file) || !std::ifstream(options.languageFile))
        GTEST_SKIP() << "sample drive or German language file missing";
    std::ostringstream out, err;
    ASSERT_EQ(runReplay(options, out, err), 0) << err.str();

    std::istringstream lines(out.str());
    std::string line, first, last;
    while (std::getline(lines, line))
        if (line.rfind("{\"pass\"", 0) == 0) (first.empty() ? first : last) = line;
    ASSERT_FALSE(last.empty());

    // At the start there is no fix yet and the satellite-search timer stands at 0:00.
    EXPECT_NE(first.find("\"GPS_Status\":\"Kein Fix\""), std::string::npos) << first;
    EXPECT_NE(first.find("\"GPS_FIX\":\"Suche Satelliten... 0:00 min\""), std::string::npos) << first;
    for (const char* expected : {
             "\"GPS_Status\":\"DGPS-Fix\"",
             "\"GPS_FIX\":\"Fix 00:01:02 (TTFF 0:03 min)\"",
             "\"GPS_Satelliten\":\"Sats: 9 empf., 9 sichtbar, 08 genutzt\"",
             "\"GPS_Empfang\":\"Empfang (HDOP): .9 (gut)\"",
             "\"Geschwindigkeit\":\" 80 km/h\"",
             "\"GPS_Bgrad\":\"52.53128\xC2\xB0 Nord\"",
             "\"GPS_Lgrad\":\"13.41570\xC2\xB0 Ost\"",
             "\"Kilometer\":\"1.452 km\"",
         })
        EXPECT_NE(last.find(expected), std::string::npos) << expected << "\n" << last;
}

}  // namespace
