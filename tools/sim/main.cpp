// skyvane-sim: one simulated serial device on a pseudo-terminal.
#include <poll.h>
#include <signal.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tools/sim/device.h"
#include "tools/sim/device_link.h"
#include "tools/sim/drive.h"
#include "tools/sim/fm_line.h"
#include "tools/sim/multi_gnss.h"
#include "tools/sim/options.h"
#include "tools/sim/pty_device.h"
#include "tools/sim/recording.h"
#include "tools/sim/sent_log.h"
#include "tools/sim/sirf.h"
#include "tools/sim/station_list.h"

namespace {

using namespace skyvane::sim;
using Clock = std::chrono::steady_clock;

// How often the line is looked after: the rate read, bytes sent, answers given. At 4800 baud
// that is about five bytes a tick.
constexpr std::chrono::milliseconds Tick{10};
// Recordings are read whole; nothing a receiver logs comes near this.
constexpr std::size_t MaxFileBytes = 64 << 20;

// Written only by requestStop and read by the main loop once per tick. A volatile sig_atomic_t is
// the kind of object a signal handler may write portably.
volatile std::sig_atomic_t stopRequested = 0;

void requestStop(int) { stopRequested = 1; }

void installSignals() {
    // Zeroed flags and an empty mask: each of the three signals only sets the flag. The loop ends
    // at its next check, so the cleanup after it still removes the link.
    struct sigaction action {};
    action.sa_handler = requestStop;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(signal, &action, nullptr);
    // A reader of our output that went away must not end us.
    std::signal(SIGPIPE, SIG_IGN);
}

// A line on standard output, at once: whoever started us waits for it.
void announce(const std::string& line) {
    // The newline is appended and the stream flushed, because standard output may be a buffered
    // pipe that the starter is reading.
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

void complain(const std::string& text) { std::fputs(("skyvane-sim: " + text + "\n").c_str(), stderr); }

// Reads 64 KiB chunks until end of file, or until more than MaxFileBytes have arrived. A file of
// exactly 64 MiB still succeeds: the next read returns nothing and sets eof. One byte more stops
// the loop before eof.
std::optional<std::string> readFile(const std::string& path, std::string* why) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes;
    char chunk[64 * 1024];
    while (in && bytes.size() <= MaxFileBytes) {
        in.read(chunk, sizeof chunk);
        bytes.append(chunk, static_cast<std::size_t>(in.gcount()));
    }
    // Anything other than reaching end of file is a failure. A file that cannot be opened leaves
    // the stream failed at once, with eof unset and size 0, so it gets "cannot read".
    if (!in.eof()) {
        *why = bytes.size() > MaxFileBytes ? path + " is larger than 64 MiB" : "cannot read " + path;
        return std::nullopt;
    }
    return bytes;
}

// Returns null with *why set when a device cannot be built. A SiRF file that is unreadable or
// empty is only reported, and the made-up messages are used instead.
std::unique_ptr<SimDevice> makeDevice(const SimOptions& options, std::string* why) {
    switch (options.kind) {
    case DeviceKind::Play: {
        const auto bytes = readFile(options.file, why);
        if (!bytes) return nullptr;
        // An empty recording would give the player no epoch to loop over, so it is refused here.
        if (bytes->empty()) {
            *why = options.file + " is empty; nothing to play";
            return nullptr;
        }
        return std::make_unique<SimDevice>(options.baud, playRecording(*bytes));
    }
    case DeviceKind::Sirf: {
        std::vector<std::string> epochs;
        if (!options.file.empty()) {
            std::string problem;
            // A read failure is reported here, and the empty epochs then also trigger the "holds
            // no SiRF messages" note, giving two lines on standard error.
            if (const auto bytes = readFile(options.file, &problem)) epochs = splitSirfEpochs(*bytes);
            else complain(problem);
            if (epochs.empty()) complain(options.file + " holds no SiRF messages; making them up");
        }
        if (epochs.empty()) return std::make_unique<SimDevice>(options.baud, std::make_unique<SirfGenerator>());
        return std::make_unique<SimDevice>(options.baud, std::make_unique<LoopSource>(std::move(epochs)));
    }
    case DeviceKind::Gnss:
        return std::make_unique<SimDevice>(
            options.baud, std::make_unique<MultiGnssGenerator>(std::time(nullptr), options.epochsPerSecond));
    case DeviceKind::Modem:
        return std::make_unique<SimDevice>(SimDevice::modem(options.baud));
    case DeviceKind::Silent:
        return std::make_unique<SimDevice>(options.baud, nullptr);
    case DeviceKind::Drive:
    case DeviceKind::FixedRate: {
        auto device = std::make_unique<SimDevice>(options.baud, std::make_unique<DriveGenerator>(std::time(nullptr)));
        // Both kinds run the same drive generator. Only FixedRate lets the device's data through
        // at whatever rate the port is set to.
        device->setAnyRate(options.kind == DeviceKind::FixedRate);
        return device;
    }
    }
    return nullptr;
}

std::optional<StationList> loadStations(const SimOptions& options, std::string* why) {
    // Without --fm FILE the built-in list is used. A parse problem is prefixed with the file name
    // so the user sees which file failed.
    if (options.stationsFile.empty()) return builtInStations();
    const auto text = readFile(options.stationsFile, why);
    if (!text) return std::nullopt;
    std::string problem;
    auto stations = parseStationList(*text, &problem);
    if (!stations) *why = options.stationsFile + ", " + problem;
    return stations;
}

// Rounds to the nearest microsecond, so 0.5 s gives 500000 µs and 1e-7 s gives 0.
Micros microsOf(double seconds) { return Micros{std::llround(seconds * 1e6)}; }

// Offers a fresh pseudo-terminal: its path on standard output, the link pointed at it.
std::unique_ptr<PtyDevice> plugIn(const SimOptions& options, std::string* why) {
    // The link is pointed before the path is announced. Whoever waits for the announcement can
    // therefore open the link at once.
    auto pty = PtyDevice::open(why);
    if (!pty) return nullptr;
    if (!options.link.empty() && !pointLink(options.link, pty->path(), why)) return nullptr;
    announce(pty->path());
    return pty;
}

void unplug(std::unique_ptr<PtyDevice>& pty, const SimOptions& options) {
    if (!pty) return;
    // The link goes first, while the pty's path is still at hand. Resetting the pointer then
    // closes the pseudo-terminal.
    if (!options.link.empty()) removeLink(options.link, pty->path());
    pty.reset();
}

// Waits one tick, waking early when the program writes something.
void waitTick(const PtyDevice* pty, bool listening) {
    // Waiting in poll on the pty lets a command from the program wake the loop before the tick
    // ends. The poll result is not needed, because the loop reads whatever is waiting anyway.
    if (pty != nullptr && listening) {
        pollfd input{pty->handle(), POLLIN, 0};
        ::poll(&input, 1, static_cast<int>(Tick.count()));
    } else {
        std::this_thread::sleep_for(Tick);
    }
}

}  // namespace

// Exit codes: 2 for bad options, 1 when the device, station list, sent log or pseudo-terminal
// cannot be set up, 0 for help, version or a requested stop.
int main(int argc, char** argv) {
    std::string why;
    const auto options = parseOptions(std::vector<std::string>(argv + 1, argv + argc), &why);
    if (!options) {
        complain(why + " (see --help)");
        return 2;
    }
    if (options->help) {
        std::cout << helpText();
        return 0;
    }
    if (options->version) {
        std::cout << "skyvane-sim " SKYVANE_VERSION "\n";
        return 0;
    }

    const auto device = makeDevice(*options, &why);
    if (!device) {
        complain(why);
        return 1;
    }
    if (options->silentAfter || options->silentFor) {
        // The quiet window, in microseconds since the loop's start. --silent-after 2 --silent-for
        // 3 gives 2000000 to 5000000. --silent-for alone starts at 0, and --silent-after alone
        // lasts until Micros::max().
        const Micros from = microsOf(options->silentAfter.value_or(0));
        device->setQuiet(from, options->silentFor ? from + microsOf(*options->silentFor) : Micros::max());
    }
    std::optional<FmLine> fm;
    if (options->fm) {
        auto stations = loadStations(*options, &why);
        if (!stations) {
            complain(why);
            return 1;
        }
        // The FM receiver is built in place from the loaded station list and given the device,
        // whose line it shares.
        fm.emplace(FmReceiver(std::move(*stations)), *device);
    }
    std::ofstream sentLog;
    SentLog sent;
    if (!options->sentLog.empty()) {
        // Opened for appending, so several runs add to one log.
        sentLog.open(options->sentLog, std::ios::app);
        if (!sentLog) {
            complain("cannot open " + options->sentLog + " for --sent-log");
            return 1;
        }
    }
    const Micros unplugAt = options->unplugAfter ? microsOf(*options->unplugAfter) : Micros::max();
    // The replug time counts from the unplug time: --unplug-after 5 --replug-after 2 gives 7 s.
    // parseOptions refuses --replug-after without --unplug-after, so this never adds to
    // Micros::max().
    const Micros replugAt = options->replugAfter ? unplugAt + microsOf(*options->replugAfter) : Micros::max();
    const bool fixedRate = options->kind == DeviceKind::FixedRate;

    // Signals are caught before the device is offered, so a stop arriving from then on still
    // reaches the cleanup.
    installSignals();
    auto pty = plugIn(*options, &why);
    if (!pty) {
        complain(why);
        return 1;
    }

    // All the fault times are measured from here, after the first pseudo-terminal is open.
    const auto start = Clock::now();
    bool unplugged = false;
    bool replugged = false;
    bool lockNoted = false;
    bool wasListening = false;
    while (!stopRequested) {
        const Micros now = std::chrono::duration_cast<Micros>(Clock::now() - start);
        // Happens at most once. After a replug, unplugged stays true, so the new device is never
        // closed by this check.
        if (!unplugged && now >= unplugAt) {
            complain("unplugged " + pty->path());
            unplug(pty, *options);
            unplugged = true;
        }
        if (unplugged && !replugged && now >= replugAt) {
            pty = plugIn(*options, &why);
            if (!pty) {
                complain(why);
                return 1;
            }
            replugged = true;
            // A replugged port starts out unheard, so the FM receiver sees the next listener as a
            // fresh opening.
            wasListening = false;
        }

        std::optional<long> lineBaud;
        bool listening = false;
        std::string written;
        // While unplugged there is no pty: nothing is read, lineBaud stays empty and listening
        // stays false.
        if (pty) {
            listening = pty->listenerPresent();
            written = pty->readWaiting();
            // Called every tick, even with nothing written, so the device can act on elapsed time.
            device->receive(written, now);
            if (fixedRate) {
                // The rate is put back on every tick. Without the lock, a rate set on the port
                // lasts until the next tick, and this is noted on standard error only once.
                pty->holdBaud(options->baud);
                if (!pty->baudLocked() && !lockNoted) {
                    complain("without CAP_SYS_ADMIN a rate set on the port is put back within " +
                             std::to_string(Tick.count()) + " ms, not at once");
                    lockNoted = true;
                }
            }
            lineBaud = pty->lineBaud();
        }
        // The device goes on talking while nobody listens or it is unplugged; that is simply lost.
        const std::string out = device->transmit(now, lineBaud);
        // Bytes are written only to a listening, plugged-in port, and only bytes that were
        // actually written go to the sent log.
        if (pty && listening && !out.empty()) {
            pty->write(out);
            if (sentLog.is_open())
                if (const std::string notes = sent.notes(out, monotonicMs()); !notes.empty()) sentLog << notes << std::flush;
        }
        if (fm) {
            // Only the change from nobody listening to someone listening counts as the port being
            // opened.
            if (listening && !wasListening) fm->lineOpened(now);
            // Commands sent at another rate than the receiver's reach it as noise. What it heard
            // goes to standard error: standard output carries device paths only.
            if (fixedRate || lineBaud == options->baud)
                for (const std::string& command : fm->receive(written, now)) complain("fm: " + command);
            // The FM receiver's clock advances every tick, whether or not the line is listened to.
            fm->tick(now);
        }
        wasListening = listening;
        waitTick(pty.get(), listening);
    }

    // The pty may already be null after an unplug with no replug; unplug then does nothing.
    unplug(pty, *options);
    return 0;
}
