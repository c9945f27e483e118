#include "link/com_port_auto.h"

#include <string_view>

#include "nmea/talkers.h"
#include "settings/registry.h"
#include "seams/control_names.h"

namespace skyvane {

namespace {

constexpr std::string_view kLog = ctl::GPS_Daten;
constexpr std::string_view kCrLf = "\r\n";

constexpr std::string_view kDriverKey = "System\\CurrentControlSet\\Services\\Velmo\\Parameters";
constexpr std::string_view kDriverValue = "Port0";

constexpr std::string_view kDefaultSettings = "4800,n,8,1";
// Setting index 0 keeps what the row holds, so the rate found last time is tried first.
// 115200 comes last: current multi-system receivers often run at it, and the older rates
// keep their place in the order.
constexpr std::array<std::string_view, 7> kSettingsByIndex = {
    "", "4800,n,8,1", "38400,n,8,1", "9600,n,8,1", "19200,n,8,1", "57600,n,8,1", "115200,n,8,1"};

constexpr std::string_view kProbe = "ATV1Q0\r";
constexpr std::string_view kModemAnswer = "OK\r\n";
// Recognised after any satellite-system talker: a receiver that tracks several systems may send
// no GP sentence at all (GN fixes, GL or GA satellites). Proprietary sentences ($P...) and other
// talkers (an instrument's II) do not make a port a GPS receiver.
constexpr std::array<std::string_view, 8> kSentenceTypes = {"GGA", "RMC", "VTG", "GSA", "GSV", "GLL", "RMB", "BOD"};
// The end of one SiRF binary message directly followed by the start of the next.
constexpr std::string_view kSirfBinary{"\xB0\xB3\xA0\xA2", 4};
// "$", the payload 12 01, its sum 00 13 and the SiRF end sequence.
constexpr std::string_view kSirfTail{"\x24\x12\x01\x00\x13\xB0\xB3", 7};
constexpr std::string_view kTmcErrorRecord{"Err\0\0?", 6};

constexpr int kLastRound = 10;  // listening goes on while WatchCount is at most this
constexpr std::int32_t kRoundHalfMs = 100;

enum PortVerdict {
    Nothing = 0,
    RateMismatch = -1,
    ModemAnswered = -2,
    NmeaSeen = 10,
    SirfSeenOnce = 24,
    SirfConfirmed = 25,
};

enum RateOutcome { RateUntouched = 10, SomePortSilent = 0, SirfTailSeen = 1 };

enum class PortOutcome {
    Skipped,  // flagged: not visited
    Done,     // listened to and closed (or failed and logged)
    Ended,    // the search ends with this port (NMEA or SiRF binary)
    Stopped,  // the user stopped the acquisition
};

bool contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

bool ends(int verdict) {
    return verdict == NmeaSeen || verdict == SirfSeenOnce || verdict == SirfConfirmed;
}

class PortSearch {
public:
    explicit PortSearch(LinkEnv& env) : env_(env) {}

    // Reads the virtual port, clears the flags of the last search and tries the port found
    // earlier in this run. True when that port was reopened.
    bool prepare();
    void fullSearch();

private:
    void log(std::string_view text) {
        env_.window.setCaption(kLog, env_.window.caption(kLog) + std::string(text));
    }
    void logLine(std::string_view text) { log(std::string(text) + std::string(kCrLf)); }
    void serve() { env_.events.serveEvents(); }
    std::string caption() const { return env_.window.windowCaption(); }
    void setCaption(const std::string& text) { env_.window.setWindowCaption(text); }

    PortOutcome scanPort(int port);
    void listen();
    void examine();
    PortOutcome portFailure();
    void result(int port);
    void finish(std::uint8_t marker);

    LinkEnv& env_;
    std::string savedCaption_;
    std::string setting_;
    int ScanVerdict = Nothing;
    int RateVerdict = RateUntouched;
    bool TmcSeen = false;
    std::string received_;
    int sentences_ = 0;
};

bool PortSearch::prepare() {
    bool prepared = true;
    if (env_.VirtualPort == 0) {
        if (const auto port = readVirtualPort()) env_.VirtualPort = *port;
        else prepared = false;
    }
    // Cleared even when the driver's port could not be read: a port that failed or answered as
    // a modem in the previous search deserves another look in this one.
    for (int port = 1; port <= kSearchedPorts; ++port) {
        auto& flag = env_.PortScanFlags[static_cast<std::size_t>(port)];
        if (flag < 3) flag = 0;
        if (port == env_.VirtualPort) flag = 2;
    }

    const std::uint8_t found = env_.rs.PortNumber;
    if (prepared && found >= 1 && found <= kSearchedPorts) {
        if (env_.comm1.open()) {
            setCaption(withPortSuffix(caption(), env_.comm1.commPort()));
            return true;
        }
        prepared = false;
    }
    if (!prepared) {
        env_.comm1.close();
        const std::string title = caption();
        if (title.find("COM") != std::string::npos) setCaption(withoutPortSuffix(title));
    }
    return false;
}

void PortSearch::fullSearch() {
    savedCaption_ = caption();
    setCaption(savedCaption_ + env_.texts.text(TextRow::Searching));
    // A port still open from before (a Stop while paused leaves it so) would refuse every opening.
    env_.comm1.close();
    if (const std::string devices = env_.comm1.describePorts(); !devices.empty()) logLine(devices);

    std::string& row = env_.settings.at(kSerialSettingsRow);
    if (row.empty()) row = kDefaultSettings;

    for (std::size_t k = 0; k < kSettingsByIndex.size(); ++k) {
        if (k == 0 && row == kDefaultSettings) continue;
        if (k > 0) row = kSettingsByIndex[k];
        setting_ = row;
        logLine(env_.texts.text(TextRow::TryingSettings) + ": " + setting_);
        RateVerdict = RateUntouched;
        if (!env_.comm1.setSettings(setting_)) {
            // Logged like a port's failure; `PortNumber` keeps what it held.
            portFailure();
            finish(env_.rs.PortNumber);
            return;
        }

        for (int pass = 1; pass <= 2; ++pass) {
            for (int port = 1; port <= kSearchedPorts; ++port) {
                const PortOutcome outcome = scanPort(port);
                if (outcome == PortOutcome::Stopped) return finish(kPortSearchStopped);
                if (outcome == PortOutcome::Ended) return result(port);
            }
            // Nothing answered that another rate could change: no point in trying one.
            if (RateVerdict == RateUntouched) return finish(kPortNotFound);
            logLine("2. Scan...");
        }
        env_.window.setCaption(kLog, std::string(env_.standingNotices));
    }
    row = kDefaultSettings;
    finish(kPortNotFound);
}

PortOutcome PortSearch::scanPort(int port) {
    auto& flag = env_.PortScanFlags[static_cast<std::size_t>(port)];
    if (flag > 0) return PortOutcome::Skipped;
    serve();
    if (!env_.rs.AcquisitionRunning) return PortOutcome::Stopped;

    env_.rs.WatchCount = 0;
    ScanVerdict = Nothing;
    log("Port" + std::to_string(port) + "...scan");

    SerialPort& comm1 = env_.comm1;
    flag = 1;
    comm1.setCommPort(port);
    log(".");
    if (!comm1.open()) return portFailure();
    log(".");
    if (!comm1.discardInput()) return portFailure();
    flag = 0;

    const auto baud = GetPortBaudRate(comm1);
    if (!baud) return portFailure();
    if (contains(setting_, std::to_string(*baud))) {
        serve();
        if (!comm1.output(std::string(kProbe))) return portFailure();
    } else {
        // The port runs at a rate of its own whatever it is asked for: a virtual port.
        ScanVerdict = RateMismatch;
        flag = 3;
    }
    serve();
    log("GPS?");
    received_.clear();
    sentences_ = 0;

    while (ScanVerdict != SirfConfirmed && ScanVerdict != NmeaSeen && env_.rs.WatchCount <= kLastRound) {
        const auto bytes = comm1.input();
        if (!bytes) return portFailure();
        received_ += *bytes;
        ++env_.rs.WatchCount;
        listen();
        if (contains(received_, kModemAnswer)) {
            env_.rs.WatchCount = kLastRound + 1;
            flag = 2;
            ScanVerdict = ModemAnswered;
        }
        if (received_.size() > 60) examine();
    }
    if (ends(ScanVerdict)) return PortOutcome::Ended;

    switch (ScanVerdict) {
        case Nothing:
            logLine("..No GPS!");
            // A source that keeps a rate of its own (a gpsd) is heard once per search: no other
            // rate can make it talk.
            if (comm1.rateOfItsOwn()) flag = 2;
            else RateVerdict = SomePortSilent;
            break;
        case ModemAnswered: logLine("..Modem!"); break;
        case RateMismatch: logLine("..Virtuell?"); break;
    }
    comm1.close();
    return PortOutcome::Done;
}

// One round's waiting, with a dot blinking at the end of the caption.
void PortSearch::listen() {
    setCaption(caption() + ".");
    serve();
    Pause(env_.clock, env_.events, kRoundHalfMs);
    std::string shown = caption();
    if (!shown.empty()) shown.pop_back();
    setCaption(shown);
    serve();
    Pause(env_.clock, env_.events, kRoundHalfMs);
    serve();
}

void PortSearch::examine() {
    if (contains(received_, kSirfBinary)) ScanVerdict = ScanVerdict == SirfSeenOnce ? SirfConfirmed : SirfSeenOnce;
    if (contains(received_, kSirfTail)) RateVerdict = SirfTailSeen;
    if (contains(received_, kTmcErrorRecord)) TmcSeen = true;

    const auto first = received_.find('$');
    if (first == std::string::npos || received_.find('$', first + 2) == std::string::npos) return;
    const std::string_view name = std::string_view(received_).substr(first + 1, 5);
    if (isSatelliteTalker(name.substr(0, 2))) {
        for (const auto known : kSentenceTypes) {
            if (name.substr(2) == known) {
                ++sentences_;
                break;
            }
        }
    }
    if (sentences_ > 0) ScanVerdict = NmeaSeen;
    received_.clear();
}

PortOutcome PortSearch::portFailure() {
    std::string line = env_.texts.text(TextRow::NotAvailable);
    if (const std::string why = env_.comm1.lastError(); !why.empty()) line += " (" + why + ")";
    logLine(line);
    // Left open, the port would make every later opening fail.
    env_.comm1.close();
    return PortOutcome::Done;
}

void PortSearch::result(int port) {
    switch (ScanVerdict) {
        case NmeaSeen:
            env_.rs.PortNumber = static_cast<std::uint8_t>(port);
            logLine("..OK!");
            if (TmcSeen) logLine("TMC/RDS..OK!");
            setCaption(withPortSuffix(savedCaption_, port) +
                       (RateVerdict == SirfTailSeen ? env_.texts.text(TextRow::SirfChipset) : std::string()));
            return;
        case SirfConfirmed:
            env_.rs.PortNumber = static_cast<std::uint8_t>(port + kSirfPortOffset);
            setCaption(savedCaption_);
            logLine("..SIRF!");
            return;
        default:
            // Seen once only: not enough to call it a receiver.
            env_.comm1.close();
            finish(kPortNotFound);
            return;
    }
}

void PortSearch::finish(std::uint8_t marker) {
    env_.rs.PortNumber = marker;
    if (contains(caption(), env_.texts.text(TextRow::Searching))) setCaption(savedCaption_);
    serve();
}

}  // namespace

void ComPortAuto(LinkEnv& env) {
    // A receiver plugged in since the last search, or back under another device name, gets
    // its number now; the numbers then stay put until the search is over.
    env.comm1.refreshPorts();
    PortSearch search(env);
    if (search.prepare()) return;
    search.fullSearch();
}

std::optional<std::uint8_t> readVirtualPort() {
    const std::int32_t port = ReadRegDword(HKEY_LOCAL_MACHINE, kDriverKey, kDriverValue, kNoVirtualPort);
    if (port < 0 || port > 255) return std::nullopt;
    return static_cast<std::uint8_t>(port);
}

std::optional<long> GetPortBaudRate(SerialPort& port, CommError* error) {
    const bool open = port.portOpen();
    if (open) {
        if (const auto baud = port.baudRate()) return baud;
    }
    if (error != nullptr) {
        error->source = port.name();
        error->number = open ? kErrPortStateUnreadable : kErrPortNotOpen;
        error->description =
            open ? "Could not read current state of the port" : "Operation valid only when the port is open";
    }
    return std::nullopt;
}

std::string withPortSuffix(const std::string& caption, int port) {
    const auto com = caption.find("COM");
    if (com == std::string::npos) return caption + " - COM" + std::to_string(port);
    return caption.substr(0, com + 1) + "OM" + std::to_string(port);
}

std::string withoutPortSuffix(const std::string& caption) {
    const auto com = caption.find("COM");
    if (com == std::string::npos) return caption;
    return caption.substr(0, com >= 3 ? com - 3 : 0);
}

}  // namespace skyvane
