#pragma once
// The serial-port control `Comm1` as the rest of the program uses it: select a port number and
// settings, open, poll the waiting byte count, read everything waiting, write bytes, and read
// back the baud rate the operating system holds for the open port.
#include <optional>
#include <string>

namespace skyvane {

class SerialPort {
public:
    virtual ~SerialPort() = default;

    // `Name`: the source named in port errors.
    virtual std::string name() const { return "Comm1"; }

    // `CommPort`: the port number (1..50) the next opening uses.
    virtual void setCommPort(int port) = 0;
    virtual int commPort() const = 0;

    // `Settings`: "baud,parity,databits,stopbits", e.g. "4800,n,8,1". Applied at the next
    // opening, and at once when the port is open. Returns false for a text it cannot use.
    virtual bool setSettings(const std::string& settings) = 0;
    virtual std::string settings() const = 0;

    // `InputLen`: 0 = a read returns everything waiting.
    virtual void setInputLen(int len) = 0;

    // `PortOpen`. open() fails (returns false, lastError() says why: missing, busy, no
    // permission) when the device is missing or held by another program.
    virtual bool portOpen() const = 0;
    virtual bool open() = 0;
    virtual void close() = 0;

    // `InBufferCount`: bytes waiting; nullopt when the port is closed or the device vanished.
    virtual std::optional<int> inBufferCount() = 0;
    // `InBufferCount = 0`: discard everything received so far.
    virtual bool discardInput() = 0;
    // `Input`: returns and removes the waiting bytes (all of them when InputLen is 0), one
    // character per byte. nullopt when the port is closed or the device vanished.
    virtual std::optional<std::string> input() = 0;
    // `Output`: sends each character as one byte, in order. False when it could not.
    virtual bool output(const std::string& bytes) = 0;

    // `GetPortBaudRate`: the rate the operating system holds for the open port, nullopt when
    // the port is not open (error 8018) or the rate cannot be read (8021); lastError() tells.
    virtual std::optional<long> baudRate() = 0;

    // Text of the latest failure.
    virtual std::string lastError() const = 0;

    // One line naming the device behind each port number, for the data log; empty when the
    // port numbers need no explaining.
    virtual std::string describePorts() const { return {}; }

    // Reads again which device each port number stands for (a receiver plugged in meanwhile,
    // or back under another device name). Takes effect at the next opening.
    virtual void refreshPorts() {}

    // True while the open port is a source that keeps a rate of its own (a network feed of a
    // receiver's sentences): asking it for another rate changes nothing.
    virtual bool rateOfItsOwn() const { return false; }
};

}  // namespace skyvane
