#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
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
        dir_ = fs::temp_directory_path() / ("skyvane-ports-" + std::to_string(::getpid()) + "-" +
                                            std::to_string(counter_++));
        fs::create_directories(dir_);
        for (const auto& name : names) std::ofstream(dir_ / name).put('\0');
    }
    ~DeviceFolder() {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    const fs::path& dir() const { return dir_; }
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
    const auto table = PortTable::fromPortList(list);
    EXPECT_EQ(table.size(), 50);
    EXPECT_EQ(table.device(50), "/dev/pts/50");
}

TEST(PortTable, DeviceOfAPortNumber) {
    const PortTable table({"/dev/a", "/dev/b"});
    struct Case {
        int port;
        std::optional<std::string> expected;
    } cases[] = {{1, "/dev/a"}, {2, "/dev/b"}, {0, std::nullopt}, {3, std::nullopt}, {-1, std::nullopt},
                 {51, std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(table.device(c.port), c.expected) << "port " << c.port;
}

TEST(PortTable, DeviceScanPutsUsbFirstInNumericOrder) {
    const DeviceFolder folder({"ttyS10", "ttyS2", "ttyS0", "ttyUSB10", "ttyUSB2", "rfcomm1", "ttyACM0",
                               "tty0", "console", "ttyUSB", "ttySAC0", "ttyprintk", "ttyUSB3x"});
    EXPECT_EQ(PortTable::fromDevices(folder.dir()).devices(),
              folder.paths({"ttyUSB2", "ttyUSB10", "ttyACM0", "rfcomm1", "ttyS0", "ttyS2", "ttyS10"}));
}

TEST(PortTable, DeviceScanOfAMissingFolderFindsNothing) {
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
        EXPECT_EQ(PortTable::fromEnvironment(folder.dir(), "").devices(), c.expected) << c.legend;
    }
}

TEST(PortTable, DescribeNamesEachPortNumber) {
    EXPECT_EQ(PortTable({"/dev/ttyUSB0", "/dev/ttyS0"}).describe(), "COM1=/dev/ttyUSB0, COM2=/dev/ttyS0");
    EXPECT_NE(PortTable().describe().find("No serial devices found"), std::string::npos);
}
