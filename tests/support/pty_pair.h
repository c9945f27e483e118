#pragma once
// A real pseudo-terminal pair: the slave stands in for the serial device, the master for the
// receiver at the far end of the line.
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>
#include <string>
#include <string_view>

namespace skyvane::testing {

// Generous: only a broken kernel path takes this long, never a working one.
inline constexpr std::chrono::seconds DeliveryLimit{5};

class PtyPair {
public:
    PtyPair() {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
            throw std::runtime_error("no pseudo-terminal available");
        char name[128];
        if (::ptsname_r(master_, name, sizeof name) != 0)
            throw std::runtime_error("pseudo-terminal without a name");
        slavePath_ = name;
        ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    }
    ~PtyPair() { closeMaster(); }
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    const std::string& slavePath() const { return slavePath_; }
    // The far end's descriptor, for a test's own receiver thread (and tcgetattr: on Linux the
    // master reads the line settings the slave's user made).
    int masterFd() const { return master_; }

    // The far end sends bytes; all of them, or the test fails on a short count.
    std::size_t send(std::string_view bytes) {
        std::size_t sent = 0;
        const auto until = std::chrono::steady_clock::now() + DeliveryLimit;
        while (sent < bytes.size() && std::chrono::steady_clock::now() < until) {
            const ssize_t n = ::write(master_, bytes.data() + sent, bytes.size() - sent);
            if (n > 0) {
                sent += static_cast<std::size_t>(n);
            } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
                break;
            } else {
                pollfd room{master_, POLLOUT, 0};
                ::poll(&room, 1, 100);
            }
        }
        return sent;
    }

    // What the far end received, once count bytes are there (or the delivery limit passed).
    std::string receive(std::size_t count) {
        std::string got;
        const auto until = std::chrono::steady_clock::now() + DeliveryLimit;
        while (got.size() < count && std::chrono::steady_clock::now() < until) {
            char buffer[4096];
            const ssize_t n = ::read(master_, buffer, std::min(sizeof buffer, count - got.size()));
            if (n > 0) {
                got.append(buffer, static_cast<std::size_t>(n));
            } else {
                pollfd ready{master_, POLLIN, 0};
                ::poll(&ready, 1, 100);
            }
        }
        return got;
    }

    // The far end goes away, as when a USB adapter is pulled.
    void closeMaster() {
        if (master_ >= 0) ::close(master_);
        master_ = -1;
    }

private:
    int master_ = -1;
    std::string slavePath_;
};

}  // namespace skyvane::testing
