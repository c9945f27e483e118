// The acquisition draws the speedometer, the compass and the signal bar on the boxes its
// surface provider hands out, under the conditions of the decoding pass.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "app/core/acquisition.h"
#include "instruments/recording_surface.h"
#include "link/scripted_serial_port.h"

using namespace skyvane;
using Kind = SurfaceOp::Kind;

namespace {

struct Boxes : SurfaceProvider {
    std::map<std::string, std::unique_ptr<RecordingSurface>> boxes;
    Boxes() {
        boxes["Anzeige_Tacho"] = std::make_unique<RecordingSurface>(2895, 2895, 11.25);
        boxes["Anzeige_Kompass"] = std::make_unique<RecordingSurface>(2355, 2355, 9);
        boxes["Anzeige_Empfang"] = std::make_unique<RecordingSurface>(555, 1785, 20.25);
    }
    DrawingSurface* surface(const std::string& name) override {
        auto found = boxes.find(name);
        return found == boxes.end() ? nullptr : found->second.get();
    }
    RecordingSurface& operator[](const std::string& name) { return *boxes.at(name); }
};

struct CountingEvents : EventPump {
    int served = 0;
    void serveEvents() override { ++served; }
};

class AcquisitionDrawing : public ::testing::Test {
protected:
    AcquisitionDrawing() {
        port.addPort(1);
        acq.setSurfaces(&boxes);
    }
    RecordingWindow window;
    RecordingMessageBoxes messageBoxes;
    VirtualClock clock{50000, 0.5};
    CountingEvents events;
    ScriptedSerialPort port;
    Acquisition acq{{window, messageBoxes, clock, events, port}};
    Boxes boxes;
};

TEST_F(AcquisitionDrawing, RedrawWhileStoppedDrawsAllThree) {
    acq.rs.RedrawRequest = 2;
    acq.rs.Course = 90;
    acq.rs.SatsInUse = "07";
    acq.runPass();
    const auto lines = boxes["Anzeige_Tacho"].lines();
    ASSERT_FALSE(lines.empty()) << "the speedometer was drawn";
    const auto needle = lines.back();
    EXPECT_NEAR(needle.y2, 1447 + (1447 - 168.75 * 720 / 190) * std::sin(2.7), 1e-9) << "needle at 0";
    EXPECT_EQ(acq.rs.SpeedSamples, 1) << "the redraw feeds a sample of 0";
    EXPECT_FALSE(boxes["Anzeige_Kompass"].ops.empty());
    const auto bars = boxes["Anzeige_Empfang"].opsOf(Kind::FilledRectangle);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(bars[0].y2, 1606) << "the redraw's stand-in HDOP 50 draws the shortest bar";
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
        Boxes fresh;
        acq.setSurfaces(&fresh);
        acq.rs.RedrawRequest = 0;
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

TEST_F(AcquisitionDrawing, SpeedometerUsesTheStoredConstants) {
    acq.settings.at(10) = "100";
    acq.settings.at(11) = "720";
    acq.settings.at(12) = "50";
    acq.drawSpeedometer(30);
    const auto texts = boxes["Anzeige_Tacho"].texts();
    ASSERT_EQ(texts.size(), 6u);
    EXPECT_EQ(texts.back().text, "100");
}

TEST_F(AcquisitionDrawing, WithoutSurfacesNothingIsDrawn) {
    acq.setSurfaces(nullptr);
    acq.rs.RedrawRequest = 1;
    acq.rs.Hdop = 2;
    acq.drawSpeedometer(50);
    acq.drawInstruments();
    EXPECT_EQ(acq.rs.SpeedSamples, 1) << "the statistics go on without a dial";
    EXPECT_EQ(acq.rs.SpeedMax, 50);
    for (auto& [name, box] : boxes.boxes) EXPECT_TRUE(box->ops.empty()) << name;
}

}  // namespace
