/*
 * Replays a recorded receiver log through the program's acquisition pass and prints what each pass
 * decoded as JSON lines. runReplay loads the log and builds the acquisition on a recording window,
 * recording message boxes and a virtual clock. It feeds the log in through ReplayPort, which
 * releases bytes as that clock advances. The loop advances the clock 100 ms a pass, calls
 * AblaufTimer_Timer and writes printState lines, with message-box lines and per-sentence backlog
 * lines in the same stream. It stops after the last byte arrived and a pass framed no sentence,
 * when acquisition no longer runs, or on a SiRF link failure; then it may write the GPX track.
 */
#include "tools/replay/replay.h"

#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string_view>
#include <utility>

#include "app/core/acquisition.h"
#include "base/cp1252.h"
#include "i18n/language.h"
#include "nmea/fix_timing.h"
#include "nmea/sky.h"
#include "recording/gpx_file.h"
#include "seams/control_names.h"
#include "seams/menu_commands.h"

namespace skyvane {

namespace {

// A port on which the recording arrives at the line's pace: by time t, t * baud / 10000
// bytes (ten bits a byte) have come in.
class ReplayPort final : public SerialPort {
public:
    ReplayPort(std::string bytes, long baud, Clock& clock) : bytes_(std::move(bytes)), baud_(baud), clock_(clock) {}

    void setCommPort(int port) override { port_ = port; }
    int commPort() const override { return port_; }
    bool setSettings(const std::string& settings) override {
        settings_ = settings;
        return true;
    }
    std::string settings() const override { return settings_; }
    void setInputLen(int) override {}
    bool portOpen() const override { return open_; }
    bool open() override { return open_ = true; }
    void close() override { open_ = false; }
    std::optional<int> inBufferCount() override {
        if (!open_) return std::nullopt;
        return static_cast<int>(arrived() - read_);
    }
    bool discardInput() override {
        read_ = arrived();
        return open_;
    }
    std::optional<std::string> input() override {
        if (!open_) return std::nullopt;
        const std::size_t upTo = arrived();
        // Hands over everything that arrived since the last read or discard, so a pass after the
        // clock moved further sees a larger chunk.
        std::string chunk = bytes_.substr(read_, upTo - read_);
        read_ = upTo;
        return chunk;
    }
    bool output(const std::string& bytes) override {
        // Writes are recorded only while the port is open, and the result reports whether they
        // were.
        if (open_) sent_ += bytes;
        return open_;
    }
    std::optional<long> baudRate() override {
        if (!open_) return std::nullopt;
        return baud_;
    }
    std::string lastError() const override { return {}; }

    bool allArrived() const { return arrived() >= bytes_.size(); }
    // What the program wrote to the port since the last call.
    std::string takeSent() { return std::exchange(sent_, std::string()); }

private:
    std::size_t arrived() const {
        // At 4800 baud, 100 ms give 100 * 4800 / 10000 = 48 bytes. Computing in long double keeps
        // the product of a tick count and the baud from overflowing an integer, and the result is
        // clamped to the log's size.
        const long double n = static_cast<long double>(clock_.tickCount()) * baud_ / 10000.0L;
        return n >= static_cast<long double>(bytes_.size()) ? bytes_.size() : static_cast<std::size_t>(n);
    }
    std::string bytes_;
    long baud_;
    Clock& clock_;
    std::size_t read_ = 0;
    std::string sent_;
    int port_ = 1;
    std::string settings_;
    bool open_ = false;
};

// A recording cannot be searched again: a failed link only ends the run, with an event line
// for SiRF binary data.
class ReplaySteps final : public ProgramPassSteps {
public:
    explicit ReplaySteps(std::ostream& out) : out_(out) {}
    // Only a port number above kSirfPortOffset ends the run; other link failures leave it going.
    void linkFailure(PassEnv& env) override {
        if (env.rs.PortNumber > kSirfPortOffset) {
            out_ << "{\"event\":\"sirf\"}\n";
            // The loop checks this right after the pass, before that pass's line is printed.
            ended = true;
        }
    }
    bool ended = false;

private:
    std::ostream& out_;
};

struct ReplayLabel {
    std::string_view name;
    std::string_view designCaption;  // Windows-1252
};

// The labels a pass writes, with what they show before it does.
constexpr std::array<ReplayLabel, 14> kReplayLabels = {{
    {ctl::Uhrzeit, "Uhrzeit"},
    {ctl::Kilometer, "Kilometerz\xE4hler"},
    {ctl::GPS_Satelliten, "Satelliten"},
    {ctl::Buffer, "Buffer"},
    {ctl::GPS_Empfang, "Empfang"},
    {ctl::GPS_Hoehe, "H\xF6he"},
    {ctl::GPS_DGPS, "DPGS"},
    {ctl::Geschwindigkeit, "km/h"},
    {ctl::Geschwindigkeit2, "km/h"},
    {ctl::GPS_Status, "-GPS Status-"},
    {ctl::GPS_FIX, "Time to Fix"},
    {ctl::GPS_Bgrad, "Breitengrad"},
    {ctl::GPS_Lgrad, "L\xE4ngengrad"},
    {ctl::RDS_Info, "RDS-Info Anzeige (TMC Receiver)"},
}};

// Bytes as upper-case hexadecimal digits, two a byte, nothing between them.
std::string hexText(const std::string& bytes) {
    // For example, the tune command for channel 0, bytes FF 'F' 00 'x' 'F', becomes FF46007846.
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(2 * bytes.size());
    for (const unsigned char b : bytes) {
        text += kDigits[b >> 4];
        text += kDigits[b & 0x0F];
    }
    return text;
}

// The field order is fixed. Numbers go through jsonNumber, so NaN or infinity print as null, and
// texts go through jsonString, so Windows-1252 captions come out as UTF-8.
void printState(std::ostream& out, int pass, std::uint32_t ms, const std::string& sentence, const std::string& sent,
                const ReceiverState& rs, const WindowControls& window) {
    out << "{\"pass\":" << pass << ",\"ms\":" << ms << ",\"sentence\":" << jsonString(sentence)
        << ",\"sent\":\"" << hexText(sent) << "\",\"state\":{"
        << "\"ClockText\":" << jsonString(rs.ClockText) << ",\"LatText\":" << jsonString(rs.LatText)
        << ",\"LatHemisphere\":" << jsonString(rs.LatHemisphere) << ",\"LonText\":" << jsonString(rs.LonText)
        << ",\"LonHemisphere\":" << jsonString(rs.LonHemisphere) << ",\"FixQuality\":" << jsonNumber(rs.FixQuality)
        << ",\"SatsInUse\":" << jsonString(rs.SatsInUse) << ",\"SatsInView\":" << rs.SatsInView
        << ",\"SatsShown\":" << jsonString(rs.SatsShown) << ",\"Hdop\":" << jsonNumber(rs.Hdop)
        << ",\"Altitude\":" << jsonNumber(rs.Altitude) << ",\"AltitudeUnit\":" << jsonString(rs.AltitudeUnit)
        << ",\"GeoidSeparation\":" << jsonNumber(rs.GeoidSeparation)
        << ",\"GeoidUnit\":" << jsonString(rs.GeoidUnit) << ",\"AltitudeSmoothed\":" << jsonNumber(rs.AltitudeSmoothed)
        << ",\"DgpsAge\":" << jsonString(rs.DgpsAge) << ",\"Speed\":" << rs.Speed
        << ",\"VtgSpeedKmh\":" << jsonNumber(rs.VtgSpeedKmh) << ",\"Course\":" << jsonNumber(rs.Course)
        << ",\"StaleCount\":" << rs.StaleCount << ",\"WatchCount\":" << rs.WatchCount
        << ",\"RxBuffer\":" << rs.RxBuffer.size() << ",\"Odometer\":" << jsonNumber(rs.Odometer)
        << ",\"LatDeg\":" << jsonNumber(rs.LatDeg) << ",\"LonDeg\":" << jsonNumber(rs.LonDeg)
        << ",\"TimeToFix\":" << jsonNumber(rs.TimeToFix) << "},\"labels\":{";
    for (std::size_t i = 0; i < kReplayLabels.size(); ++i) {
        out << (i == 0 ? "" : ",") << jsonString(std::string(kReplayLabels[i].name)) << ":"
            << jsonString(window.caption(kReplayLabels[i].name));
    }
    out << "},\"sats\":[";
    bool first = true;
    // Only rows marked InView == 1 between SatelliteTable::First and Last appear, each as [prn,
    // elevation, azimuth, snr].
    for (int prn = SatelliteTable::First; prn <= SatelliteTable::Last; ++prn) {
        const SatelliteRow& row = rs.Satellites[prn];
        if (row.InView != 1) continue;
        out << (first ? "" : ",") << "[" << prn << "," << jsonNumber(row.Elevation) << "," << jsonNumber(row.Azimuth)
            << "," << jsonNumber(row.Snr) << "]";
        first = false;
    }
    // Every system's satellites: [talker, number as sent, elevation, azimuth, snr, used].
    out << "],\"gnss\":[";
    first = true;
    for (const SkySatellite& sat : satellitesInView(rs)) {
        out << (first ? "" : ",") << "[\"" << talkerOf(sat.System) << "\"," << sat.Number << ","
            << jsonNumber(sat.Elevation) << "," << jsonNumber(sat.Azimuth) << "," << jsonNumber(sat.Snr) << ","
            << (sat.Used ? 1 : 0) << "]";
        first = false;
    }
    out << "]}\n";
}

// The box callback captures nothing, so it reaches runReplay's output through this pointer, which
// runReplay sets just before installing the callback.
std::ostream* g_boxOut = nullptr;

}  // namespace

std::string jsonString(const std::string& cp1252) {
    const std::string utf8 = cp1252ToUtf8(cp1252);
    std::string out = "\"";
    for (unsigned char c : utf8) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

// JSON has no NaN or infinity, so those print as null. std::to_chars without a format gives the
// shortest text that reads back to the same value, so 0.1f prints as 0.1.
template <class T>
static std::string shortest(T value) {
    if (!std::isfinite(value)) return "null";
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    // A buffer too small for the number also gives null.
    return ec == std::errc() ? std::string(buf, end) : std::string("null");
}

std::string jsonNumber(double value) { return shortest(value); }
std::string jsonNumber(float value) { return shortest(value); }

int runReplay(const ReplayOptions& options, std::ostream& out, std::ostream& err) {
    // Three checks come before any output, each failing with exit 2: an unreadable log, an
    // unreadable language file, and a baud not above zero.
    std::ifstream in(options.file, std::ios::binary);
    if (!in) {
        err << "skyvane-replay: cannot read " << options.file << "\n";
        return 2;
    }
    // The whole log is read at once; ReplayPort then releases it by time.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!options.languageFile.empty() && !std::ifstream(options.languageFile, std::ios::binary)) {
        err << "skyvane-replay: cannot read the language file " << options.languageFile << "\n";
        return 2;
    }
    if (options.baud <= 0) {
        err << "skyvane-replay: the baud rate must be positive\n";
        return 2;
    }

    VirtualClock clock(0, 0.5);
    NoEvents events;
    RecordingWindow window;
    // Before the labels take the decoded values, they show their design captions.
    for (const ReplayLabel& label : kReplayLabels) window.setCaption(label.name, std::string(label.designCaption));
    window.setCaption(ctl::GPS_Daten, "GPS Daten");
    // The menu items whose captions the language file replaces.
    window.addMenu(ctl::Menu, cmd::Menu::StartStop, "Start");
    window.addMenu(ctl::Menu, cmd::Menu::PauseContinue, "&Pause");
    window.addMenu(ctl::Menu, cmd::Menu::StopCaption, "&Stop");
    window.addMenu(ctl::Menu, cmd::Menu::ContinueCaption, "&Weiter");
    RecordingMessageBoxes boxes;
    g_boxOut = &out;
    // Each message box becomes its own JSON line between the pass lines.
    boxes.onShow = [](const RecordingMessageBoxes::Box& box) {
        *g_boxOut << "{\"messagebox\":{\"title\":" << jsonString(box.title) << ",\"text\":" << jsonString(box.text)
                  << "}}\n";
    };
    // The port shares the virtual clock, so advancing the clock releases bytes.
    ReplayPort port(std::move(bytes), options.baud, clock);

    Acquisition run({window, boxes, clock, events, port});
    ReplaySteps steps(out);
    run.setPassSteps(&steps);
    // Loaded after the design captions and menu items exist, so the ones it replaces are already
    // in place.
    if (!options.languageFile.empty()) OpenLanguage(options.languageFile, run.texts, window, boxes);
    // Acquisition runs, so Start/Stop offers Stop, as on the window: a Stop from the pass must stop.
    window.setMenuCaption(ctl::Menu, cmd::Menu::StartStop, run.texts.menuCaption(MenuCaptionRow::Stop));
    ReceiverState& rs = run.rs;
    // The moment a link set-up on port 1 succeeded.
    rs.resetForProgramStart();
    rs.resetForLinkOpened(clock.tickCount());
    rs.UtcOffsetHours = options.utcOffsetHours;
    rs.PortNumber = 1;
    rs.AcquisitionRunning = true;
    // The TMC table starts as on each link opening, so slot 1's first switch comes about 2 s into
    // the replay.
    startTmcStations(run.tmc, run.settings, clock.tickCount());
    // Start was pressed at t = 0.
    rs.FixWaitStart = WholeSecondTimeOfDay(clock);
    port.setCommPort(1);
    // Opened before the first pass, because a closed ReplayPort returns no input, count or baud.
    port.open();
    window.setTimerPace(TimerPace::Cycle);
    window.setTimerEnabled(true);

    int pass = 0;
    std::uint32_t passMs = 0;
    // A pass that decodes a backlog shows a line per sentence: the state each one left.
    std::string backlogLines;
    run.sentenceObserver = [&](const std::string& sentence) {
        std::ostringstream line;
        // Backlog lines carry the pass number and time of the pass but an empty sent field.
        printState(line, pass, passMs, sentence, "", rs, window);
        backlogLines += line.str();
    };
    for (pass = 1;; ++pass) {
        // Each pass releases 100 ms of bytes, 48 at the default 4800 baud.
        clock.advance(100);
        // The time the pass ran at: what it does (a Stop waits 200 ms) may move the clock on.
        passMs = clock.tickCount();
        // Sampled before the pass, so the run ends on the first pass after the last byte arrived
        // that frames no sentence.
        const bool allArrived = port.allArrived();
        const PassReport report = run.AblaufTimer_Timer();
        // A SiRF link failure ends the run without a line for that pass.
        if (steps.ended) break;
        // Taken on every pass, so a printed line shows only the bytes of its own pass.
        const std::string sent = port.takeSent();
        // Backlog lines go out before the pass's own line. After a backlog, that line repeats the
        // backlog's last sentence together with the bytes sent.
        out << backlogLines;
        backlogLines.clear();
        // Passes that only cut FM receiver records show the TMC side.
        if (!report.sentence.empty() || rs.TmcSeenThisPass)
            printState(out, pass, passMs, report.backlog.empty() ? report.sentence : report.backlog.back(), sent, rs,
                       window);
        if (allArrived && report.sentence.empty()) break;
        if (!rs.AcquisitionRunning) break;
    }
    // The track is written even after a SiRF stop. A write failure exits 2 after all JSON lines
    // are already out.
    if (!options.gpxFile.empty()) {
        std::string error;
        if (!writeGpxFile(options.gpxFile, run.track, options.creator, error)) {
            err << "skyvane-replay: " << error << "\n";
            return 2;
        }
    }
    return 0;
}

}  // namespace skyvane
