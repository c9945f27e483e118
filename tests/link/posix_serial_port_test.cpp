/*
 * Tests PosixSerialPort against real pseudo-terminals. PtyPair supplies a master that the test
 * reads and writes as the receiver, and a slave path that goes into the port's PortTable. The port
 * is configured with setSettings, pointed at a table entry with setCommPort and opened, then used
 * through input, output, inBufferCount and discardInput. Failures come back as false or an empty
 * optional, with a lastError text. Because the kernel hands bytes over asynchronously,
 * waitUntilWaiting and readFromPort poll until enough bytes arrive or DeliveryLimit passes.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "link/posix_serial_port.h"
#include "support/pty_pair.h"

using namespace skyvane;
using skyvane::testing::DeliveryLimit;
using skyvane::testing::PtyPair;

namespace {

// The exact lastError text every operation must leave when tried on a closed port.
const std::string NotOpen = "Operation valid only when the port is open";

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// All 256 byte values in order, including zero and the control characters that a cooked line would
// alter.
std::string everyByteValue() {
    std::string bytes;
    for (int value = 0; value < 256; ++value) bytes += static_cast<char>(value);
    return bytes;
}

// Waits for the kernel to hand over what the far end sent: until the port counts at least
// `count` waiting bytes, or reports a failure, or the delivery limit passes.
std::optional<int> waitUntilWaiting(PosixSerialPort& port, int count) {
    const auto until = std::chrono::steady_clock::now() + DeliveryLimit;
    for (;;) {
        const auto waiting = port.inBufferCount();
        // An empty optional means the port failed, and it is returned at once. Otherwise the count
        // is returned once it reaches count or time runs out, so a timeout shows as a short count.
        if (!waiting || *waiting >= count || std::chrono::steady_clock::now() > until) return waiting;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

std::string readFromPort(PosixSerialPort& port, std::size_t count) {
    std::string got;
    const auto until = std::chrono::steady_clock::now() + DeliveryLimit;
    // Collects input until count bytes, a failed read, or DeliveryLimit. Between reads it waits up
    // to 100 ms on the handle instead of spinning. A short result is left for the caller's
    // comparison to report.
    while (got.size() < count && std::chrono::steady_clock::now() < until) {
        const auto bytes = port.input();
        if (!bytes) break;
        got += *bytes;
        pollfd ready{port.handle(), POLLIN, 0};
        if (got.size() < count) ::poll(&ready, 1, 100);
    }
    return got;
}

// A port whose only device is the slave of a real pseudo-terminal; the test plays the
// receiver on the master side.
class PtyPort : public ::testing::Test {
protected:
    PtyPair line;
    // Members initialise in declaration order, so line, and with it the slave path, exists before
    // the table is built.
    PosixSerialPort port{PortTable({line.slavePath()})};
};

}  // namespace

TEST_F(PtyPort, EveryByteValuePassesUnchangedBothWays) {
    ASSERT_TRUE(port.setSettings("4800,n,8,1"));
    ASSERT_TRUE(port.open()) << port.lastError();
    // The bytes are checked both ways: master to port, then port to master.
    const std::string bytes = everyByteValue();

    ASSERT_EQ(line.send(bytes), bytes.size());
    EXPECT_EQ(readFromPort(port, bytes.size()), bytes);

    ASSERT_TRUE(port.output(bytes)) << port.lastError();
    EXPECT_EQ(line.receive(bytes.size()), bytes);
}

TEST_F(PtyPort, WaitingBytesAreCountedAndCanBeDiscarded) {
    ASSERT_TRUE(port.open()) << port.lastError();
    // Nothing is waiting right after the open.
    EXPECT_EQ(port.inBufferCount(), 0);

    line.send(std::string(100, 'x'));
    EXPECT_EQ(waitUntilWaiting(port, 100), 100);

    // After a discard the count is 0, and input returns an empty string, not a failure.
    EXPECT_TRUE(port.discardInput()) << port.lastError();
    EXPECT_EQ(port.inBufferCount(), 0);
    EXPECT_EQ(port.input(), "");

    line.send("$GPGGA");
    EXPECT_EQ(readFromPort(port, 6), "$GPGGA") << "the port keeps working after a discard";
}

TEST_F(PtyPort, InputLenLimitsWhatOneReadReturns) {
    ASSERT_TRUE(port.open()) << port.lastError();
    port.setInputLen(10);
    // The refused -1 is named in the error and 10 stays in force. So 25 waiting bytes come out as
    // 10, 10 and 5, and after setInputLen(0) one read returns all 25.
    port.setInputLen(-1);
    EXPECT_TRUE(contains(port.lastError(), "InputLen -1")) << port.lastError();

    const std::string sent = "0123456789abcdefghijKLMNO";
    line.send(sent);
    // All 25 bytes are waiting before the first read, so each read's size depends only on
    // InputLen.
    ASSERT_EQ(waitUntilWaiting(port, 25), 25);
    EXPECT_EQ(port.input(), "0123456789");
    EXPECT_EQ(port.input(), "abcdefghij");
    EXPECT_EQ(port.input(), "KLMNO");

    port.setInputLen(0);
    line.send(sent);
    ASSERT_EQ(waitUntilWaiting(port, 25), 25);
    EXPECT_EQ(port.input(), sent);
}

TEST_F(PtyPort, TheRateSetReadsBackFromTheDevice) {
    const long rates[] = {110, 4800, 9600, 19200, 38400, 57600, 115200, 230400};
    // Each rate is tried twice: set while closed and applied by open, then set on the open port.
    // baudRate must report it both times.
    for (const long rate : rates) {
        SCOPED_TRACE("set before opening: " + std::to_string(rate));
        ASSERT_TRUE(port.setSettings(std::to_string(rate) + ",n,8,1")) << port.lastError();
        ASSERT_TRUE(port.open()) << port.lastError();
        EXPECT_EQ(port.baudRate(), rate) << port.lastError();
        port.close();
    }
    ASSERT_TRUE(port.open()) << port.lastError();
    for (const long rate : rates) {
        SCOPED_TRACE("set while open: " + std::to_string(rate));
        ASSERT_TRUE(port.setSettings(std::to_string(rate) + ",n,8,1")) << port.lastError();
        EXPECT_EQ(port.baudRate(), rate) << port.lastError();
    }
}

TEST_F(PtyPort, TheDeviceHoldsARawLine) {
    // Start from a cooked line with flow control, as another program may have left it.
    {
        // Opening without O_NOCTTY could make the slave the test's controlling terminal. The flags
        // switched on here leave a cooked line that the port's open must undo itself.
        const int fd = ::open(line.slavePath().c_str(), O_RDWR | O_NOCTTY);
        ASSERT_GE(fd, 0);
        termios cooked{};
        ASSERT_EQ(::tcgetattr(fd, &cooked), 0);
        cooked.c_lflag |= ICANON | ECHO | ISIG;
        cooked.c_iflag |= IXON | ICRNL;
        cooked.c_oflag |= OPOST;
        cooked.c_cflag |= CRTSCTS;
        ASSERT_EQ(::tcsetattr(fd, TCSANOW, &cooked), 0);
        ::close(fd);
    }
    // Two stop bits require CSTOPB. CLOCAL and CREAD must be set, and CRTSCTS cleared.
    ASSERT_TRUE(port.setSettings("4800,n,8,2"));
    ASSERT_TRUE(port.open()) << port.lastError();
    termios held{};
    ASSERT_EQ(::tcgetattr(port.handle(), &held), 0);
    EXPECT_EQ(held.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
    EXPECT_EQ(held.c_iflag & (IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP), 0u);
    EXPECT_EQ(held.c_oflag & OPOST, 0u);
    EXPECT_EQ(held.c_cflag & (CLOCAL | CREAD | CRTSCTS | CSTOPB), CLOCAL | CREAD | CSTOPB);
}

TEST_F(PtyPort, UnusableSettingsAreRefusedAndTheOldOnesKept) {
    ASSERT_TRUE(port.setSettings("9600,n,8,1"));
    // An unknown parity letter is refused while closed, and open then applies the earlier 9600.
    EXPECT_FALSE(port.setSettings("4800,q,8,1"));
    EXPECT_TRUE(contains(port.lastError(), "parity")) << port.lastError();
    ASSERT_TRUE(port.open()) << port.lastError();
    EXPECT_EQ(port.baudRate(), 9600) << "refused while closed";

    // A rate of 14400 is refused on the open port, and the error names it. Both settings() and the
    // device rate stay at 9600.
    EXPECT_FALSE(port.setSettings("14400,n,8,1"));
    EXPECT_TRUE(contains(port.lastError(), "14400")) << port.lastError();
    EXPECT_EQ(port.settings(), "9600,n,8,1");
    EXPECT_EQ(port.baudRate(), 9600) << "refused while open";
}

TEST_F(PtyPort, AHeldPortIsBusy) {
    const std::string device = line.slavePath();
    // Each holder returns a pointer whose lifetime is the hold. One keeps a second open
    // PosixSerialPort on the device; the other keeps an exclusive flock on a raw descriptor.
    struct Holder {
        const char* legend;
        std::function<std::shared_ptr<void>()> take;  // the hold lasts as long as the pointer
    } holders[] = {
        {"a second control of ours",
         [&] {
             auto other = std::make_shared<PosixSerialPort>(PortTable({device}));
             EXPECT_TRUE(other->open()) << other->lastError();
             return std::shared_ptr<void>(other);
         }},
        {"another program's lock",
         [&] {
             const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
             EXPECT_GE(fd, 0);
             EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
             // A shared_ptr made from nullptr with a deleter still runs the deleter, so the
             // descriptor closes when hold leaves its block.
             return std::shared_ptr<void>(nullptr, [fd](void*) { ::close(fd); });
         }},
    };
    for (const auto& holder : holders) {
        SCOPED_TRACE(holder.legend);
        {
            const auto hold = holder.take();
            // While held, the open must fail with "busy" and the device path in the message. Once
            // the block ends, the same port must open.
            EXPECT_FALSE(port.open());
            EXPECT_FALSE(port.portOpen());
            EXPECT_TRUE(contains(port.lastError(), "busy")) << port.lastError();
            EXPECT_TRUE(contains(port.lastError(), device)) << port.lastError();
        }
        EXPECT_TRUE(port.open()) << "free again once released: " << port.lastError();
        port.close();
    }
}

TEST_F(PtyPort, ClosingAndDestroyingReleaseThePort) {
    {
        PosixSerialPort first(PortTable({line.slavePath()}));
        ASSERT_TRUE(first.open()) << first.lastError();
        // close sets the handle back to -1 and the object can open again. At block end the
        // destructor must also release the port, or the fixture's port could not open.
        first.close();
        EXPECT_EQ(first.handle(), -1);
        ASSERT_TRUE(first.open()) << first.lastError();
    }
    EXPECT_TRUE(port.open()) << port.lastError();
}

TEST_F(PtyPort, OpeningTwiceKeepsTheOpenPort) {
    ASSERT_TRUE(port.open()) << port.lastError();
    // The second open fails with "already open", and the read afterwards shows the first open
    // still works.
    EXPECT_FALSE(port.open());
    EXPECT_TRUE(contains(port.lastError(), "already open")) << port.lastError();
    EXPECT_TRUE(port.portOpen());
    line.send("still here");
    EXPECT_EQ(readFromPort(port, 10), "still here");
}

TEST_F(PtyPort, OutputGivesUpWhenTheLineStopsTakingBytes) {
    ASSERT_TRUE(port.open()) << port.lastError();
    // With the write stall set to 0, a 1 MiB write into an unread master must fail with "stopped
    // taking bytes" rather than block. The port stays open afterwards.
    port.setWriteStallMs(0);
    // Nobody reads the master side, so the pseudo-terminal's buffer fills up.
    EXPECT_FALSE(port.output(std::string(1 << 20, 'x')));
    EXPECT_TRUE(contains(port.lastError(), "stopped taking bytes")) << port.lastError();
    EXPECT_TRUE(port.portOpen());
}

TEST(PosixSerialPort, CommPortSelectsTheDevice) {
    PtyPair first;
    PtyPair second;
    PosixSerialPort port(PortTable({first.slavePath(), second.slavePath()}));
    // Port 2 selects the second table entry, so only the second pair's data is read and only its
    // master gets the output.
    port.setCommPort(2);
    ASSERT_TRUE(port.open()) << port.lastError();

    first.send("first");
    second.send("second");
    EXPECT_EQ(readFromPort(port, 6), "second");
    ASSERT_TRUE(port.output("to 2"));
    EXPECT_EQ(second.receive(4), "to 2");
}

TEST(PosixSerialPort, OpeningFailuresSayWhy) {
    // Each case lists texts lastError must contain. The "beyond the table" case checks that the
    // message lists the table as COMn=path. /dev/null exists but is not a terminal.
    struct Case {
        const char* legend;
        std::vector<std::string> devices;
        int portNumber;
        std::vector<std::string> saying;
    } cases[] = {
        {"device missing", {"/nonexistent/ttyUSB9"}, 1, {"device missing", "/nonexistent/ttyUSB9"}},
        {"beyond the table", {"/dev/null"}, 2, {"Port 2 has no device", "COM1=/dev/null"}},
        {"empty table", {}, 1, {"Port 1 has no device", "No serial devices found"}},
        {"port number 0", {"/dev/null"}, 0, {"not a port number (1 to 50)"}},
        {"port number 51", {"/dev/null"}, 51, {"not a port number (1 to 50)"}},
        {"not a terminal", {"/dev/null"}, 1, {"/dev/null", "not a serial device"}},
    };
    for (const auto& c : cases) {
        PosixSerialPort port{PortTable(c.devices)};
        port.setCommPort(c.portNumber);
        EXPECT_FALSE(port.open()) << c.legend;
        EXPECT_FALSE(port.portOpen()) << c.legend;
        for (const auto& part : c.saying)
            EXPECT_TRUE(contains(port.lastError(), part)) << c.legend << ": " << port.lastError();
    }
}

TEST(PosixSerialPort, AForbiddenDeviceSaysNoPermission) {
    // Root is not stopped by file permissions, so the open could not be refused.
    if (::geteuid() == 0) GTEST_SKIP() << "root may open any device";
    const auto path = std::filesystem::temp_directory_path() /
                      ("skyvane-forbidden-" + std::to_string(::getpid()));
    std::ofstream(path).put('\0');
    // The file exists with every permission bit cleared, and the open must say "no permission".
    std::filesystem::permissions(path, std::filesystem::perms::none);
    PosixSerialPort port{PortTable({path.string()})};
    EXPECT_FALSE(port.open());
    EXPECT_TRUE(contains(port.lastError(), "no permission")) << port.lastError();
    std::filesystem::remove(path);
}

TEST(PosixSerialPort, AVanishedDeviceIsReportedNotWaitedFor) {
    struct Case {
        const char* legend;
        std::function<bool(PosixSerialPort&)> firstUse;  // true when it reported success
    } cases[] = {
        {"InBufferCount", [](PosixSerialPort& p) { return p.inBufferCount().has_value(); }},
        {"Input", [](PosixSerialPort& p) { return p.input().has_value(); }},
        {"Output", [](PosixSerialPort& p) { return p.output("$PSRF"); }},
        {"discarding input", [](PosixSerialPort& p) { return p.discardInput(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        PtyPair line;
        const std::string device = line.slavePath();
        PosixSerialPort port{PortTable({device})};
        ASSERT_TRUE(port.open()) << port.lastError();
        // Closing the master leaves the open slave without a far end. The first operation of each
        // kind must then fail naming "went away" and the device.
        line.closeMaster();

        EXPECT_FALSE(c.firstUse(port));
        EXPECT_TRUE(contains(port.lastError(), "went away")) << port.lastError();
        EXPECT_TRUE(contains(port.lastError(), device)) << port.lastError();
        // Later calls keep failing, and the port stays open until close. A reopen then reports
        // "device missing" because the slave path is gone.
        EXPECT_FALSE(port.inBufferCount());
        EXPECT_FALSE(port.input());
        EXPECT_FALSE(port.output("x"));
        EXPECT_TRUE(port.portOpen()) << "the caller closes it";

        port.close();
        EXPECT_FALSE(port.open());
        EXPECT_TRUE(contains(port.lastError(), "device missing")) << port.lastError();
    }
}

TEST(PosixSerialPort, OperationsOnAClosedPortFailCleanly) {
    struct Case {
        const char* legend;
        std::function<bool(PosixSerialPort&)> use;  // true when it reported success
    } cases[] = {
        {"GetPortBaudRate", [](PosixSerialPort& p) { return p.baudRate().has_value(); }},
        {"InBufferCount", [](PosixSerialPort& p) { return p.inBufferCount().has_value(); }},
        {"Input", [](PosixSerialPort& p) { return p.input().has_value(); }},
        {"Output", [](PosixSerialPort& p) { return p.output("ATV1Q0\r"); }},
        {"discarding input", [](PosixSerialPort& p) { return p.discardInput(); }},
    };
    for (const auto& c : cases) {
        // Closing a port that was never opened is accepted. Each operation then fails with exactly
        // NotOpen and leaves the handle at -1.
        PosixSerialPort port{PortTable({"/dev/null"})};
        port.close();
        EXPECT_FALSE(c.use(port)) << c.legend;
        EXPECT_EQ(port.lastError(), NotOpen) << c.legend;
        EXPECT_EQ(port.handle(), -1) << c.legend;
    }
}
