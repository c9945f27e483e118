#include "link/posix_serial_port.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <system_error>
#include <utility>

#include "base/text.h"

namespace skyvane {

namespace {

const char* const NotOpenText = "Operation valid only when the port is open";    // error 8018
const char* const StateUnreadableText = "Could not read current state of the port";  // error 8021

// At most this much is read in one call, so a line that never stops talking cannot keep a
// read going for ever.
constexpr std::size_t MaxReadBytes = 1 << 20;

// How long closing waits for bytes still on their way out.
constexpr int CloseDrainMs = 300;

struct Rate {
    long baud;
    speed_t speed;
};

constexpr Rate Rates[] = {
    {50, B50},           {75, B75},           {110, B110},         {150, B150},
    {200, B200},         {300, B300},         {600, B600},         {1200, B1200},
    {1800, B1800},       {2400, B2400},       {4800, B4800},       {9600, B9600},
    {19200, B19200},     {38400, B38400},     {57600, B57600},     {115200, B115200},
    {230400, B230400},   {460800, B460800},   {500000, B500000},   {576000, B576000},
    {921600, B921600},   {1000000, B1000000}, {1152000, B1152000}, {1500000, B1500000},
    {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000}, {3500000, B3500000},
    {4000000, B4000000},
};

std::optional<speed_t> speedOf(long baud) {
    for (const auto& rate : Rates)
        if (rate.baud == baud) return rate.speed;
    return std::nullopt;
}

std::optional<long> baudOf(speed_t speed) {
    for (const auto& rate : Rates)
        if (rate.speed == speed) return rate.baud;
    return std::nullopt;
}


// Lets a failure path record its message and give "no value" in one statement.
std::nullopt_t none(bool) { return std::nullopt; }

std::string errnoText(int error) { return std::system_category().message(error); }

// Names the group that may use the device, the usual fix for a refused opening.
std::string permissionHint(const std::string& device) {
    struct stat info {};
    if (::stat(device.c_str(), &info) != 0) return {};
    const group* owner = ::getgrgid(info.st_gid);
    if (owner == nullptr || owner->gr_name == nullptr) return {};
    return std::string("; members of group \"") + owner->gr_name + "\" may use it";
}

}  // namespace

std::optional<SerialSettings> parseSerialSettings(std::string_view text, std::string* why) {
    return readSerialSettings(text, why, [](long baud) { return speedOf(baud).has_value(); });
}

void makeRawLine(const SerialSettings& settings, termios& tio) {
    // Raw 8-bit line: no echo, no line editing, no CR/LF translation, no XON/XOFF, so every
    // byte value arrives as sent; binary TMC records depend on it.
    ::cfmakeraw(&tio);
    tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | INPCK);
    tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    tio.c_cflag |= CLOCAL | CREAD;
    switch (settings.dataBits) {
        case 5: tio.c_cflag |= CS5; break;
        case 6: tio.c_cflag |= CS6; break;
        case 7: tio.c_cflag |= CS7; break;
        default: tio.c_cflag |= CS8; break;
    }
    switch (settings.parity) {
        case SerialSettings::Parity::None: break;
        case SerialSettings::Parity::Even: tio.c_cflag |= PARENB; break;
        case SerialSettings::Parity::Odd: tio.c_cflag |= PARENB | PARODD; break;
        case SerialSettings::Parity::Mark: tio.c_cflag |= PARENB | CMSPAR | PARODD; break;
        case SerialSettings::Parity::Space: tio.c_cflag |= PARENB | CMSPAR; break;
    }
    if (settings.stopBits != SerialSettings::StopBits::One) tio.c_cflag |= CSTOPB;
    // VMIN 1 keeps a read of 0 bytes meaning "hung up"; O_NONBLOCK alone keeps reads from waiting.
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;

    if (const auto speed = speedOf(settings.baud)) {
        ::cfsetispeed(&tio, *speed);
        ::cfsetospeed(&tio, *speed);
    }
}

PosixSerialPort::PosixSerialPort() : PosixSerialPort(std::function<PortTable()>([] { return PortTable::fromEnvironment(); })) {}

PosixSerialPort::PosixSerialPort(PortTable ports) : ports_(std::move(ports)) {}

PosixSerialPort::PosixSerialPort(std::function<PortTable()> source) : source_(std::move(source)) {
    if (source_) ports_ = source_();
}

void PosixSerialPort::refreshPorts() {
    if (source_) ports_ = source_();
}

PosixSerialPort::~PosixSerialPort() { close(); }

bool PosixSerialPort::fail(std::string message) {
    lastError_ = std::move(message);
    return false;
}

bool PosixSerialPort::failNotOpen() { return fail(NotOpenText); }

bool PosixSerialPort::failVanished() {
    vanished_ = true;
    if (gpsd_.isOpen()) return fail(where() + ": gpsd went away (stopped, or the connection broke)");
    return fail(where() + ": the device went away (unplugged, or closed at the other end)");
}

std::string PosixSerialPort::where() const {
    return "Port " + std::to_string(openPort_) + " (" + openDevice_ + ")";
}

bool PosixSerialPort::setSettings(const std::string& settings) {
    std::string why;
    const auto parsed = parseSerialSettings(settings, &why);
    if (!parsed) return fail(why);
    if (fd_ >= 0) {
        if (vanished_) return failVanished();
        if (!applySettings(*parsed)) return false;
    }
    // A gpsd keeps the receiver's rate; the text is only remembered.
    settings_ = *parsed;
    settingsText_ = settings;
    return true;
}

void PosixSerialPort::setInputLen(int len) {
    if (len < 0) {
        fail("InputLen " + std::to_string(len) + " refused: it must be 0 (everything) or more");
        return;
    }
    inputLen_ = len;
}

bool PosixSerialPort::applySettings(const SerialSettings& settings) {
    termios tio {};
    if (::tcgetattr(fd_, &tio) != 0) {
        if (errno == EIO) return failVanished();
        return fail(where() + ": could not read the port's state (" + errnoText(errno) + ")");
    }

    makeRawLine(settings, tio);
    if (::tcsetattr(fd_, TCSANOW, &tio) != 0) {
        if (errno == EIO) return failVanished();
        return fail(where() + ": could not apply the settings (" + errnoText(errno) + ")");
    }
    return true;
}

bool PosixSerialPort::open() {
    const std::string port = "Port " + std::to_string(commPort_);
    if (portOpen()) return fail(where() + " is already open");
    if (commPort_ < 1 || commPort_ > PortTable::MaxPorts)
        return fail(port + " is not a port number (1 to " + std::to_string(PortTable::MaxPorts) + ")");
    const auto device = ports_.device(commPort_);
    if (!device) return fail(port + " has no device (" + ports_.describe() + ")");
    const std::string named = port + " (" + *device + ")";
    if (device->starts_with(GpsdScheme)) return openGpsd(named, *device);

    const int fd = ::open(device->c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        switch (error) {
            case ENOENT:
            case ENODEV:
            case ENXIO:
                return fail(named + ": device missing (" + errnoText(error) + ")");
            case EBUSY:
                return fail(named + ": busy, held by another program");
            case EACCES:
            case EPERM:
                return fail(named + ": no permission to open it (" + errnoText(error) + ")" +
                            permissionHint(*device));
            case EIO:
                return fail(named + ": the device does not respond (" + errnoText(error) + ")");
            default:
                return fail(named + ": could not open it (" + errnoText(error) + ")");
        }
    }
    const auto refuse = [&](std::string message) {
        ::close(fd);
        return fail(std::move(message));
    };
    if (!::isatty(fd)) return refuse(named + ": not a serial device");
    // flock catches a second opening even by root, whom TIOCEXCL lets through.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) return refuse(named + ": busy, held by another program");
        return refuse(named + ": could not lock it (" + errnoText(errno) + ")");
    }
    if (::ioctl(fd, TIOCEXCL) != 0)
        return refuse(named + ": could not claim it exclusively (" + errnoText(errno) + ")");

    fd_ = fd;
    openPort_ = commPort_;
    openDevice_ = *device;
    vanished_ = false;
    if (!applySettings(settings_)) {
        const std::string why = lastError_;
        close();
        return fail(why);
    }
    return true;
}

bool PosixSerialPort::openGpsd(const std::string& named, const std::string& entry) {
    const auto address = parseGpsdAddress(entry);
    if (!address) return fail(named + ": not a gpsd address (gpsd://HOST:PORT)");
    std::string why;
    if (!gpsd_.open(*address, &why)) return fail(named + ": " + why);
    openPort_ = commPort_;
    openDevice_ = entry;
    vanished_ = false;
    return true;
}

void PosixSerialPort::close() {
    if (gpsd_.isOpen()) {
        gpsd_.close();
        openPort_ = 0;
        openDevice_.clear();
        vanished_ = false;
    }
    if (fd_ < 0) return;
    // Unsent bytes would hold close() until the line drained them, up to half a minute on a
    // serial driver whose far end stopped taking them. A last command gets a moment to go out.
    const auto drainUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(CloseDrainMs);
    for (int queued = 0; ::ioctl(fd_, TIOCOUTQ, &queued) == 0 && queued > 0;) {
        if (std::chrono::steady_clock::now() >= drainUntil) {
            ::tcflush(fd_, TCOFLUSH);
            break;
        }
        ::poll(nullptr, 0, 10);
    }
    // The exclusive mark outlives our descriptor on a pseudo-terminal whose master stays open;
    // clear it so the next opening is not refused.
    ::ioctl(fd_, TIOCNXCL);
    ::close(fd_);
    fd_ = -1;
    openPort_ = 0;
    openDevice_.clear();
    vanished_ = false;
}

std::optional<int> PosixSerialPort::inBufferCount() {
    if (gpsd_.isOpen()) {
        if (vanished_) return none(failVanished());
        if (const auto count = gpsd_.waiting()) return count;
        return none(failVanished());
    }
    if (fd_ < 0) return none(failNotOpen());
    if (vanished_) return none(failVanished());
    const auto waiting = [this]() -> std::optional<int> {
        int count = 0;
        if (::ioctl(fd_, FIONREAD, &count) == 0) return count;
        if (errno == EIO) return none(failVanished());
        return none(fail(where() + ": could not count the waiting bytes (" + errnoText(errno) + ")"));
    };
    const std::optional<int> count = waiting();
    if (!count || *count > 0) return count;
    // Nothing waiting: has the line gone? Bytes that arrived before a hang-up are still handed
    // out before the loss is reported, so the count is taken again once the hang-up is seen.
    pollfd line{fd_, POLLIN, 0};
    if (::poll(&line, 1, 0) < 0) line.revents = 0;
    if (!(line.revents & (POLLHUP | POLLERR | POLLNVAL))) return 0;
    const std::optional<int> before = waiting();
    if (!before || *before > 0) return before;
    return none(failVanished());
}

bool PosixSerialPort::discardInput() {
    if (gpsd_.isOpen()) return !vanished_ && gpsd_.discard() ? true : failVanished();
    if (fd_ < 0) return failNotOpen();
    if (vanished_) return failVanished();
    if (::tcflush(fd_, TCIFLUSH) != 0) {
        if (errno == EIO) return failVanished();
        return fail(where() + ": could not discard the input (" + errnoText(errno) + ")");
    }
    // On a pseudo-terminal bytes already on their way into the line discipline survive
    // tcflush; read them away too. Bounded, so a line that never stops cannot hold us here.
    char buffer[4096];
    for (std::size_t dropped = 0; dropped < MaxReadBytes;) {
        const ssize_t got = ::read(fd_, buffer, sizeof buffer);
        if (got > 0) {
            dropped += static_cast<std::size_t>(got);
            continue;
        }
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && errno == EAGAIN) break;
        return failVanished();
    }
    return true;
}

std::optional<std::string> PosixSerialPort::input() {
    if (gpsd_.isOpen()) {
        if (vanished_) return none(failVanished());
        if (auto bytes = gpsd_.take(static_cast<std::size_t>(inputLen_))) return bytes;
        return none(failVanished());
    }
    if (fd_ < 0) return none(failNotOpen());
    if (vanished_) return none(failVanished());
    const std::size_t limit = inputLen_ > 0 ? static_cast<std::size_t>(inputLen_) : MaxReadBytes;
    std::string received;
    char buffer[4096];
    while (received.size() < limit) {
        const ssize_t got = ::read(fd_, buffer, std::min(sizeof buffer, limit - received.size()));
        if (got > 0) {
            received.append(buffer, static_cast<std::size_t>(got));
            continue;
        }
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && errno == EAGAIN) break;
        // 0 bytes (hung up) or EIO (the other end closed): the device is gone. What was read
        // before still goes to the caller; the next call reports the loss.
        failVanished();
        if (received.empty()) return std::nullopt;
        break;
    }
    return received;
}

bool PosixSerialPort::output(const std::string& bytes) {
    // gpsd speaks for the receiver: the search's probe and tune commands are not passed on.
    if (gpsd_.isOpen()) return !vanished_ || failVanished();
    if (fd_ < 0) return failNotOpen();
    if (vanished_) return failVanished();
    using Clock = std::chrono::steady_clock;
    std::size_t sent = 0;
    auto lastProgress = Clock::now();
    while (sent < bytes.size()) {
        const ssize_t wrote = ::write(fd_, bytes.data() + sent, bytes.size() - sent);
        if (wrote > 0) {
            sent += static_cast<std::size_t>(wrote);
            lastProgress = Clock::now();
            continue;
        }
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote < 0 && errno != EAGAIN) {
            if (errno == EIO) return failVanished();
            return fail(where() + ": writing failed after " + std::to_string(sent) + " of " +
                        std::to_string(bytes.size()) + " bytes (" + errnoText(errno) + ")");
        }
        const auto waited =
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - lastProgress).count();
        if (waited >= writeStallMs_)
            return fail(where() + ": the line stopped taking bytes; sent " + std::to_string(sent) +
                        " of " + std::to_string(bytes.size()));
        pollfd room{fd_, POLLOUT, 0};
        const int ready = ::poll(&room, 1, static_cast<int>(writeStallMs_ - waited));
        if (ready > 0 && (room.revents & (POLLHUP | POLLERR | POLLNVAL))) return failVanished();
    }
    return true;
}

std::optional<long> PosixSerialPort::baudRate() {
    // gpsd's rate is its own business; the one asked for is as good as any.
    if (gpsd_.isOpen()) return settings_.baud;
    if (fd_ < 0) return none(failNotOpen());
    termios tio {};
    if (::tcgetattr(fd_, &tio) != 0) return none(fail(StateUnreadableText));
    const auto baud = baudOf(::cfgetospeed(&tio));
    if (!baud) return none(fail(StateUnreadableText));
    return baud;
}

}  // namespace skyvane
