/*
 * Turns the command line into SimOptions. Each argument is a name, optionally "--name=value"; a
 * value is either inline or the next argument. Device options are counted as they appear. Once all
 * arguments are read, the combinations are checked: exactly one device, and --baud, --rate,
 * --replug-after and --fm only where they fit. --help and --version return at once, skipping those
 * checks. Any failure returns nullopt with the message in *why.
 */
#include "tools/sim/options.h"

#include <cmath>
#include <cstdlib>

#include "tools/sim/line_rates.h"

namespace skyvane::sim {

namespace {

// Longest fault time accepted: a year, far beyond any test or demo.
constexpr double MaxSeconds = 365.0 * 24 * 3600;

std::optional<long> rateValue(const std::string& text) {
    // At most nine digits and nothing else, so stol cannot overflow a long or throw, and signs or
    // spaces are refused. The rate must then be one speedCodeOf knows: "4800" passes, while "4801"
    // fails there.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const long baud = std::stol(text);
    if (!speedCodeOf(baud)) return std::nullopt;
    return baud;
}

std::optional<double> secondsValue(const std::string& text) {
    // Only digits and dots are allowed, so signs, exponents and "inf" or "nan" text never reach
    // strtod.
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos) return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // strtod must consume the whole text: "1.2.3" stops at the second dot and "." consumes
    // nothing, so both fail. Values above 31536000 s are refused.
    if (end != text.c_str() + text.size() || !std::isfinite(value) || value > MaxSeconds) return std::nullopt;
    return value;
}

// The position epochs per second a receiver can be set to.
std::optional<int> epochRateValue(const std::string& text) {
    // An exact text match, so "05" or "5.0" is refused even though it names a valid rate.
    for (const int rate : {1, 5, 10})
        if (text == std::to_string(rate)) return rate;
    return std::nullopt;
}

std::optional<SimOptions> fail(std::string* why, std::string message) {
    // why may be null; the message is then dropped.
    if (why) *why = std::move(message);
    return std::nullopt;
}

}  // namespace

std::optional<SimOptions> parseOptions(const std::vector<std::string>& args, std::string* why) {
    SimOptions options;
    int devices = 0;
    bool baudGiven = false;
    bool rateGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> inlineValue;
        // Only arguments starting with "--" are split at their first "=": "--baud=9600" gives the
        // name "--baud" and the value "9600". "--link=" gives an empty value, which the options
        // that need one reject.
        if (const auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = name.substr(eq + 1);
            name.resize(eq);
        }
        const auto value = [&]() -> std::optional<std::string> {
            if (inlineValue) return inlineValue;
            // Consumes the next argument whatever it looks like, so "--link --drive" takes
            // "--drive" as the path.
            if (i + 1 < args.size()) return args[++i];
            return std::nullopt;
        };
        const auto device = [&](DeviceKind kind) {
            options.kind = kind;
            // Every device option counts, including the same one twice, so "--drive --drive" is
            // refused after the loop.
            ++devices;
        };

        if (name == "--help" || name == "-h") {
            // Returns before the remaining arguments are looked at, so even an unknown option
            // after --help is ignored.
            options.help = true;
            return options;
        } else if (name == "--version") {
            options.version = true;
            return options;
        } else if (name == "--drive" || name == "--gnss" || name == "--modem" || name == "--silent") {
            // The flag devices take no value, so "--drive=x" is an error rather than silently
            // ignored.
            if (inlineValue) return fail(why, name + " takes no value");
            device(name == "--drive"   ? DeviceKind::Drive
                   : name == "--gnss"  ? DeviceKind::Gnss
                   : name == "--modem" ? DeviceKind::Modem
                                       : DeviceKind::Silent);
        } else if (name == "--rate") {
            const auto text = value();
            const auto rate = text ? epochRateValue(*text) : std::nullopt;
            if (!rate) return fail(why, "--rate needs the position epochs per second: 1, 5 or 10");
            options.epochsPerSecond = *rate;
            rateGiven = true;
        } else if (name == "--play") {
            const auto file = value();
            if (!file || file->empty()) return fail(why, "--play needs a FILE");
            options.file = *file;
            device(DeviceKind::Play);
        } else if (name == "--sirf") {
            // The file is optional: without one the messages are made up.
            if (inlineValue) {
                // "--sirf=" gives an empty file name, which makeDevice treats like no file.
                options.file = *inlineValue;
            } else if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) {
                // A following argument that does not start with "--" is taken as the file, so
                // "--sirf -h" makes "-h" the file name.
                options.file = args[++i];
            }
            device(DeviceKind::Sirf);
        } else if (name == "--fm") {
            // Like --sirf's, the file is optional: without one the built-in stations play.
            if (inlineValue) {
                // Unlike --sirf, an explicitly empty station file is refused.
                if (inlineValue->empty()) return fail(why, "--fm= needs a FILE");
                options.stationsFile = *inlineValue;
            } else if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) {
                options.stationsFile = args[++i];
            }
            options.fm = true;
        } else if (name == "--fixed-rate" || name == "--baud") {
            const auto text = value();
            const auto baud = text ? rateValue(*text) : std::nullopt;
            if (!baud) return fail(why, name + " needs a rate the serial driver knows, such as 4800 or 38400");
            options.baud = *baud;
            // --baud and --fixed-rate parse the same way; only --fixed-rate also counts as the
            // device. Giving both is refused after the loop, in either order.
            if (name == "--baud") baudGiven = true;
            else device(DeviceKind::FixedRate);
        } else if (name == "--link") {
            const auto path = value();
            if (!path || path->empty()) return fail(why, "--link needs a PATH");
            options.link = *path;
        } else if (name == "--sent-log") {
            const auto path = value();
            if (!path || path->empty()) return fail(why, "--sent-log needs a FILE");
            options.sentLog = *path;
        } else if (name == "--unplug-after" || name == "--replug-after" || name == "--silent-after" ||
                   name == "--silent-for") {
            const auto text = value();
            const auto seconds = text ? secondsValue(*text) : std::nullopt;
            if (!seconds) return fail(why, name + " needs a number of seconds, such as 5 or 0.5");
            // A reference to one of the four fault fields, so the same code stores all of them.
            // Repeating an option overwrites its earlier value.
            std::optional<double>& target = name == "--unplug-after"   ? options.unplugAfter
                                            : name == "--replug-after" ? options.replugAfter
                                            : name == "--silent-after" ? options.silentAfter
                                                                       : options.silentFor;
            target = *seconds;
        } else {
            // Quotes the whole argument, including any "=value" part.
            return fail(why, "unknown option \"" + args[i] + "\"");
        }
    }
    if (devices == 0)
        return fail(why,
                    "choose the device: --play FILE, --drive, --gnss, --sirf [FILE], --modem, --silent or --fixed-rate N");
    if (devices > 1) return fail(why, "one process simulates one device; start one per device");
    // Checked after the loop, because --baud may come before or after --fixed-rate.
    if (baudGiven && options.kind == DeviceKind::FixedRate)
        return fail(why, "--fixed-rate N already sets the rate; leave out --baud");
    // Only the multi-GNSS generator is given the epoch rate, so elsewhere --rate would have no
    // effect.
    if (rateGiven && options.kind != DeviceKind::Gnss)
        return fail(why, "--rate sets the epochs of the multi-GNSS receiver; it goes with --gnss only");
    if (options.replugAfter && !options.unplugAfter) return fail(why, "--replug-after needs --unplug-after");
    // The FM receiver is only allowed with devices that carry the drive's NMEA output or a
    // recording.
    if (options.fm && options.kind != DeviceKind::Drive && options.kind != DeviceKind::Play &&
        options.kind != DeviceKind::FixedRate)
        return fail(why, "--fm shares the line of a GPS receiver: --drive, --play FILE or --fixed-rate N");
    return options;
}

// One raw string literal, printed exactly as laid out here by main for --help.
std::string helpText() {
    return R"(usage: skyvane-sim [--baud N] [--link PATH] [--sent-log FILE] DEVICE [--fm [FILE]] [FAULTS]

Simulates one device on a serial line, on a pseudo-terminal. The first line printed is the
device path for the program to open (for example /dev/pts/4); it runs until it is ended
(Ctrl-C or SIGTERM), and then removes its link.

DEVICE, exactly one of:
  --drive          a GPS receiver on a built-in drive: no fix at first (empty fields), then
                   moving with speed and course, fix quality 1 and 2 (DGPS) in turn, 8 to 12
                   satellites with changing signals; GGA, RMC, VTG and GSV once a second
  --gnss [--rate HZ]
                   a multi-GNSS receiver (NMEA 4.11) on the same drive, tracking GPS, GLONASS,
                   Galileo and BeiDou, 8 to 10 satellites each: GNRMC, GNVTG and GNGGA HZ
                   times a second (1, 5 or 10; default 1), times with hundredths; once a
                   second a GNGSA per system (system ID 1 to 4 last) and the GSV of each
                   system (GPGSV, GLGSV, GAGSV, GBGSV, signal ID last). A second of it is
                   about 1100 bytes at 1 Hz and 2900 at 10 Hz: it needs --baud 19200 or
                   38400 to keep pace; at a lower rate each epoch goes out as the line allows
  --play FILE      a GPS receiver playing an NMEA recording, from the start again at its end,
                   in the recording's time steps: a new epoch at each GGA, RMC or GNS whose
                   time differs from the one before, due after the time between them (0.1 s
                   in a 10 Hz recording); steps of a second or more, and recordings without
                   times, play one epoch a second
  --sirf [FILE]    a receiver in SiRF binary mode playing a binary recording (messages
                   A0 A2 ... B0 B3); with no usable FILE it makes up such messages
  --modem          a modem: answers "OK" CR LF to every line starting with "AT"
  --silent         a device that sends nothing
  --fixed-rate N   a virtual port that always reports N baud, whatever rate was set on it,
                   and delivers the --drive data intact

OPTIONS:
  --baud N         the device's rate (default 4800). Its data arrives intact only while
                   the port is set to N; at any other rate the port receives noise
                   (never "$GP" or "OK") at the same pace. Bytes go out at N baud.
  --link PATH      also make a symbolic link PATH to the device (an earlier link there is
                   replaced), so the path stays the same from run to run
  --sent-log FILE  append a line "MS TIME" to FILE for each GGA or GNS sentence the port
                   received whole: MS the CLOCK_MONOTONIC milliseconds when its last byte
                   was written, TIME its UTC time field as sent
  -h, --help       print this text and exit
  --version        print the version and exit

FM RECEIVER, on the line of --drive, --play or --fixed-rate:
  --fm [FILE]      an FM/RDS/TMC receiver shares the line. When the port is opened it starts
                   on 87.5 MHz and sends "Err" 00 00 "?"; it answers the tune command
                   FF 46 c 78 46 with the frequency report "?" 20 20 46 c 20 20 20 20 "?"
                   (87.5 MHz + c x 0.1 MHz); between the sentences it sends a ten-byte record
                   "?" PI B C D "?" about every 88 ms while the line has room: the RDS groups
                   of the station on the channel (0A name, 2A radiotext, 3A TMC), or four zero
                   blocks where there is none. The stop command FF 53 78 78 53 ends the records
                   until the next tune command or opening of the port. Each command it hears
                   is noted on standard error.
                   FILE lists the stations (without it a built-in list plays), one a line:
                     MHz | PI | PTY | TMC | NAME | RADIOTEXT
                     90.2 | D312 | 3 | 1 | INFOLAND | Traffic news every 15 minutes
                   MHz 87.5 to 108.0; PI four hex digits; PTY 0 to 31; TMC "-" for none or
                   the location table number 0 to 63; NAME up to 8 characters; RADIOTEXT the
                   rest of the line, up to 64 characters. "#" starts a comment line.

FAULTS (seconds, fractions allowed):
  --unplug-after S   close the device after S seconds (the port hangs up; the link goes)
  --replug-after S   S seconds after unplugging, offer a new device: its path (which may
                     differ) is printed as a line, and the link points to it
  --silent-after S   fall silent after S seconds (default 0 when only --silent-for is given)
  --silent-for S     ... for S seconds (default: for good)

The program takes its serial ports from SKYVANE_PORTS: device paths separated by ":",
port 1 first. For example, a simulated receiver as port 1:

  skyvane-sim --drive --link /tmp/gps0 &
  SKYVANE_PORTS=/tmp/gps0 skyvane

or a GPS receiver with an FM/TMC receiver on the same line:

  skyvane-sim --drive --fm --link /tmp/gps0 &
  SKYVANE_PORTS=/tmp/gps0 skyvane

or a modem as port 1 and a receiver at 9600 baud as port 2:

  skyvane-sim --modem --link /tmp/modem0 &
  skyvane-sim --drive --baud 9600 --link /tmp/gps0 &
  SKYVANE_PORTS=/tmp/modem0:/tmp/gps0 skyvane
)";
}

}  // namespace skyvane::sim
