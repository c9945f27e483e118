// Full redraws of the speedometer, the compass and the signal bar at their design sizes on
// the real surface (QPainter into the main window's picture boxes, offscreen), and of all five
// instruments as one decoding pass draws them, and whole passes with their labels. A pass runs
// every 100 ms; all five instruments together should stay below 2 ms, a whole pass below 3 ms.
// Run by hand (Release build):
//   ./bench/skyvane_instruments_bench
#include <QApplication>
#include <benchmark/benchmark.h>

#include <memory>

#include "app/core/acquisition.h"
#include "app/qt/window/gps_window.h"
#include "app/qt/window/painter_surface.h"
#include "instruments/anzeigen.h"
#include "link/scripted_serial_port.h"
#include "seams/control_names.h"

using namespace skyvane;

namespace {

struct Program {
    GPSWindow window;
    PictureBoxSurfaces surfaces{window};
    RecordingMessageBoxes boxes;
    VirtualClock clock;
    NoEvents events;
    ScriptedSerialPort port;
    Acquisition acq{{window, boxes, clock, events, port}};

    Program() {
        acq.setSurfaces(&surfaces);
        ReceiverState& rs = acq.rs;
        rs.Speed = 87;
        rs.SpeedSeen = 1;
        rs.Course = 225;
        rs.Hdop = 1.8;
        rs.SatsInUse = "08";
        rs.ReceptionColour = 255 * 256;
        rs.AltitudeSmoothed = 412;
        rs.GgaSeen = 1;
        rs.GsvSeen = 1;
        rs.AcquisitionRunning = true;
        for (int i = 0; i < 12; ++i) {
            SatelliteRow& row = rs.Satellites[1 + i * 3];
            row.Elevation = 5 + i * 7;
            row.Azimuth = i * 30;
            row.Snr = 20 + i * 2;
            row.InView = 1;
        }
    }
    DrawingSurface& box(std::string_view name) { return *surfaces.surface(std::string(name)); }
};

std::unique_ptr<Program> program;

void BM_Speedometer(benchmark::State& state) {
    DrawingSurface& box = program->box(ctl::Anzeige_Tacho);
    ReceiverState rs;
    int v = 0;
    for (auto _ : state) {
        TachoDarstellen(box, rs, v);
        v = (v + 7) % 220;
    }
}
BENCHMARK(BM_Speedometer)->Unit(benchmark::kMicrosecond);

void BM_Compass(benchmark::State& state) {
    DrawingSurface& box = program->box(ctl::Anzeige_Kompass);
    double course = 0;
    for (auto _ : state) {
        paintCompass(box, course);
        course = course + 13 > 360 ? 0 : course + 13;
    }
}
BENCHMARK(BM_Compass)->Unit(benchmark::kMicrosecond);

void BM_SignalBar(benchmark::State& state) {
    DrawingSurface& box = program->box(ctl::Anzeige_Empfang);
    double hdop = 1;
    for (auto _ : state) {
        paintSignalBar(box, hdop, "08", 255 * 256);
        hdop = hdop > 12 ? 1 : hdop + 0.7;
    }
}
BENCHMARK(BM_SignalBar)->Unit(benchmark::kMicrosecond);

// What one pass with a speed, a fix and satellites draws: the speedometer, then the compass,
// the sky view, the profile and the signal bar.
void BM_AllFiveInstruments(benchmark::State& state) {
    Acquisition& acq = program->acq;
    for (auto _ : state) {
        acq.drawSpeedometer(acq.rs.Speed);
        acq.drawInstruments();
    }
}
BENCHMARK(BM_AllFiveInstruments)->Unit(benchmark::kMicrosecond);

// One whole decoding pass on the real window: intake, framing, the decoder, the labels and the
// instruments its sentence calls for. The buffer is refilled outside the timed part.
void wholePass(benchmark::State& state, const std::string& sentence) {
    Acquisition& acq = program->acq;
    const std::string buffer = sentence + "\r\n$GPGSV,3,1,11,03,03,111,00*74\r\n";
    acq.rs.AcquisitionRunning = true;
    for (auto _ : state) {
        state.PauseTiming();
        acq.rs.RxBuffer = buffer;
        acq.rs.LinkPhase = LinkStage::Idle;
        acq.rs.PrevSentenceAt = acq.rs.LastSentenceAt = program->clock.tickCount();
        program->clock.advance(100);
        state.ResumeTiming();
        acq.runPass();
    }
}
void BM_WholePassGGA(benchmark::State& state) {
    wholePass(state, "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47");
}
BENCHMARK(BM_WholePassGGA)->Unit(benchmark::kMicrosecond);
void BM_WholePassVTG(benchmark::State& state) {
    wholePass(state, "$GPVTG,054.7,T,034.4,M,045.5,N,084.2,K*41");
}
BENCHMARK(BM_WholePassVTG)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    program = std::make_unique<Program>();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    program.reset();
    return 0;
}
