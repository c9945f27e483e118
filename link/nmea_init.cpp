#include "link/nmea_init.h"

#include <string_view>

#include "seams/control_names.h"

namespace skyvane {

namespace {

constexpr std::string_view kLog = ctl::GPS_Daten;
constexpr int kHighestOpenablePort = 50;

// The port search, the opening of the port it found and the set-up of the receivers on it.
// Returns early on a failure; `LinkPhase` then keeps the phase the failure happened in.
void openLink(NmeaInitEnv& env) {
    LinkEnv& link = env.link;
    ReceiverState& rs = link.rs;
    SerialPort& comm1 = link.comm1;

    if (env.searchPorts) {
        ComPortAuto(link);
    } else {
        rs.PortNumber = static_cast<std::uint8_t>(comm1.commPort());
        const std::string caption = link.window.windowCaption();
        if (caption.find("COM") != std::string::npos) link.window.setWindowCaption(withoutPortSuffix(caption));
    }
    rs.LinkPhase = LinkStage::Searched;
    if (!rs.AcquisitionRunning) {
        // The search leaves a receiver's port open; nobody would close it after a Stop.
        comm1.close();
        return;
    }

    rs.LinkPhase = LinkStage::NoPortOpened;
    comm1.close();
    if (rs.PortNumber == 0 || rs.PortNumber > kHighestOpenablePort) return;

    // A recording keeps its own pace; the row is empty when no search ever ran.
    if (env.searchPorts && !comm1.setSettings(link.settings.at(kSerialSettingsRow))) return;
    comm1.setInputLen(0);
    link.events.serveEvents();
    comm1.setCommPort(rs.PortNumber);
    if (!comm1.open()) {
        // The pass reports the failure by port number; the log says why.
        link.window.setCaption(kLog, link.window.caption(kLog) + comm1.lastError() + "\r\n");
        return;
    }
    if (env.searchPorts && !comm1.discardInput()) return;

    rs.LinkPhase = LinkStage::TmcSetUp;
    startTmcStations(env.tmc, link.settings, link.clock.tickCount());
    rs.LinkPhase = LinkStage::Idle;
}

}  // namespace

void NMEA_INIT(NmeaInitEnv& env) {
    LinkEnv& link = env.link;
    ReceiverState& rs = link.rs;

    rs.AcquisitionRunning = true;
    link.window.setCaption(kLog, std::string(link.standingNotices));

    rs.LinkPhase = LinkStage::SetUp;
    if (!env.searchPorts) {
        rs.LinkPhase = LinkStage::NoPortOpened;
    } else if (const auto port = readVirtualPort()) {
        link.VirtualPort = *port;
        rs.LinkPhase = LinkStage::NoPortOpened;
    } else if (env.Hinweis) {
        env.Hinweis(link.texts.message(MessageRow::DriverPortUnreadable), 3);
    }

    if (rs.AcquisitionRunning) openLink(env);

    rs.resetForLinkOpened(link.clock.tickCount());
    if (env.resetProfileMinimum) env.resetProfileMinimum();
}

}  // namespace skyvane
