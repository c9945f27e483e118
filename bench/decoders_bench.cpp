// What the decoders and one decoding pass cost. A pass runs every 100 ms and decodes at most
// one sentence, so each decoder should stay well below a microsecond and a whole pass below
// ten, leaving the tick to the drawing.
#include <benchmark/benchmark.h>

#include <string>

#include "seams/clock.h"
#include "seams/window.h"
#include "i18n/language_table.h"
#include "link/scripted_serial_port.h"
#include "nmea/decoders.h"
#include "nmea/pass.h"
#include "nmea/receiver_state.h"
#include "seams/control_names.h"

using namespace skyvane;

namespace {

const std::string kGga = "$GPGGA,102129.00,5231.8766,N,01324.9420,E,2,08,0.9,43.4,M,44.8,M,2.0,0120*72";
const std::string kRmc = "$GPRMC,102129.00,A,5231.8766,N,01324.9420,E,43.2,208.0,131226,,,A*6C";
const std::string kVtg = "$GPVTG,208.0,T,,M,43.2,N,80.0,K,A*0A";
const std::string kGsv = "$GPGSV,3,1,09,03,45,120,35,06,30,200,36,11,70,045,31,14,15,300,32*70";
const std::string kClockCaption = "10:21:28";

void BM_DecodeGGA(benchmark::State& state) {
    ReceiverState rs;
    for (auto _ : state) {
        DecodeGGA(kGga, rs, kClockCaption);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(rs.LatText);
}
BENCHMARK(BM_DecodeGGA);

void BM_DecodeRMC(benchmark::State& state) {
    ReceiverState rs;
    for (auto _ : state) {
        DecodeRMC(kRmc, rs, kClockCaption);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(rs.LonText);
}
BENCHMARK(BM_DecodeRMC);

void BM_DecodeVTG(benchmark::State& state) {
    ReceiverState rs;
    for (auto _ : state) {
        DecodeVTG(kVtg, rs);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(rs.Speed);
}
BENCHMARK(BM_DecodeVTG);

void BM_DecodeGSV(benchmark::State& state) {
    ReceiverState rs;
    for (auto _ : state) {
        DecodeGSV(kGsv, rs);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(rs.SatsInView);
}
BENCHMARK(BM_DecodeGSV);

// A running acquisition on a scripted port with nothing waiting; every call outside the
// decoding subsystem does nothing.
struct QuietPass {
    ReceiverState rs;
    ScriptedSerialPort port;
    RecordingWindow window;
    RecordingMessageBoxes boxes;
    VirtualClock clock{100000, 0.5};
    NoEvents events;
    LanguageTable texts;
    PassHooks hooks;
    PassEnv env{rs, port, window, boxes, clock, events, texts, hooks};

    QuietPass() {
        port.addPort(1);
        port.setCommPort(1);
        port.open();
        window.setCaption(ctl::Uhrzeit, kClockCaption);
        window.setCaption(ctl::GPS_Daten, "GPS Daten");
        window.setTimerEnabled(true);
        window.setTimerInterval(100);
        rs.AcquisitionRunning = true;
        rs.resetForLinkOpened(clock.tickCount());
    }
};

// The buffer is put back before every pass by copying a prepared text into the capacity the
// buffer already has; BM_BufferRefill shows what that copy alone costs.
void passOver(benchmark::State& state, const std::string& buffer) {
    QuietPass p;
    PassReport report;
    for (auto _ : state) {
        p.rs.RxBuffer = buffer;
        p.clock.advance(100);
        report = NMEA_Auswertung(p.env);
        benchmark::DoNotOptimize(report);
    }
    if (report.sentence != kGga) state.SkipWithError("the pass did not frame the GGA sentence");
}

// One GGA sentence and the start of the next: the usual buffer of a pass.
void BM_PassGGA(benchmark::State& state) { passOver(state, kGga + "\r\n$GPRMC,102129.00,A,52"); }
BENCHMARK(BM_PassGGA);

// The same GGA at the front of a buffer filled to its 5000-character cap, as after a burst.
void BM_PassGGAFullBuffer(benchmark::State& state) {
    std::string buffer = kGga + "\r\n";
    while (buffer.size() < 5000) buffer += kRmc + "\r\n" + kVtg + "\r\n" + kGsv + "\r\n" + kGga + "\r\n";
    buffer.resize(5000);
    passOver(state, buffer);
}
BENCHMARK(BM_PassGGAFullBuffer);

void BM_BufferRefill(benchmark::State& state) {
    ReceiverState rs;
    const std::string buffer = kGga + "\r\n$GPRMC,102129.00,A,52";
    for (auto _ : state) {
        rs.RxBuffer = buffer;
        benchmark::DoNotOptimize(rs.RxBuffer.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BufferRefill);

}  // namespace
