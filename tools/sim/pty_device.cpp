/*
 * Wraps the master side of a pseudo-terminal. open allocates it, grants and unlocks the slave end,
 * keeps the slave's name as path() and makes the descriptor non-blocking. The simulator reads what
 * the program wrote with readWaiting and sends device output with write. lineBaud and holdBaud
 * read and overrule the line settings both ends share, and listenerPresent tells from POLLHUP
 * whether the program holds the slave end open.
 */
#include "tools/sim/pty_device.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tools/sim/line_rates.h"

namespace skyvane::sim {

namespace {

// Bounds one readWaiting call so that a program writing without pause cannot keep the loop reading
// forever; the rest waits for the next call.
constexpr std::size_t MaxReadPerCall = 64 * 1024;

}  // namespace

std::unique_ptr<PtyDevice> PtyDevice::open(std::string* why) {
    const int fd = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    char name[128];
    // Whichever step fails, errno from that call gives the reason, and a descriptor already opened
    // is closed again.
    if (fd < 0 || ::grantpt(fd) != 0 || ::unlockpt(fd) != 0 || ::ptsname_r(fd, name, sizeof name) != 0) {
        if (why) *why = std::string("no pseudo-terminal: ") + std::strerror(errno);
        if (fd >= 0) ::close(fd);
        return nullptr;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    // The constructor is private, so this function is the only way to get a device.
    return std::unique_ptr<PtyDevice>(new PtyDevice(fd, name));
}

PtyDevice::~PtyDevice() { ::close(fd_); }

std::optional<long> PtyDevice::lineBaud() const {
    termios tio{};
    if (::tcgetattr(fd_, &tio) != 0) return std::nullopt;
    return baudOf(::cfgetospeed(&tio));
}

void PtyDevice::holdBaud(long baud) {
    const auto code = speedCodeOf(baud);
    if (!code) return;
    termios tio{};
    if (::tcgetattr(fd_, &tio) != 0) return;
    // The speeds are written only when one of them differs, so a rate already held costs no
    // tcsetattr.
    if (::cfgetospeed(&tio) != *code || ::cfgetispeed(&tio) != *code) {
        ::cfsetospeed(&tio, *code);
        ::cfsetispeed(&tio, *code);
        ::tcsetattr(fd_, TCSANOW, &tio);
    }
    // The lock is tried once per device; without the needed privilege the ioctl fails, locked_
    // stays false and each later call puts the rate back instead.
    if (!lockTried_) {
        lockTried_ = true;
        // Set bits in the lock mark what later settings may not change: here the rate.
        termios lock{};
        lock.c_cflag = CBAUD | CBAUDEX | CIBAUD;
        locked_ = ::ioctl(fd_, TIOCSLCKTRMIOS, &lock) == 0;
    }
}

bool PtyDevice::listenerPresent() const {
    pollfd state{fd_, POLLIN, 0};
    // A failing poll counts as present, so an error is never taken for an unplug.
    if (::poll(&state, 1, 0) < 0) return true;
    return (state.revents & POLLHUP) == 0;
}

std::string PtyDevice::readWaiting() {
    std::string bytes;
    char buffer[4096];
    // The bound is checked before each read, so one call can return up to 4095 bytes more than
    // MaxReadPerCall.
    while (bytes.size() < MaxReadPerCall) {
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n > 0) {
            bytes.append(buffer, static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            break;  // nothing waiting (EAGAIN), or the program's end is closed (EIO)
        }
    }
    return bytes;
}

void PtyDevice::write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            // On EAGAIN from a full line, or any other error, the remaining bytes are dropped
            // rather than waited for.
            return;
        }
    }
}

}  // namespace skyvane::sim
