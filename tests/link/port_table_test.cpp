#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "link/port_table.h"

using namespace skyvane;
namespace fs = std::filesystem;

namespace {

using Paths = std::vector<std::string>;

// A folder of empty files named like device nodes, removed afterwards.
class DeviceFolder {
public:
    explicit DeviceFolder(const Paths& names) {
        // The process id plus a per-process counter keeps folder names apart across parallel test
        // processes and across several folders in one test.
        dir_ = fs::temp_directory_path() / ("skyvane-ports-" + std::to_string(::getpid()) + "-" +
                                            std::to_string(counter_++));
        fs::create_directories(dir_);
        // Writing one zero byte is just enough to create each file.
        for (const auto& name : names) std::ofstream(dir_ / name).put('\0');
    }
    ~DeviceFolder() {
        std::error_code ignored;
        // The error_code overload keeps a failed removal from throwing out of a destructor.
        fs::remove_all(dir_, ignored);
    }
    const fs::path& dir() const { return dir_; }
    // Joins names onto this folder in the given order, to build expected tables.
    Paths paths(const Paths& names) const {
        Paths full;
        for (const auto& name : names) full.push_back((dir_ / name).string());
        return full;
    }

private:
    static inline int counter_ = 0;
    fs::path dir_;
};

// Sets SKYVANE_PORTS (or removes it) for one test and puts the previous state back.
class PortsVariable {
public:
    explicit PortsVariable(const char* value) {
        // An unset variable stays an empty optional, so the destructor unsets it again instead of
        // setting it to an empty string.
        if (const char* old = ::getenv("SKYVANE_PORTS")) saved_ = old;
        if (value)
            ::setenv("SKYVANE_PORTS", value, 1);
        else
            ::unsetenv("SKYVANE_PORTS");
    }
    ~PortsVariable() {
        if (saved_)
            ::setenv("SKYVANE_PORTS", saved_->c_str(), 1);
        else
            ::unsetenv("SKYVANE_PORTS");
    }

private:
    std::optional<std::string> saved_;
};

// A loopback listener that greets every client the way gpsd does, so the table takes it for one.
class GreetingGpsd {
public:
    GreetingGpsd() {
        // sin_port is left 0 so the kernel picks a free port, which getsockname reads back for the
        // entry.
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener_, 4) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            ADD_FAILURE() << "no loopback listener";
        entry_ = "gpsd://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
        // The thread starts only after listener_ and entry_ are set, since run uses listener_.
        thread_ = std::thread([this] { run(); });
    }
    ~GreetingGpsd() {
        // stop_ is atomic because run reads it on the other thread. The 20 ms poll timeout bounds
        // how long join waits.
        stop_ = true;
        thread_.join();
        ::close(listener_);
    }
    GreetingGpsd(const GreetingGpsd&) = delete;
    GreetingGpsd& operator=(const GreetingGpsd&) = delete;

    const std::string& entry() const { return entry_; }

private:
    void run() {
        // sizeof Greeting - 1 leaves the array's terminating zero out of what is sent.
        static constexpr char Greeting[] = "{\"class\":\"VERSION\",\"release\":\"3.22\"}\r\n";
        while (!stop_) {
            pollfd waiting{listener_, POLLIN, 0};
            // On a timeout or error the loop just rechecks stop_.
            if (::poll(&waiting, 1, 20) != 1) continue;
            const int client = ::accept(listener_, nullptr, nullptr);
            if (client < 0) continue;
            ::send(client, Greeting, sizeof Greeting - 1, MSG_NOSIGNAL);
            ::close(client);
        }
    }

    int listener_ = -1;
    std::string entry_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace

TEST(PortTable, PortListNamesThePortsInOrder) {
    struct Case {
        const char* legend;
        const char* list;
        Paths expected;
    } cases[] = {
        {"one device", "/dev/pts/3", {"/dev/pts/3"}},
        {"port 1 first", "/dev/pts/7:/dev/ttyUSB0:/dev/pts/2",
         {"/dev/pts/7", "/dev/ttyUSB0", "/dev/pts/2"}},
        {"empty entries skipped", "::/dev/a::/dev/b:", {"/dev/a", "/dev/b"}},
        {"separators only", ":::", {}},
        {"empty", "", {}},
        {"a gpsd keeps its colons", "/dev/pts/3:gpsd://127.0.0.1:2947:/dev/pts/4",
         {"/dev/pts/3", "gpsd://127.0.0.1:2947", "/dev/pts/4"}},
        {"a gpsd without port", "gpsd://localhost:/dev/a", {"gpsd://localhost", "/dev/a"}},
        {"a gpsd last", "/dev/a:gpsd://gps.example:3000", {"/dev/a", "gpsd://gps.example:3000"}},
        {"an IPv6 gpsd", "gpsd://[::1]:2948:/dev/a", {"gpsd://[::1]:2948", "/dev/a"}},
    };
    for (const auto& c : cases) EXPECT_EQ(PortTable::fromPortList(c.list).devices(), c.expected) << c.legend;
}

TEST(PortTable, OnlyFiftyPortsGetANumber) {
    std::string list;
    for (int i = 1; i <= 60; ++i) list += "/dev/pts/" + std::to_string(i) + ":";
    // Of 60 entries only the first 50 get numbers, so port 50 is /dev/pts/50.
    const auto table = PortTable::fromPortList(list);
    EXPECT_EQ(table.size(), 50);
    EXPECT_EQ(table.device(50), "/dev/pts/50");
}

TEST(PortTable, DeviceOfAPortNumber) {
    const PortTable table({"/dev/a", "/dev/b"});
    // Numbers are 1-based. 0, -1, 3 (past this table) and 51 (past the limit) all give no device.
    struct Case {
        int port;
        std::optional<std::string> expected;
    } cases[] = {{1, "/dev/a"}, {2, "/dev/b"}, {0, std::nullopt}, {3, std::nullopt}, {-1, std::nullopt},
                 {51, std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(table.device(c.port), c.expected) << "port " << c.port;
}

TEST(PortTable, DeviceScanPutsUsbFirstInNumericOrder) {
    // The scan puts ttyUSB nodes first, in numeric order (2 before 10, not textual), then ttyACM,
    // rfcomm, ttyAMA and ttyS. Names without a bare number after the prefix, or from other
    // families, are left out: ttyUSB, ttyUSB3x, ttyAMAx0, tty0 and ttySAC0 are examples.
    const DeviceFolder folder({"ttyS10", "ttyS2", "ttyS0", "ttyUSB10", "ttyUSB2", "rfcomm1", "ttyACM0", "ttyAMA10",
                               "ttyAMA0", "ttyAMA1", "tty0", "console", "ttyUSB", "ttySAC0", "ttyprintk", "ttyUSB3x",
                               "ttyAMA", "ttyAMAx0"});
    EXPECT_EQ(PortTable::fromDevices(folder.dir()).devices(),
              folder.paths({"ttyUSB2", "ttyUSB10", "ttyACM0", "rfcomm1", "ttyAMA0", "ttyAMA1", "ttyAMA10", "ttyS0",
                            "ttyS2", "ttyS10"}));
}

TEST(PortTable, ALocalGpsdGoesBeforeTheBuiltInUarts) {
    const GreetingGpsd gpsd;
    // With the variable removed, fromEnvironment scans the folder.
    const PortsVariable noVariable(nullptr);
    Paths manyUarts = {"ttyUSB0"};
    // manyUarts is one USB adapter followed by 32 ttyS nodes. fullOfUarts fills all MaxPorts
    // numbers with UARTs.
    for (int i = 0; i < 32; ++i) manyUarts.push_back("ttyS" + std::to_string(i));
    Paths fullOfUarts;
    for (int i = 0; i < PortTable::MaxPorts; ++i) fullOfUarts.push_back("ttyS" + std::to_string(i));

    // gpsdAt is where the answering gpsd must land: after adapters, rfcomm and ttyAMA, but before
    // the first ttyS. In a full table it takes the last UART's place, so the size stays MaxPorts.
    struct Case {
        const char* legend;
        Paths nodes;
        std::size_t gpsdAt;  // index in the table
        std::size_t size;
    } cases[] = {
        {"after the adapters and the Pi's UARTs", {"ttyS1", "ttyAMA0", "ttyUSB0", "rfcomm0", "ttyS0"}, 3, 6},
        {"among the 16 searched ports however many UARTs follow", manyUarts, 1, 34},
        {"last when there is no UART", {"ttyACM0", "ttyAMA0"}, 2, 3},
        {"alone on a machine without serial devices", {}, 0, 1},
        {"a full table drops its last UART for it", fullOfUarts, 0, PortTable::MaxPorts},
    };
    for (const auto& c : cases) {
        const DeviceFolder folder(c.nodes);
        const Paths devices = PortTable::fromEnvironment(folder.dir(), gpsd.entry()).devices();
        ASSERT_EQ(devices.size(), c.size) << c.legend;
        EXPECT_EQ(devices[c.gpsdAt], gpsd.entry()) << c.legend;
        // With the gpsd removed, the rest must equal the plain scan truncated to the same length.
        // This checks the order and, for the full table, that the dropped node was the last one.
        Paths others = devices;
        others.erase(others.begin() + static_cast<std::ptrdiff_t>(c.gpsdAt));
        Paths nodes = PortTable::fromDevices(folder.dir()).devices();
        nodes.resize(others.size());
        EXPECT_EQ(others, nodes) << c.legend << ": the device nodes keep their order";
    }
}

TEST(PortTable, AGpsdThatDoesNotAnswerIsLeftOut) {
    std::string silent;
    {
        // The listener exists only inside this block, so the kept entry points at a port nobody
        // answers.
        const GreetingGpsd gone;
        silent = gone.entry();
    }
    const PortsVariable noVariable(nullptr);
    const DeviceFolder folder({"ttyUSB0", "ttyS0"});
    EXPECT_EQ(PortTable::fromEnvironment(folder.dir(), silent).devices(), folder.paths({"ttyUSB0", "ttyS0"}));
}

TEST(PortTable, DeviceScanOfAMissingFolderFindsNothing) {
    // A folder that does not exist gives an empty table rather than a throw.
    EXPECT_EQ(PortTable::fromDevices("/nonexistent/skyvane-dev").size(), 0);
}

TEST(PortTable, EnvironmentReplacesTheDeviceScan) {
    const DeviceFolder folder({"ttyUSB0", "ttyS0"});
    struct Case {
        const char* legend;
        const char* variable;  // nullptr: not set
        Paths expected;
    } cases[] = {
        {"not set: the devices found", nullptr, folder.paths({"ttyUSB0", "ttyS0"})},
        {"set: its list", "/dev/pts/4:/dev/pts/5", {"/dev/pts/4", "/dev/pts/5"}},
        {"set but naming nothing: the devices found", ":", folder.paths({"ttyUSB0", "ttyS0"})},
    };
    for (const auto& c : cases) {
        const PortsVariable variable(c.variable);
        // The gpsd argument is empty, so the variable or the scan alone decides the table. A
        // variable naming nothing, like ":", falls back to the scan.
        EXPECT_EQ(PortTable::fromEnvironment(folder.dir(), "").devices(), c.expected) << c.legend;
    }
}

TEST(PortTable, DescribeNamesEachPortNumber) {
    // Each port appears as COMn=path, numbered from 1 and joined by ", ". An empty table yields a
    // "No serial devices found" text instead.
    EXPECT_EQ(PortTable({"/dev/ttyUSB0", "/dev/ttyS0"}).describe(), "COM1=/dev/ttyUSB0, COM2=/dev/ttyS0");
    EXPECT_NE(PortTable().describe().find("No serial devices found"), std::string::npos);
}
