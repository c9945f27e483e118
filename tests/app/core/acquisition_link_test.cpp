// The acquisition's own link set-up and TMC wiring: Start searches and opens the port, and the
// FM receiver's records reach the program's station table.
#include <gtest/gtest.h>

#include <string>

#include "app/core/acquisition.h"
#include "seams/control_names.h"
#include "seams/menu_commands.h"
#include "support/conductor_fixture.h"
#include "support/link_fixture.h"
#include "tmc/station_scanner.h"

using namespace skyvane;

namespace {

class LinkedAcquisition : public Acquisition, public CommandSteps {
public:
    explicit LinkedAcquisition(Seams seams) : Acquisition(seams) { setCommandSteps(this); }
    int profileResets = 0;

protected:
    void resetProfileMinimum(Acquisition&) override { ++profileResets; }
};

// A frequency report: the receiver is tuned to 87.5 MHz + 5 x 0.1 MHz.
const std::string kTunedTo880("?  F\x05    ?", 10);

struct AcquisitionLink : ::testing::Test, test::ConductorFixture<LinkedAcquisition> {
    test::RegistryFolder registry;

    AcquisitionLink()
        : ConductorFixture(Options().startAt(80000).withTexts({{0, MenuCaptionColumn, "Start"},
                                                               {1, MenuCaptionColumn, "Pause"},
                                                               {2, MenuCaptionColumn, "Stop"},
                                                               {70, TextColumn, test::kSearching}})) {
        window.addMenu(ctl::Menu, cmd::Menu::StartStop, "Start");
        window.addMenu(ctl::Menu, cmd::Menu::PauseContinue, "Pause", false);
        window.setWindowCaption("Skyvane");
        port.addPort(1).replies = {{"ATV1Q0", "OK\r\n"}};
        auto& receiver = port.addPort(2);
        receiver.talksAt = 4800;
        receiver.talk = test::kSentences;
    }
};

}  // namespace

TEST_F(AcquisitionLink, StartFindsTheReceiverAndOpensItsPort) {
    acq.Menu_Click(cmd::Menu::StartStop);

    EXPECT_TRUE(acq.rs.AcquisitionRunning);
    EXPECT_EQ(acq.rs.PortNumber, 2);
    EXPECT_EQ(acq.rs.LinkPhase, LinkStage::Idle);
    EXPECT_TRUE(port.portOpen());
    EXPECT_EQ(port.commPort(), 2);
    EXPECT_EQ(window.windowCaption(), "Skyvane - COM2");
    EXPECT_EQ(acq.VirtualPort, kNoVirtualPort);
    EXPECT_EQ(acq.PortScanFlags[1], 2) << "the modem's flag is kept by the program";
    EXPECT_EQ(acq.settings.at(kSerialSettingsRow), "4800,n,8,1");
    EXPECT_EQ(acq.tmc.Frequency[1], 875);
    EXPECT_EQ(acq.profileResets, 1);
}

TEST_F(AcquisitionLink, RecordsAndTheScannerWorkOnTheProgramsStationTable) {
    acq.Menu_Click(cmd::Menu::StartStop);
    ASSERT_EQ(acq.rs.LinkPhase, LinkStage::Idle);

    // Before the first switch a report of another frequency holds the scanner back for 15 s.
    port.arrive(2, kTunedTo880);
    clock.advance(100);
    acq.AblaufTimer_Timer();
    EXPECT_EQ(acq.tmc.TmcTunedAt, clock.tickCount() + 15000) << "a pass hands the record to the decoder";
    EXPECT_EQ(acq.tmc.TmcStation, 0);

    clock.advance(30001);
    acq.tmcStationSwitching();
    EXPECT_EQ(acq.tmc.TmcStation, 1);
    const std::string tune = tmcTuneCommand(0);
    EXPECT_TRUE(port.port(2)->written.ends_with(tune + tune)) << "the receiver is tuned to slot 1";
}
