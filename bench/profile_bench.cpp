// Full redraws of the sky view and of the altitude and speed profile at their design sizes on
// the real surface (QPainter into the main window's picture boxes, offscreen). Run by hand:
//   ./bench/skyvane_profile_bench
#include <QApplication>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "app/qt/window/gps_window.h"
#include "app/qt/window/painter_surface.h"
#include "instruments/altitude_profile.h"
#include "instruments/sky_view.h"
#include "seams/control_names.h"

using namespace skyvane;

namespace {

struct Window {
    GPSWindow window;
    PictureBoxSurfaces surfaces{window};
    LanguageTable texts;

    DrawingSurface& box(std::string_view name) { return *surfaces.surface(std::string(name)); }

    Window() {
        texts.cells[10][TextColumn] = "Max:#1 m  Min:#2 m  Mean:#3 m";
        texts.cells[11][TextColumn] = "No altitude data yet";
    }
};

// Twelve satellites spread over the sky with every kind of colour.
std::vector<SkySatellite> busySky() {
    std::vector<SkySatellite> sky;
    for (int i = 0; i < 12; ++i) sky.push_back({Gnss::Gps, 1 + i * 3, 5.0 + i * 7, i * 30.0, i * 4.0});
    return sky;
}

// A full sweep over the design box: hills between 200 and 600 m, speeds up to 130 km/h.
void fillSweep(ProfileState& state, double widthTwips) {
    const int width = static_cast<int>(widthTwips);
    for (int i = 0; i <= width; ++i) {
        state.AltitudeHistory[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(400 + 200 * std::sin(i / 300.0));
        state.SpeedHistory[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(65 + 65 * std::cos(i / 500.0));
    }
    state.AltitudeLength = state.SpeedLength = static_cast<std::int16_t>(width);
    state.AltitudeCursor = state.SpeedCursor = static_cast<std::int16_t>(width / 2);
    state.MinAltitude = ProfileState::NoMinimum;
}

void BM_SkyViewRedraw(benchmark::State& bench) {
    Window w;
    DrawingSurface& box = w.box(ctl::Anzeige_Sats);
    const std::vector<SkySatellite> sky = busySky();
    for (auto _ : bench) drawSkyView(box, sky);
}
BENCHMARK(BM_SkyViewRedraw)->Unit(benchmark::kMicrosecond);

// A redraw while stopped: nothing recorded, the full sweep drawn.
void BM_ProfileRedraw(benchmark::State& bench) {
    Window w;
    DrawingSurface& box = w.box(ctl::Anzeige_Hoehe);
    ProfileState state;
    fillSweep(state, box.width());
    const ProfileEnv env{box, w.window, w.texts};
    for (auto _ : bench) {
        sampleProfile(state, box.width(), 0, 0, false, true);
        HoehenprofilDarstellen(state, env);
        GeschwindigkeitsprofilDarstellen(state, box);
    }
}
BENCHMARK(BM_ProfileRedraw)->Unit(benchmark::kMicrosecond);

// A pass while driving at 90 km/h: one sample recorded into each sweep, then the full redraw.
void BM_ProfilePassWithSample(benchmark::State& bench) {
    Window w;
    DrawingSurface& box = w.box(ctl::Anzeige_Hoehe);
    ProfileState state;
    fillSweep(state, box.width());
    const ProfileEnv env{box, w.window, w.texts};
    float altitude = 400;
    for (auto _ : bench) {
        altitude = altitude > 600 ? 200 : altitude + 3;
        sampleProfile(state, box.width(), altitude, 90, true, false);
        HoehenprofilDarstellen(state, env);
        GeschwindigkeitsprofilDarstellen(state, box);
    }
}
BENCHMARK(BM_ProfilePassWithSample)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
