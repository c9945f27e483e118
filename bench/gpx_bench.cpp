// Writing a day's track at 1 Hz (86,400 points) as GPX, to a string and to a file in /tmp,
// and what such a track holds in memory. Run by hand (build in Release):
//   ./bench/skyvane_gpx_bench
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "nmea/track.h"
#include "recording/gpx_file.h"

using namespace skyvane;

namespace {

constexpr int PointsPerDay = 86400;

// A drive around a circle, a point a second with altitude and time, as the pass adds them.
Track dayTrack() {
    Track track;
    const std::int64_t midnight = 1797206400000;  // 2026-12-14 00:00 UTC
    for (int i = 0; i < PointsPerDay; ++i) {
        const double angle = i * 1e-4;
        track.add({52.52 + 0.1 * std::sin(angle), 13.405 + 0.15 * std::cos(angle), 34.5 + (i % 100) * 0.1,
                   midnight + i * 1000LL});
    }
    return track;
}

void trackCounters(benchmark::State& state, const Track& track) {
    state.counters["points"] = static_cast<double>(track.size());
    state.counters["track_MiB"] = static_cast<double>(track.points().capacity() * sizeof(TrackPoint) +
                                                      track.segmentStarts().capacity() * sizeof(std::size_t)) /
                                  (1 << 20);
}

void BM_GpxDayToString(benchmark::State& state) {
    const Track track = dayTrack();
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::ostringstream out;
        writeGpx(out, track, "Skyvane bench");
        bytes = out.str().size();
        benchmark::DoNotOptimize(bytes);
    }
    trackCounters(state, track);
    state.counters["gpx_MiB"] = static_cast<double>(bytes) / (1 << 20);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void BM_GpxDayToFile(benchmark::State& state) {
    const Track track = dayTrack();
    const std::filesystem::path file = "/tmp/skyvane-gpx-bench-" + std::to_string(::getpid()) + ".gpx";
    for (auto _ : state) {
        std::string error;
        if (!writeGpxFile(file, track, "Skyvane bench", error)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    trackCounters(state, track);
    std::error_code ec;
    std::filesystem::remove(file, ec);
}

}  // namespace

BENCHMARK(BM_GpxDayToString)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GpxDayToFile)->Unit(benchmark::kMillisecond);
