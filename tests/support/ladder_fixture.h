#pragma once
// The whole acquisition in virtual time: the conductor with its real decoding pass, a
// scripted port on port 1 with a receiver that sends one sentence per timer tick, a window
// without a screen and message boxes that note when they were shown. Every text of the
// language table names its row ("M104", "T32"), so expectations read as row numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/core/acquisition.h"
#include "seams/control_names.h"
#include "seams/menu_commands.h"
#include "support/conductor_fixture.h"

namespace skyvane::test {

inline const std::string kGga = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47";
inline const std::string kVtg = "$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*48";

// Serves nothing, but lets a test act at the n-th serving (a key pressed during a wait).
class CountingPump final : public EventPump {
public:
    void serveEvents() override {
        ++served;
        if (onServe) onServe(served);
    }
    int served = 0;
    std::function<void(int)> onServe;
};

class TimedBoxes final : public MessageBoxes {
public:
    struct Box {
        std::uint32_t at;
        std::string title, text;
        MsgIcon icon;
    };
    explicit TimedBoxes(Clock& clock) : clock_(clock) {}
    MsgAnswer show(const std::string& title, const std::string& text, MsgIcon icon, MsgButtons) override {
        boxes.push_back({clock_.tickCount(), title, text, icon});
        return MsgAnswer::Ok;
    }
    std::vector<Box> boxes;

private:
    Clock& clock_;
};

// The conductor with the link set-up replaced: the port search is not what these tests are
// about, so it either opens port 1 or fails with the marker a test gives.
class LadderAcquisition final : public Acquisition, public CommandSteps {
public:
    explicit LadderAcquisition(Seams seams) : Acquisition(seams) { setCommandSteps(this); }

    struct Needle {
        std::uint32_t at;
        int speed;
    };
    std::vector<Needle> needles;
    int setUps = 0;
    // Non-zero: the set-up opens nothing and leaves this in `PortNumber`.
    std::uint8_t failWithPortNumber = 0;

    void drawSpeedometer(int needleSpeed) override { needles.push_back({clock().tickCount(), needleSpeed}); }

protected:
    void NMEA_INIT(Acquisition&) override {
        ++setUps;
        rs.resetForLinkOpened(clock().tickCount());
        if (failWithPortNumber != 0) {
            rs.PortNumber = failWithPortNumber;
            rs.LinkPhase = LinkStage::NoPortOpened;
            return;
        }
        rs.PortNumber = 1;
        comm1().setCommPort(1);
        comm1().setSettings("4800,n,8,1");
        comm1().open();
        rs.LinkPhase = LinkStage::Idle;
    }
};

struct Ladder : ConductorFixture<LadderAcquisition, RecordingWindow, CountingPump, TimedBoxes> {
    struct Event {
        std::uint32_t at;  // when the tick that caused it fired
        std::string what;
    };

    Ladder() : ConductorFixture(Options().withPorts({1}).withTexts(rowNames()).withMenuBar(MenuBar::CaptionsAndItems)) {
        window.setCaption("GPS_Daten", "GPS Daten");
    }

    // Every row's text and message named by its row, and the port failure with its placeholder.
    static std::vector<TextCell> rowNames() {
        std::vector<TextCell> cells;
        for (int row = 0; row < LanguageTable::Rows; ++row) {
            cells.push_back({row, TextColumn, "T" + std::to_string(row)});
            cells.push_back({row, MessagesColumn, "M" + std::to_string(row)});
        }
        cells.push_back({110, MessagesColumn, "M110 port#1"});
        return cells;
    }

    ScriptedSerialPort::Port& receiver() { return *port.port(1); }

    void start() { acq.Menu_Click(cmd::Menu::StartStop); }

    // One timer tick at the timer's interval; the receiver's sentence arrives just before it.
    PassReport tick() {
        clock.advance(static_cast<std::uint32_t>(window.timerInterval()));
        const std::uint32_t at = clock.tickCount();
        if (receiverTalks) {
            port.arrive(1, sentenceCycle[nextSentence % sentenceCycle.size()] + "\r\n");
            ++nextSentence;
        }
        const std::size_t portLog = port.log().size();
        const std::size_t boxCount = boxes.boxes.size();
        const std::size_t needleCount = acq.needles.size();
        const int interval = window.timerInterval();

        const PassReport report = acq.AblaufTimer_Timer();

        for (std::size_t i = portLog; i < port.log().size(); ++i) timeline.push_back({at, port.log()[i]});
        for (std::size_t i = needleCount; i < acq.needles.size(); ++i)
            timeline.push_back({at, "needle " + std::to_string(acq.needles[i].speed)});
        for (std::size_t i = boxCount; i < boxes.boxes.size(); ++i)
            timeline.push_back({at, "box " + boxes.boxes[i].title + ": " + boxes.boxes[i].text});
        if (interval != 500 && window.timerInterval() == 500) timeline.push_back({at, "silent"});
        maxWatchCount = std::max(maxWatchCount, acq.rs.WatchCount);
        if (!report.sentence.empty()) lastFramedAt = at;
        return report;
    }

    // Ticks for at least ms of virtual time, or until the timer stops.
    void runFor(std::uint32_t ms) {
        const std::uint32_t from = clock.tickCount();
        while (window.timerEnabled() && msSince(clock.tickCount(), from) < static_cast<std::int32_t>(ms)) tick();
    }

    // Ticks until the timeline has an event starting with `what` (at most maxTicks).
    const Event* runUntil(const std::string& what, int maxTicks = 200) {
        for (int i = 0; i < maxTicks && window.timerEnabled(); ++i) {
            const std::size_t before = timeline.size();
            tick();
            for (std::size_t e = before; e < timeline.size(); ++e)
                if (timeline[e].what.rfind(what, 0) == 0) return &timeline[e];
        }
        return nullptr;
    }

    const Event* firstEvent(const std::string& what) const {
        for (const auto& e : timeline)
            if (e.what.rfind(what, 0) == 0) return &e;
        return nullptr;
    }
    int countEvents(const std::string& what) const {
        return static_cast<int>(std::count_if(timeline.begin(), timeline.end(),
                                              [&](const Event& e) { return e.what.rfind(what, 0) == 0; }));
    }

    bool stopped() const {
        return window.menuCaption(ctl::Menu, cmd::Menu::StartStop) == "Start" && !window.timerEnabled() &&
               !acq.rs.AcquisitionRunning;
    }
    std::string log() const { return window.caption("GPS_Daten"); }

    std::vector<std::string> sentenceCycle{kGga, kVtg};
    bool receiverTalks = true;
    std::size_t nextSentence = 0;
    std::vector<Event> timeline;
    int maxWatchCount = 0;
    std::uint32_t lastFramedAt = 0;
};

class LadderTest : public ::testing::Test, public Ladder {};

}  // namespace skyvane::test
