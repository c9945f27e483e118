#include "link/gpsd_link.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>

namespace skyvane {

namespace {

// The request makes gpsd send raw sentences as well as its JSON reports; `sortLines` later drops
// the JSON.
constexpr std::string_view WatchRequest = "?WATCH={\"enable\":true,\"nmea\":true}\n";
// `gpsdAnswers` compares the first bytes received with this prefix of gpsd's VERSION report.
constexpr std::string_view Greeting = "{\"class\":\"VERSION\"";
// gpsd's lines are well below this; a longer one is no sentence and is dropped.
constexpr std::size_t MaxLineBytes = 4096;
// Bound on what is kept unread, so a client that stops reading does not grow without end.
constexpr std::size_t MaxReadyBytes = 1 << 20;

std::string errnoText(int error) { return std::system_category().message(error); }

using Clock = std::chrono::steady_clock;

// Clamped at 0 because a negative timeout would make poll wait without end; 0 makes it return at
// once.
int msLeft(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// A connected, non-blocking socket, or -1 with *why set.
int connectTo(const GpsdAddress& address, int timeoutMs, std::string* why) {
    const std::string where = address.host + ":" + std::to_string(address.port);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    // AI_NUMERICSERV: the port is given as digits, so no service name is looked up.
    const int looked = ::getaddrinfo(address.host.c_str(), std::to_string(address.port).c_str(), &hints, &found);
    if (looked != 0) {
        if (why) *why = "gpsd host " + address.host + " unknown (" + ::gai_strerror(looked) + ")";
        return -1;
    }
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    int error = ETIMEDOUT;
    int fd = -1;
    // Each address is tried in turn until one connects; all share one deadline, so a slow first
    // address leaves less time for the rest.
    for (const addrinfo* a = found; a != nullptr && fd < 0; a = a->ai_next) {
        const int s = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (s < 0) {
            error = errno;
            continue;
        }
        if (::connect(s, a->ai_addr, a->ai_addrlen) == 0) {
            fd = s;
            break;
        }
        error = errno;
        // A non-blocking connect reports EINPROGRESS; writability from poll, then SO_ERROR, tells
        // whether it succeeded.
        if (error == EINPROGRESS) {
            pollfd ready{s, POLLOUT, 0};
            const int n = ::poll(&ready, 1, msLeft(deadline));
            socklen_t length = sizeof error;
            if (n > 0 && ::getsockopt(s, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0) {
                fd = s;
                break;
            }
            // Poll timed out, and SO_ERROR would not say so.
            if (n == 0) error = ETIMEDOUT;
        }
        ::close(s);
    }
    ::freeaddrinfo(found);
    if (fd < 0 && why) *why = "no gpsd answers at " + where + " (" + errnoText(error) + ")";
    return fd;
}

}  // namespace

std::optional<GpsdAddress> parseGpsdAddress(std::string_view entry) {
    if (!entry.starts_with(GpsdScheme)) return std::nullopt;
    std::string_view rest = entry.substr(GpsdScheme.size());
    GpsdAddress address;
    std::string_view portText;
    if (rest.starts_with('[')) {
        const auto close = rest.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        address.host = rest.substr(1, close - 1);
        rest.remove_prefix(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') return std::nullopt;
            portText = rest.substr(1);
        }
    } else {
        const auto colon = rest.find(':');
        address.host = rest.substr(0, colon);
        if (colon != std::string_view::npos) portText = rest.substr(colon + 1);
    }
    if (address.host.empty()) return std::nullopt;
    // A trailing ":" with no digits is rejected rather than read as the default port.
    if (!portText.empty() || rest.ends_with(':')) {
        // At most five digits, so stoi cannot overflow; the range is checked next.
        if (portText.empty() || portText.size() > 5 || portText.find_first_not_of("0123456789") != std::string_view::npos)
            return std::nullopt;
        address.port = std::stoi(std::string(portText));
        if (address.port < 1 || address.port > 65535) return std::nullopt;
    }
    return address;
}

std::size_t gpsdEntryEnd(std::string_view list, std::size_t start) {
    std::size_t at = start + GpsdScheme.size();
    if (at < list.size() && list[at] == '[') {
        const auto close = list.find(']', at);
        if (close != std::string_view::npos) at = close + 1;
    } else {
        at = std::min(list.find(':', at), list.size());
    }
    // The port, when one follows; anything else after a ":" is the next entry.
    if (at < list.size() && list[at] == ':') {
        std::size_t digits = at + 1;
        while (digits < list.size() && list[digits] >= '0' && list[digits] <= '9') ++digits;
        // Digits count as a port only when the list ends or a ":" comes right after them.
        if (digits > at + 1 && (digits == list.size() || list[digits] == ':')) return digits;
    }
    return std::min(list.find(':', at), list.size());
}

bool gpsdAnswers(const GpsdAddress& address, int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    const int fd = connectTo(address, timeoutMs, nullptr);
    if (fd < 0) return false;
    std::string heard;
    // Reads until the greeting's length has arrived, the deadline passes or gpsd closes.
    while (heard.size() < Greeting.size()) {
        pollfd ready{fd, POLLIN, 0};
        if (::poll(&ready, 1, msLeft(deadline)) <= 0) break;
        char buffer[256];
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0) break;
        heard.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return heard.starts_with(Greeting);
}

bool GpsdLink::open(const GpsdAddress& address, std::string* why, int connectMs) {
    // Closing first lets a reopened link start with empty buffers and cleared flags.
    close();
    const int fd = connectTo(address, connectMs, why);
    if (fd < 0) return false;
    // The request is a few bytes on a fresh connection: it fits the socket buffer at once.
    if (::send(fd, WatchRequest.data(), WatchRequest.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(WatchRequest.size())) {
        if (why) *why = "gpsd at " + address.host + ":" + std::to_string(address.port) + " did not take the request (" + errnoText(errno) + ")";
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

void GpsdLink::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    gone_ = false;
    skipLine_ = false;
    line_.clear();
    ready_.clear();
}

// Example: "$GPGGA...\n{\"class\":...}\n" yields "$GPGGA...\r\n" in `ready_`, and the JSON line is
// dropped. A line past 4096 bytes is skipped up to its "\n".
void GpsdLink::sortLines(std::string_view bytes) {
    while (!bytes.empty()) {
        const auto end = bytes.find('\n');
        const std::string_view piece = bytes.substr(0, end == std::string_view::npos ? bytes.size() : end + 1);
        bytes.remove_prefix(piece.size());
        if (!skipLine_) {
            line_ += piece;
            if (line_.size() > MaxLineBytes) {
                line_.clear();
                skipLine_ = true;
            }
        }
        if (end == std::string_view::npos) return;
        // A line is complete: sentences go on, gpsd's own JSON reports do not.
        if (!skipLine_ && (line_.front() == '$' || line_.front() == '!') && ready_.size() < MaxReadyBytes) {
            if (!line_.ends_with("\r\n")) line_.insert(line_.size() - 1, "\r");
            ready_ += line_;
        }
        line_.clear();
        skipLine_ = false;
    }
}

void GpsdLink::pull() {
    if (fd_ < 0 || gone_) return;
    char buffer[4096];
    // Bounds what one call reads, so a fast sender cannot keep it looping; the rest waits in the
    // socket for the next call.
    for (std::size_t taken = 0; taken < MaxReadyBytes;) {
        const ssize_t got = ::recv(fd_, buffer, sizeof buffer, 0);
        if (got > 0) {
            sortLines(std::string_view(buffer, static_cast<std::size_t>(got)));
            taken += static_cast<std::size_t>(got);
            continue;
        }
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        // recv returning 0 is an orderly close by gpsd.
        gone_ = true;  // closed by gpsd, or the connection broke
        return;
    }
}

std::optional<int> GpsdLink::waiting() {
    if (fd_ < 0) return std::nullopt;
    pull();
    // nullopt comes only once the buffered sentences have all been taken.
    if (ready_.empty() && gone_) return std::nullopt;
    return static_cast<int>(ready_.size());
}

std::optional<std::string> GpsdLink::take(std::size_t limit) {
    if (fd_ < 0) return std::nullopt;
    pull();
    if (ready_.empty() && gone_) return std::nullopt;
    // Example: with 100 bytes ready and limit 30, 30 go out and 70 stay; a limit can split a
    // sentence.
    const std::size_t count = limit == 0 ? ready_.size() : std::min(limit, ready_.size());
    std::string out = ready_.substr(0, count);
    ready_.erase(0, count);
    return out;
}

bool GpsdLink::discard() {
    if (fd_ < 0) return false;
    pull();
    // Once gpsd is gone, the buffered sentences are kept and the call reports false.
    if (gone_) return false;
    ready_.clear();
    // The rest of a partial line, arriving later, is then dropped instead of being handed out as a
    // fragment.
    if (!line_.empty()) skipLine_ = true;
    line_.clear();
    return true;
}

}  // namespace skyvane
