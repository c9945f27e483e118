#pragma once
// A serial port for tests of the port search and the decoding pass: the test says which port
// numbers exist, which fail to open, what arrives on them and at which rate, and reads back
// what was sent and which ports were opened and closed.
//
// Time here is counted in reads: before the first inBufferCount() or input() after a read, the
// next chunk of `arrivals` arrives (or `talk`, once the arrivals are used up), as if the
// receiver had sent it between two polls. Bytes that arrive while the port is closed are lost.
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "link/posix_serial_port.h"
#include "seams/serial_port.h"

namespace skyvane {

class ScriptedSerialPort final : public SerialPort {
public:
    struct Port {
        // Non-empty: opening fails with this text (for example "busy, held by another program").
        std::string openError;
        // What baudRate() reports whatever the settings say: a virtual port with a rate of its own.
        std::optional<long> reportedBaud;
        // baudRate() fails as when the operating system cannot read the port's state.
        bool stateUnreadable = false;
        // Bytes read at any other rate than this one arrive garbled (each byte becomes
        // 0x80 | its low four bits: the same length, never ASCII). Unset: every rate works.
        std::optional<long> talksAt;
        // One chunk arrives per read; then `talk` arrives at every read, if it is not empty.
        std::deque<std::string> arrivals;
        std::string talk;
        // When output() sends text containing the first text, the second arrives.
        std::vector<std::pair<std::string, std::string>> replies;
        // Set by the test to unplug the device: reads fail, writes fail.
        bool vanished = false;

        // Received and not yet read.
        std::string waiting;
        // Everything output() sent to this port.
        std::string written;
    };

    // The port exists from now on; the returned script stays valid for the double's lifetime.
    Port& addPort(int number);
    // nullptr when the port was never added.
    Port* port(int number);
    // Bytes arrive now on port `number` (garbled at a wrong rate; lost when it is not open).
    void arrive(int number, std::string_view bytes);

    // "open 3 4800,n,8,1", "open 3 failed: <reason>", "close 3", in the order they happened.
    const std::vector<std::string>& log() const { return log_; }

    void setCommPort(int port) override { commPort_ = port; }
    int commPort() const override { return commPort_; }
    bool setSettings(const std::string& settings) override;
    std::string settings() const override { return settingsText_; }
    void setInputLen(int len) override { inputLen_ = len < 0 ? 0 : len; }

    bool portOpen() const override { return openPort_ != 0; }
    bool open() override;
    void close() override;

    std::optional<int> inBufferCount() override;
    bool discardInput() override;
    std::optional<std::string> input() override;
    bool output(const std::string& bytes) override;
    std::optional<long> baudRate() override;
    std::string lastError() const override { return lastError_; }

private:
    Port* openPortScript();
    bool usable(Port*& script);
    void pollArrival(Port& script);
    bool fail(std::string message);

    std::map<int, Port> ports_;
    std::vector<std::string> log_;
    int commPort_ = 1;
    std::string settingsText_ = "9600,n,8,1";
    long baud_ = 9600;
    int inputLen_ = 0;
    int openPort_ = 0;
    bool arrivedSinceRead_ = false;
    std::string lastError_;
};

}  // namespace skyvane
