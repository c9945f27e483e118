// The acquisition draws the instruments on the boxes its surface provider hands out: under the
// conditions of the decoding pass, and all of them from the stored state after a layout change.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/core/acquisition.h"
#include "instruments/recording_surface.h"
#include "nmea/reception.h"
#include "support/conductor_fixture.h"

using namespace skyvane;
using Kind = SurfaceOp::Kind;

namespace {

// The five boxes at their design sizes.
const std::vector<test::SurfaceBox> DesignBoxes = {
    {"Anzeige_Tacho", 2895, 2895, 11.25}, {"Anzeige_Kompass", 2355, 2355, 9},  {"Anzeige_Empfang", 555, 1785, 20.25},
    {"Anzeige_Sats", 2895, 2895, 8.25},   {"Anzeige_Hoehe", 3600, 1650, 8.25},
};

struct CountingEvents : EventPump {
    int served = 0;
    std::function<void()> whileServing;
    void serveEvents() override {
        ++served;
        if (whileServing) whileServing();
    }
};

class AcquisitionDrawing : public ::testing::Test,
                           protected test::ConductorFixture<Acquisition, RecordingWindow, CountingEvents> {
protected:
    AcquisitionDrawing() : ConductorFixture(Options().startAt(50000).withPorts({1}).withSurfaces(DesignBoxes)) {}
};

// The needle's tip on the design dial (2895 twips, 11.25 pt) at a speed.
double needleTipY(int speed) { return 1447 + (1447 - 168.75 * 720 / 190) * std::sin((135 + speed) / 50.0); }

TEST_F(AcquisitionDrawing, RedrawWhileStoppedDrawsAllThree) {
    acq.rs.RedrawRequest = Redraw::InstrumentsOnly;
    acq.rs.Course = 90;
    acq.rs.SatsInUse = "07";
    acq.rs.Speed = 79;  // what the speed labels show
    acq.rs.SpeedSamples = 20;
    acq.rs.SpeedMean = 60;
    acq.runPass();
    const auto lines = surfaces["Anzeige_Tacho"].lines();
    ASSERT_FALSE(lines.empty()) << "the speedometer was drawn";
    EXPECT_NEAR(lines.back().y2, needleTipY(79), 1e-9) << "the needle at the speed the labels show";
    EXPECT_EQ(acq.rs.SpeedSamples, 20) << "a redraw is no sample";
    EXPECT_EQ(acq.rs.SpeedMean, 60);
    EXPECT_FALSE(surfaces["Anzeige_Kompass"].ops.empty());
    const auto bars = surfaces["Anzeige_Empfang"].opsOf(Kind::FilledRectangle);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(bars[0].y2, 1606) << "the redraw's stand-in HDOP 50 draws the shortest bar";
    EXPECT_EQ(bars[0].colour, ReceptionRed) << "red as the rating of no HDOP";
}

// Running or paused, a layout change draws every instrument at once from what is stored, and
// changes nothing of it: no pass runs, no sample is taken, no stand-in HDOP is stored.
TEST_F(AcquisitionDrawing, ALayoutChangeWhileRunningDrawsEveryInstrumentFromTheStoredState) {
    const struct {
        const char* legend;
        bool paused;
        double hdop;
        Colour colour;
        double barTop;
    } cases[] = {
        {"running, fair reception", false, 3, ReceptionYellow, 357},
        {"paused, no HDOP yet: the shortest bar", true, 0, ReceptionRed, 1606},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        test::RecordingSurfaces fresh{DesignBoxes};
        acq.setSurfaces(&fresh);
        acq.rs.AcquisitionRunning = true;
        acq.rs.Paused = c.paused;
        acq.rs.RedrawRequest = Redraw::InstrumentsOnly;
        acq.rs.Speed = 79;
        acq.rs.SpeedSeen = 0;
        acq.rs.GsvSeen = 0;
        acq.rs.Hdop = c.hdop;
        acq.rs.ReceptionColour = 0;  // a value of the last pass, which did not rate
        acq.rs.SatsInUse = "07";
        acq.rs.SpeedSamples = 20;
        acq.rs.SpeedMean = 60;
        acq.rs.RxBuffer = "$GPGGA,1";
        const ProfileState profileBefore = acq.profile;

        acq.redrawInstruments();
        for (auto& [name, box] : fresh) EXPECT_FALSE(box->ops.empty()) << name;
        EXPECT_NEAR(fresh["Anzeige_Tacho"].lines().back().y2, needleTipY(79), 1e-9);
        const auto bars = fresh["Anzeige_Empfang"].opsOf(Kind::FilledRectangle);
        ASSERT_EQ(bars.size(), 1u);
        EXPECT_EQ(bars[0].y2, c.barTop);
        EXPECT_EQ(bars[0].colour, c.colour) << "in the colour of the label's rating";
        EXPECT_EQ(acq.rs.RedrawRequest, Redraw::None) << "done";
        EXPECT_EQ(acq.rs.SpeedSamples, 20);
        EXPECT_EQ(acq.rs.SpeedMean, 60);
        EXPECT_EQ(acq.rs.Hdop, c.hdop);
        EXPECT_EQ(acq.rs.SpeedSeen, 0);
        EXPECT_EQ(acq.rs.GsvSeen, 0);
        EXPECT_EQ(acq.rs.RxBuffer, "$GPGGA,1") << "no pass ran";
        EXPECT_EQ(acq.profile.AltitudeCursor, profileBefore.AltitudeCursor) << "no profile sample";
        EXPECT_EQ(acq.profile.SpeedLength, profileBefore.SpeedLength);
        EXPECT_EQ(acq.profile.MeanAltitudeCount, profileBefore.MeanAltitudeCount);
    }
}

// A layout change that comes while a pass serves events is drawn once the pass is done, also
// when the pass itself draws nothing (no sentence waited).
TEST_F(AcquisitionDrawing, ALayoutChangeDuringAPassIsDrawnWhenThePassIsDone) {
    acq.rs.AcquisitionRunning = true;
    acq.rs.PrevSentenceAt = clock.tickCount();
    acq.rs.Speed = 79;
    bool drawnInside = false;
    events.whileServing = [&] {
        events.whileServing = nullptr;
        acq.rs.RedrawRequest = Redraw::InstrumentsOnly;
        acq.redrawInstruments();
        drawnInside = !surfaces["Anzeige_Tacho"].ops.empty();
    };
    acq.runPass();
    EXPECT_FALSE(drawnInside) << "not in the middle of the pass";
    for (auto& [name, box] : surfaces) EXPECT_FALSE(box->ops.empty()) << name;
    EXPECT_NEAR(surfaces["Anzeige_Tacho"].lines().back().y2, needleTipY(79), 1e-9);
    EXPECT_EQ(acq.rs.RedrawRequest, Redraw::None);
}

TEST_F(AcquisitionDrawing, EachInstrumentUnderItsOwnCondition) {
    struct Case {
        const char* legend;
        int speedSeen, speed;
        double hdop;
        bool compass, bar;
    } cases[] = {
        {"moving with an HDOP", 1, 40, 1.1, true, true},
        {"standing: the compass keeps its course", 1, 0, 1.1, false, true},
        {"no HDOP: the bar keeps its drawing", 1, 40, 0, true, false},
        {"no speed in this pass", 0, 40, 2, false, true},
    };
    for (const auto& c : cases) {
        test::RecordingSurfaces fresh{DesignBoxes};
        acq.setSurfaces(&fresh);
        acq.rs.RedrawRequest = Redraw::None;
        acq.rs.SpeedSeen = c.speedSeen;
        acq.rs.Speed = static_cast<std::int16_t>(c.speed);
        acq.rs.Hdop = c.hdop;
        const int servedBefore = events.served;
        acq.drawInstruments();
        EXPECT_EQ(!fresh["Anzeige_Kompass"].ops.empty(), c.compass) << c.legend;
        EXPECT_EQ(events.served - servedBefore, c.compass ? 1 : 0) << c.legend;
        EXPECT_EQ(!fresh["Anzeige_Empfang"].ops.empty(), c.bar) << c.legend;
        EXPECT_TRUE(fresh["Anzeige_Tacho"].ops.empty()) << "the speedometer has its own call";
    }
}

// The pass lets queued events run once the compass is drawn, and before the sky view.
TEST_F(AcquisitionDrawing, EventsRunBetweenTheCompassAndTheSkyView) {
    acq.rs.SpeedSeen = 1;
    acq.rs.Speed = 40;
    acq.rs.GsvSeen = 1;
    std::vector<std::size_t> compassOps, skyOps;
    events.whileServing = [&] {
        compassOps.push_back(surfaces["Anzeige_Kompass"].ops.size());
        skyOps.push_back(surfaces["Anzeige_Sats"].ops.size());
    };
    acq.drawInstruments();
    EXPECT_EQ(compassOps, std::vector<std::size_t>{surfaces["Anzeige_Kompass"].ops.size()}) << "once, the needle drawn";
    EXPECT_EQ(skyOps, std::vector<std::size_t>{0}) << "the sky view not yet begun";
    EXPECT_FALSE(surfaces["Anzeige_Sats"].ops.empty());
}

// A drive's state as the labels show it: speed and its statistics, course, fair reception and
// four satellites in view.
void storeADrive(ReceiverState& rs) {
    rs.Speed = 64;
    rs.SpeedSamples = 30;
    rs.SpeedMean = 51;
    rs.SpeedMax = 88;
    rs.Course = 212;
    rs.Hdop = 2.4;
    rs.ReceptionColour = ReceptionYellow;
    rs.SatsInUse = "06";
    rs.AltitudeSmoothed = 377;
    for (int n : {3, 11, 19, 27}) {
        rs.Satellites[n].InView = 1;
        rs.Satellites[n].Elevation = 10 + 2 * n;
        rs.Satellites[n].Azimuth = 12 * n;
        rs.Satellites[n].Snr = 15 + n;
    }
}

// Drawing from the stored state reads it and changes none of it, and a second drawing of the
// same state into fresh boxes is the same picture.
TEST_F(AcquisitionDrawing, DrawingTheStoredStateChangesItNotAndDrawsTheSameAgain) {
    ReceiverState& rs = acq.rs;
    storeADrive(rs);
    acq.profile.MinAltitude = ProfileState::NoMinimum;
    for (float altitude : {350.0f, 362.0f, 377.0f}) sampleProfile(acq.profile, 3600, altitude, 64, true, false);
    const ReceiverState stateBefore = rs;
    const ProfileState profileBefore = acq.profile;

    test::RecordingSurfaces first(DesignBoxes), second(DesignBoxes);
    for (test::RecordingSurfaces* drawn : {&first, &second}) {
        acq.setSurfaces(drawn);
        acq.redrawInstruments();
        EXPECT_TRUE(acq.rs == stateBefore);
        EXPECT_TRUE(acq.profile == profileBefore);
    }
    for (auto& [name, box] : first) {
        EXPECT_FALSE(box->ops.empty()) << name;
        EXPECT_TRUE(box->ops == second[name].ops) << name;
    }
}

// What each box shows is read from the conductor, not from its pixels: the inputs of the
// latest drawing, none before the first.
TEST_F(AcquisitionDrawing, ShownInstrumentsAreTheInputsOfTheirLatestDrawing) {
    EXPECT_FALSE(acq.shownInstruments().speedometer);
    EXPECT_FALSE(acq.shownInstruments().compass);
    EXPECT_FALSE(acq.shownInstruments().skyView);
    EXPECT_FALSE(acq.shownInstruments().signalBar);

    storeADrive(acq.rs);
    acq.redrawInstruments();
    InstrumentInputs shown = acq.shownInstruments();
    ASSERT_TRUE(shown.speedometer && shown.compass && shown.skyView && shown.signalBar);
    EXPECT_EQ(shown.speedometer->needle, 64);
    EXPECT_EQ(shown.speedometer->max, 88);
    EXPECT_EQ(shown.compass->course, 212);
    ASSERT_EQ(shown.skyView->satellites.size(), 4u);
    EXPECT_EQ(shown.skyView->satellites[1].Number, 11);
    EXPECT_EQ(shown.signalBar->hdop, 2.4);
    EXPECT_EQ(shown.signalBar->colour, ReceptionYellow) << "from the stored state, the label's rating";

    acq.drawSpeedometer(70);
    EXPECT_EQ(acq.shownInstruments().speedometer->needle, 70) << "the pass's needle";
    EXPECT_EQ(acq.shownInstruments().compass->course, 212) << "the others as they were";
}

TEST_F(AcquisitionDrawing, SpeedometerUsesTheStoredConstants) {
    acq.settings.at(10) = "100";
    acq.settings.at(11) = "720";
    acq.settings.at(12) = "50";
    acq.drawSpeedometer(30);
    const auto texts = surfaces["Anzeige_Tacho"].texts();
    ASSERT_EQ(texts.size(), 6u);
    EXPECT_EQ(texts.back().text, "100");
}

TEST_F(AcquisitionDrawing, WithoutSurfacesNothingIsDrawn) {
    acq.setSurfaces(nullptr);
    acq.rs.RedrawRequest = Redraw::LabelsAndInstruments;
    acq.rs.Hdop = 2;
    acq.drawSpeedometer(50);
    acq.drawInstruments();
    EXPECT_EQ(acq.rs.SpeedSamples, 0) << "drawing takes no sample";
    for (auto& [name, box] : surfaces) EXPECT_TRUE(box->ops.empty()) << name;
}

}  // namespace
