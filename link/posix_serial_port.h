#pragma once
// The serial-port control on Linux device nodes: port numbers come from a PortTable, the port is
// raw 8-bit termios without flow control, reads never block, and the port is held exclusively
// (TIOCEXCL and flock) so that a second opening, ours or another program's, fails as "busy".
// A port whose entry is "gpsd://HOST:PORT" is a gpsd's sentence feed instead of a device.
#include <termios.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "link/gpsd_link.h"
#include "link/port_table.h"
#include "seams/serial_port.h"
#include "seams/serial_settings.h"

namespace skyvane {

// The settings text as this port reads it: rates are the ones the serial driver knows (110 to
// 230400 and above).
std::optional<SerialSettings> parseSerialSettings(std::string_view text, std::string* why = nullptr);

// Makes tio a raw 8-bit-clean line with the given framing and rate, no flow control, whose
// reads wait for nothing (with O_NONBLOCK) and return 0 bytes only on hang-up.
void makeRawLine(const SerialSettings& settings, termios& tio);

class PosixSerialPort final : public SerialPort {
public:
    // The table read afresh from the environment whenever the ports are refreshed.
    PosixSerialPort();
    // A fixed table; refreshPorts() keeps it.
    explicit PosixSerialPort(PortTable ports);
    // The table read from source at the start and at each refreshPorts().
    explicit PosixSerialPort(std::function<PortTable()> source);
    ~PosixSerialPort() override;
    PosixSerialPort(const PosixSerialPort&) = delete;
    PosixSerialPort& operator=(const PosixSerialPort&) = delete;

    // Changing the port number while a port is open only affects the next opening.
    void setCommPort(int port) override { commPort_ = port; }
    int commPort() const override { return commPort_; }
    bool setSettings(const std::string& settings) override;
    std::string settings() const override { return settingsText_; }
    void setInputLen(int len) override;

    bool portOpen() const override { return fd_ >= 0 || gpsd_.isOpen(); }
    bool open() override;
    void close() override;

    std::optional<int> inBufferCount() override;
    bool discardInput() override;
    std::optional<std::string> input() override;
    bool output(const std::string& bytes) override;
    std::optional<long> baudRate() override;
    std::string lastError() const override { return lastError_; }
    std::string describePorts() const override { return ports_.describe(); }
    void refreshPorts() override;
    bool rateOfItsOwn() const override { return gpsd_.isOpen(); }

    // The operating system's handle of the open device, -1 while closed or on a gpsd.
    int handle() const { return fd_; }

    const PortTable& portTable() const { return ports_; }
    // A fresh table (for example after a USB adapter was plugged in) for the next opening.
    void setPortTable(PortTable ports) { ports_ = std::move(ports); }

    // How long output() waits for the line to take more bytes before it gives up; the clock
    // restarts whenever some bytes were taken, so long texts at slow rates still go out.
    void setWriteStallMs(int ms) { writeStallMs_ = ms < 0 ? 0 : ms; }

private:
    bool applySettings(const SerialSettings& settings);
    bool fail(std::string message);
    bool failNotOpen();
    bool failVanished();
    std::string where() const;

    bool openGpsd(const std::string& named, const std::string& entry);

    std::function<PortTable()> source_;
    PortTable ports_;
    GpsdLink gpsd_;
    int commPort_ = 1;
    std::string settingsText_ = "9600,n,8,1";
    SerialSettings settings_;
    int inputLen_ = 0;
    int writeStallMs_ = 2000;

    int fd_ = -1;
    int openPort_ = 0;
    std::string openDevice_;
    bool vanished_ = false;
    std::string lastError_;
};

}  // namespace skyvane
