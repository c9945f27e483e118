// The sky view and the profile as the acquisition draws them: real decoding passes in virtual
// time, a scripted receiver on port 1, recording surfaces for the boxes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/core/acquisition.h"
#include "instruments/recording_surface.h"
#include "seams/menu_commands.h"
#include "support/conductor_fixture.h"
#include "support/sentences.h"

using namespace skyvane;

namespace {

using Kind = SurfaceOp::Kind;

const std::string kGga = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47";
const std::string kMoving = "$GPVTG,054.7,T,034.4,M,027.0,N,050.0,K*4B";
const std::string kStanding = "$GPVTG,054.7,T,034.4,M,000.0,N,000.0,K*4B";
const std::string kGsv = "$GPGSV,1,1,02,05,90,000,40,12,00,090,30*7A";

// The conductor with the port search replaced: it opens port 1 and, as the real set-up does,
// puts the profile's minimum back to "none yet".
class ScriptedAcquisition final : public Acquisition, public CommandSteps {
public:
    explicit ScriptedAcquisition(Seams seams) : Acquisition(seams) { setCommandSteps(this); }

protected:
    void NMEA_INIT(Acquisition& acq) override {
        rs.resetForLinkOpened(clock().tickCount());
        resetProfileMinimum(acq);
        rs.PortNumber = 1;
        comm1().setCommPort(1);
        comm1().open();
        rs.LinkPhase = LinkStage::Idle;
    }
};

class ProfileAndSkyInPass : public ::testing::Test, protected test::ConductorFixture<ScriptedAcquisition> {
protected:
    ProfileAndSkyInPass()
        : ConductorFixture(
              Options()
                  .withPorts({1})
                  .withMenuBar(test::MenuBar::CaptionsAndItems)
                  .withTexts({{10, TextColumn, "max#1 min#2 mean#3"}, {11, TextColumn, "no altitude yet"}})
                  .withSurfaces({{"Anzeige_Hoehe", 3120, 2580, 8.25}, {"Anzeige_Sats", 2310, 2310, 9.75}})) {}

    // One tick with the sentence arriving just before it; a sentence is framed once the next
    // one has begun, so each tick decodes the one sent a tick earlier.
    void tick(const std::string& sentence) {
        port.arrive(1, sentence + "\r\n");
        clock.advance(100);
        surfaces["Anzeige_Hoehe"].ops.clear();
        surfaces["Anzeige_Sats"].ops.clear();
        acq.AblaufTimer_Timer();
    }
    std::size_t profileDrawings() { return surfaces["Anzeige_Hoehe"].opsOf(Kind::Polygon).size() / 2; }
};

TEST_F(ProfileAndSkyInPass, MovingThenStoppingThenRestarting) {
    acq.Menu_Click(cmd::Menu::StartStop);
    ASSERT_TRUE(acq.rs.AcquisitionRunning);
    EXPECT_EQ(acq.profile.MinAltitude, ProfileState::NoMinimum);

    tick(kMoving);
    for (int i = 0; i < 6; ++i) {
        tick(kGga);
        tick(kMoving);
    }
    ASSERT_GT(acq.rs.Speed, 0);
    const std::int16_t movingCursor = acq.profile.AltitudeCursor;
    EXPECT_GT(movingCursor, 50) << "several samples at speed";
    EXPECT_EQ(acq.rs.LastDrawnSpeed, acq.rs.Speed);
    EXPECT_EQ(window.caption("Hoehenwerte").substr(0, 3), "max");
    EXPECT_GT(acq.profile.MaxAltitude, 0);

    // Stopping: the smoothed speed falls over a few VTG sentences; the pass in which it
    // reaches 0 records one more sample, then the profile rests.
    std::size_t drawnAsItStopped = 0;
    for (int i = 0; i < 40 && acq.rs.Speed != 0; ++i) {
        tick(i % 2 == 0 ? kStanding : kGga);
        drawnAsItStopped = profileDrawings();
    }
    ASSERT_EQ(acq.rs.Speed, 0);
    EXPECT_EQ(drawnAsItStopped, 1u);
    EXPECT_EQ(acq.rs.LastDrawnSpeed, 0);
    const std::int16_t restingCursor = acq.profile.AltitudeCursor;
    std::size_t drawnAtRest = 0;
    for (int i = 0; i < 8; ++i) {
        tick(i % 2 == 0 ? kGga : kStanding);
        drawnAtRest += profileDrawings();
    }
    EXPECT_EQ(drawnAtRest, 0u);
    EXPECT_EQ(acq.profile.AltitudeCursor, restingCursor);

    // Stop, and Start again: the sweep begins at the left, the minimum is "none yet" again,
    // while the highest value stays.
    acq.Menu_Click(cmd::Menu::StartStop);
    ASSERT_FALSE(acq.rs.AcquisitionRunning);
    const std::int16_t max = acq.profile.MaxAltitude;
    acq.Menu_Click(cmd::Menu::StartStop);
    EXPECT_EQ(acq.profile.AltitudeCursor, 0);
    EXPECT_EQ(acq.profile.AltitudeLength, 0);
    EXPECT_EQ(acq.profile.SpeedCursor, 0);
    EXPECT_EQ(acq.profile.MinAltitude, ProfileState::NoMinimum);
    EXPECT_EQ(acq.profile.MaxAltitude, max);
}

// A receiver with ten fixes a second: the profile takes one sample a second, as from a receiver
// with one, so its scale of distance stays; a fix that starts a new second is always taken.
TEST_F(ProfileAndSkyInPass, FastReceiverAddsOneSampleASecond) {
    // Sentences with their checksum, without the line end that tick() adds.
    const auto line = [](const std::string& body) {
        const std::string s = skyvane::testing::summed(body);
        return s.substr(0, s.size() - 2);
    };
    acq.Menu_Click(cmd::Menu::StartStop);
    tick(kMoving);
    tick(kMoving);
    ASSERT_GT(acq.rs.Speed, 0);
    struct Step {
        const char* time;
        bool sampled;
    } steps[] = {
        {"123519.00", true},  {"123519.10", false}, {"123519.20", false}, {"123519.90", false},
        {"123520.00", true},  {"123520.50", false}, {"123521.40", true},  // the whole second was lost
        {"123521.40", false}, {"123522", true},     {"123522", true},     // no fraction: as designed
        {"", true},
    };
    for (const auto& step : steps) {
        tick(line(std::string("GNGGA,") + step.time + ",4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"));
        tick(kMoving);  // the GGA is decoded in this pass
        EXPECT_EQ(profileDrawings() > 0, step.sampled) << "time " << step.time;
    }
}

TEST_F(ProfileAndSkyInPass, SkyViewFromTheFirstGsvOn) {
    acq.Menu_Click(cmd::Menu::StartStop);
    tick(kGga);
    tick(kMoving);
    EXPECT_TRUE(surfaces["Anzeige_Sats"].ops.empty()) << "no satellites known yet";

    tick(kGsv);
    tick(kGga);  // the GSV sentence is decoded now
    auto circles = surfaces["Anzeige_Sats"].circles();
    ASSERT_EQ(circles.size(), 5u) << "two rings, the zenith and two discs";
    EXPECT_EQ(circles[3].fillColor, rgb(0, 180, 0)) << "satellite 5, SNR 40";
    EXPECT_NEAR(circles[3].x1, 1155, 1e-9);
    EXPECT_NEAR(circles[3].y1, 1155, 1e-9);
    EXPECT_EQ(circles[4].fillColor, rgb(216, 216, 0)) << "satellite 12, SNR 30";
    EXPECT_NEAR(circles[4].x1, 2171.4, 1e-9);

    tick(kMoving);
    EXPECT_FALSE(surfaces["Anzeige_Sats"].ops.empty()) << "every pass draws it from then on";
}

TEST_F(ProfileAndSkyInPass, RedrawWhileStoppedDrawsTheStoredState) {
    acq.Menu_Click(cmd::Menu::StartStop);
    tick(kMoving);
    for (int i = 0; i < 3; ++i) {
        tick(kGga);
        tick(kMoving);
    }
    acq.Menu_Click(cmd::Menu::StartStop);
    ASSERT_FALSE(acq.rs.AcquisitionRunning);
    const ProfileState before = acq.profile;
    surfaces["Anzeige_Hoehe"].ops.clear();
    surfaces["Anzeige_Sats"].ops.clear();

    // What the layout engine does after a change while stopped.
    acq.rs.RedrawRequest = Redraw::InstrumentsOnly;
    acq.Ablauf();

    EXPECT_EQ(profileDrawings(), 1u);
    EXPECT_EQ(acq.profile.AltitudeCursor, before.AltitudeCursor);
    EXPECT_EQ(acq.profile.SpeedCursor, before.SpeedCursor);
    EXPECT_EQ(acq.profile.AltitudeHistory, before.AltitudeHistory);
    EXPECT_EQ(acq.profile.MeanAltitude, before.MeanAltitude);
    const auto texts = surfaces["Anzeige_Sats"].texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "Kein GSV-Signal");
}

}  // namespace
