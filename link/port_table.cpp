#include "link/port_table.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <system_error>
#include <tuple>

#include "link/gpsd_link.h"

namespace skyvane {

namespace {

// Order of the groups: a receiver is far more likely on a USB adapter than on a UART, and on a
// Raspberry Pi's UART (where GPS HATs sit) than on a PC's built-in one, whose nodes the kernel
// often makes by the dozen whether a chip is behind them or not.
constexpr std::array<std::string_view, 5> DevicePrefixes = {"ttyUSB", "ttyACM", "rfcomm", "ttyAMA", "ttyS"};
constexpr std::size_t BuiltInUarts = DevicePrefixes.size() - 1;  // the ttyS group

struct Candidate {
    std::size_t group;
    std::string digits;  // without leading zeros, compared by length first: no overflow
    std::string name;

    bool operator<(const Candidate& other) const {
        return std::tuple(group, digits.size(), digits, name) <
               std::tuple(other.group, other.digits.size(), other.digits, other.name);
    }
};

// A name of one of our groups is its prefix followed by digits only: "ttyS0" is a UART,
// "ttySAC0" is not one of ours.
std::optional<Candidate> candidateFor(const std::string& name) {
    for (std::size_t group = 0; group < DevicePrefixes.size(); ++group) {
        const auto prefix = DevicePrefixes[group];
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string number = name.substr(prefix.size());
        if (!std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        const auto firstNonZero = number.find_first_not_of('0');
        std::string digits = firstNonZero == std::string::npos ? "0" : number.substr(firstNonZero);
        return Candidate{group, std::move(digits), name};
    }
    return std::nullopt;
}

}  // namespace

PortTable::PortTable(std::vector<std::string> devices) {
    for (auto& path : devices) {
        if (path.empty()) continue;
        if (size() == MaxPorts) break;
        devices_.push_back(std::move(path));
    }
}

PortTable PortTable::fromPortList(std::string_view list) {
    std::vector<std::string> devices;
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = std::min(list.find(':', start), list.size());
        if (list.substr(start).starts_with(GpsdScheme)) end = gpsdEntryEnd(list, start);
        devices.emplace_back(list.substr(start, end - start));
        start = end + 1;
    }
    return PortTable(std::move(devices));
}

PortTable PortTable::fromDevices(const std::filesystem::path& dir) {
    std::vector<Candidate> found;
    std::error_code error;
    for (std::filesystem::directory_iterator it(dir, error), end; !error && it != end;
         it.increment(error)) {
        if (auto candidate = candidateFor(it->path().filename().string()))
            found.push_back(std::move(*candidate));
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> devices;
    for (const auto& candidate : found) devices.push_back((dir / candidate.name).string());
    return PortTable(std::move(devices));
}

PortTable PortTable::fromEnvironment(const std::filesystem::path& deviceDir, const std::string& localGpsd) {
    if (const char* list = std::getenv("SKYVANE_PORTS")) {
        PortTable named = fromPortList(list);
        if (named.size() > 0) return named;
    }
    std::vector<std::string> devices = fromDevices(deviceDir).devices_;
    // A gpsd that already holds the receiver hands out its sentences. It goes before the
    // built-in UARTs: a PC may list 32 of them, and only the first 16 ports are searched. Only
    // their numbers move when it starts or stops; those of the adapters and the Pi's UARTs stay.
    if (const auto gpsd = parseGpsdAddress(localGpsd); gpsd && gpsdAnswers(*gpsd)) {
        const auto uarts = std::find_if(devices.begin(), devices.end(), [](const std::string& path) {
            const auto candidate = candidateFor(std::filesystem::path(path).filename().string());
            return candidate && candidate->group == BuiltInUarts;
        });
        devices.insert(uarts, localGpsd);
    }
    // Past the 50th an entry gets no number: in a full table the last UART gives way.
    return PortTable(std::move(devices));
}

std::optional<std::string> PortTable::device(int port) const {
    if (port < 1 || port > size()) return std::nullopt;
    return devices_[static_cast<std::size_t>(port - 1)];
}

std::string PortTable::describe() const {
    if (devices_.empty()) return "No serial devices found (SKYVANE_PORTS can name them)";
    std::string line;
    for (int port = 1; port <= size(); ++port) {
        if (port > 1) line += ", ";
        line += "COM" + std::to_string(port) + "=" + devices_[static_cast<std::size_t>(port - 1)];
    }
    return line;
}

}  // namespace skyvane
