#pragma once
// The device's end of a pseudo-terminal pair. The other end (the "slave" path) is the device
// node the program opens; both ends share one set of line settings, so the rate the program set
// can be read, and overruled, from here.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace skyvane::sim {

class PtyDevice {
public:
    // Null when the system has no pseudo-terminal to give; *why then says why.
    static std::unique_ptr<PtyDevice> open(std::string* why);
    ~PtyDevice();
    PtyDevice(const PtyDevice&) = delete;
    PtyDevice& operator=(const PtyDevice&) = delete;

    int handle() const { return fd_; }
    const std::string& path() const { return path_; }

    // The rate the line is set to; nullopt when it cannot be read or is not a known rate.
    std::optional<long> lineBaud() const;

    // Makes the port report `baud` whatever rate the program sets. Where the system allows it
    // (CAP_SYS_ADMIN) the kernel keeps the rate; otherwise each call puts it back if it changed,
    // which the program only sees when it reads the rate a little later.
    void holdBaud(long baud);
    bool baudLocked() const { return locked_; }

    // False after the program closed its end (until it opens it again).
    bool listenerPresent() const;

    // Everything the program wrote that is waiting, up to a bound per call.
    std::string readWaiting();
    // Sends bytes without waiting; what the line cannot take now is lost, as on a real line
    // that nobody reads.
    void write(std::string_view bytes);

private:
    PtyDevice(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}

    int fd_;
    std::string path_;
    bool lockTried_ = false;
    bool locked_ = false;
};

}  // namespace skyvane::sim
