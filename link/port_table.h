#pragma once
// Which device node each port number of the serial-port control stands for. Port numbers are
// what the rest of the program (and the caption's " - COM" suffix) speaks of; on this system
// they are positions in a list of device paths, port 1 first.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skyvane {

class PortTable {
public:
    static constexpr int MaxPorts = 50;

    PortTable() = default;
    // Port 1 first. Empty paths are skipped; paths beyond the 50th get no number.
    explicit PortTable(std::vector<std::string> devices);

    // Device paths separated by ":", port 1 first; empty entries are skipped. An entry
    // "gpsd://HOST[:PORT]" (an IPv6 host in brackets) is a gpsd and keeps its own colons.
    static PortTable fromPortList(std::string_view list);
    // The serial device nodes found in dir: USB adapters first (ttyUSB, ttyACM), then Bluetooth
    // (rfcomm), then the Raspberry Pi's UARTs (ttyAMA), then the built-in UARTs (ttyS), each
    // group in numeric order (ttyUSB2 before ttyUSB10), so the numbering stays the same from run
    // to run. A missing dir gives no ports.
    static PortTable fromDevices(const std::filesystem::path& dir);
    // SKYVANE_PORTS when it names at least one device, otherwise the device nodes in deviceDir
    // with the gpsd at localGpsd, when one answers there, before the built-in UARTs (ttyS)
    // (empty localGpsd: none is looked for).
    static PortTable fromEnvironment(const std::filesystem::path& deviceDir = "/dev",
                                     const std::string& localGpsd = DefaultLocalGpsd);
    static constexpr const char* DefaultLocalGpsd = "gpsd://127.0.0.1:2947";

    int size() const { return static_cast<int>(devices_.size()); }
    // The device path of a port number, nullopt when the table has none for it.
    std::optional<std::string> device(int port) const;
    const std::vector<std::string>& devices() const { return devices_; }

    // One line for the data log, e.g. "COM1=/dev/ttyUSB0, COM2=/dev/ttyS0".
    std::string describe() const;

private:
    std::vector<std::string> devices_;
};

}  // namespace skyvane
