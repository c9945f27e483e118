// What the decoders and one decoding pass cost. A pass runs every 100 ms and decodes one
// sentence, or a whole backlog of a fast receiver; each decoder should stay well below a
// microsecond and a pass of one sentence below ten, leaving the tick to the drawing.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "seams/clock.h"
#include "seams/window.h"
#include "i18n/language_table.h"
#include "link/scripted_serial_port.h"
#include "nmea/checksum.h"
#include "nmea/decoders.h"
#include "app/core/pass_steps.h"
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
    ProgramPassSteps steps;
    PassEnv env{rs, port, window, boxes, clock, events, texts, hooks, steps};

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
PassReport passesOver(benchmark::State& state, const std::string& buffer) {
    QuietPass p;
    PassReport report;
    for (auto _ : state) {
        p.rs.RxBuffer = buffer;
        p.clock.advance(100);
        report = NMEA_Auswertung(p.env);
        benchmark::DoNotOptimize(report);
    }
    return report;
}

void passOver(benchmark::State& state, const std::string& buffer) {
    if (passesOver(state, buffer).sentence != kGga) state.SkipWithError("the pass did not frame the GGA sentence");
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

// "$" body "*hh".
std::string summed(const std::string& body) { return "$" + body + "*" + checksumDigits(nmeaChecksum(body)); }

// A one-second epoch of a current multi-GNSS receiver: 25 sentences (GN positions, a GSA per
// system, GSV of four systems with signal IDs), then the start of the next epoch. The pass
// frames the first and decodes the 24 waiting behind it; the counter gives the cost per sentence.
void BM_PassMultiGnssEpoch(benchmark::State& state) {
    const std::vector<std::string> bodies = {
        "GNRMC,102129.00,A,5231.8766,N,01324.9420,E,43.2,208.0,131226,,,A,V",
        "GNVTG,208.0,T,,M,43.2,N,80.0,K,A",
        "GNGGA,102129.00,5231.8766,N,01324.9420,E,1,24,0.6,43.4,M,44.8,M,,",
        "GNGSA,A,3,03,06,11,14,17,19,22,24,,,,,1.1,0.6,0.9,1",
        "GNGSA,A,3,65,66,72,79,80,81,,,,,,,1.1,0.6,0.9,2",
        "GNGSA,A,3,02,07,11,25,30,,,,,,,,1.1,0.6,0.9,3",
        "GNGSA,A,3,05,08,13,21,26,,,,,,,,1.1,0.6,0.9,4",
        "GPGSV,3,1,10,03,45,120,35,06,30,200,36,11,70,045,31,14,15,300,32,1",
        "GPGSV,3,2,10,17,25,080,38,19,55,160,40,22,10,240,28,24,35,330,33,1",
        "GPGSV,3,3,10,28,05,020,,32,08,110,,1",
        "GLGSV,3,1,09,65,40,050,37,66,22,100,33,72,61,180,41,79,12,250,29,1",
        "GLGSV,3,2,09,80,33,300,35,81,48,020,39,87,06,140,,88,15,210,24,1",
        "GLGSV,3,3,09,71,03,350,,1",
        "GAGSV,3,1,09,02,44,060,39,07,28,130,36,11,66,200,42,25,18,280,31,7",
        "GAGSV,3,2,09,30,52,320,40,33,09,010,,34,14,090,27,36,37,170,35,7",
        "GAGSV,3,3,09,04,02,240,,7",
        "GBGSV,3,1,09,05,38,070,34,08,57,150,40,13,21,230,30,21,45,310,37,1",
        "GBGSV,3,2,09,26,12,020,26,29,64,100,43,33,07,190,,35,30,270,33,1",
        "GBGSV,3,3,09,38,03,350,,1",
        "GNGLL,5231.8766,N,01324.9420,E,102129.00,A,A",
        "GNZDA,102129.00,13,12,2026,00,00",
        "GPTXT,01,01,02,ANTSTATUS=OK",
        "GNGST,102129.00,12,1.5,1.1,45,1.2,1.3,2.0",
        "GNGRS,102129.00,1,0.1,-0.2,0.3,,,,,,,,,,1,1",
        "GNGBS,102129.00,1.2,1.3,2.0,,,,,,",
    };
    std::string epoch;
    for (const std::string& body : bodies) epoch += summed(body) + "\r\n";
    const PassReport report = passesOver(state, epoch + "$GNRMC,102130.00,A");
    if (report.backlog.size() + 1 != bodies.size()) state.SkipWithError("the pass did not decode the whole epoch");
    state.counters["per_sentence"] = benchmark::Counter(static_cast<double>(bodies.size()),
                                                        benchmark::Counter::kIsIterationInvariantRate |
                                                            benchmark::Counter::kInvert);
}
BENCHMARK(BM_PassMultiGnssEpoch);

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
