// The gpsd end of a port: its addresses, and what it hands out of what gpsd sends, checked
// against a loopback socket that plays gpsd's part byte by byte.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "link/gpsd_link.h"
#include "link/posix_serial_port.h"

using namespace skyvane;
using namespace std::chrono_literals;

namespace {

// A listening loopback socket and, once accepted, the connection to the client.
class FakeGpsdEnd {
public:
    FakeGpsdEnd() {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 4);
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~FakeGpsdEnd() {
        if (client_ >= 0) ::close(client_);
        ::close(listener_);
    }
    int port() const { return port_; }
    std::string entry() const { return "gpsd://127.0.0.1:" + std::to_string(port_); }
    // Accepts the client and returns what it asked for.
    std::string accept() {
        client_ = ::accept(listener_, nullptr, nullptr);
        std::string asked;
        char buffer[256];
        while (asked.find('\n') == std::string::npos) {
            const ssize_t got = ::recv(client_, buffer, sizeof buffer, 0);
            if (got <= 0) break;
            asked.append(buffer, static_cast<std::size_t>(got));
        }
        return asked;
    }
    void send(const std::string& bytes) { ::send(client_, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
    void hangUp() {
        ::close(client_);
        client_ = -1;
    }

private:
    int listener_ = -1;
    int client_ = -1;
    int port_ = 0;
};

// What the port hands out once `want` bytes are there (or 2 s passed).
std::string readAtLeast(PosixSerialPort& port, std::size_t want) {
    std::string got;
    const auto deadline = std::chrono::steady_clock::now() + 2s;
    while (got.size() < want && std::chrono::steady_clock::now() < deadline) {
        if (auto bytes = port.input()) got += *bytes;
        else break;
        std::this_thread::sleep_for(5ms);
    }
    return got;
}

}  // namespace

TEST(GpsdAddress, Parsing) {
    struct Case {
        const char* entry;
        std::optional<std::string> host;
        int port;
    } cases[] = {
        {"gpsd://127.0.0.1:2947", "127.0.0.1", 2947},
        {"gpsd://localhost", "localhost", DefaultGpsdPort},
        {"gpsd://[::1]:3000", "::1", 3000},
        {"gpsd://[::1]", "::1", DefaultGpsdPort},
        {"gpsd://host:", std::nullopt, 0},
        {"gpsd://host:70000", std::nullopt, 0},
        {"gpsd://host:29x", std::nullopt, 0},
        {"gpsd://", std::nullopt, 0},
        {"gpsd://[::1", std::nullopt, 0},
        {"/dev/ttyUSB0", std::nullopt, 0},
    };
    for (const auto& c : cases) {
        const auto parsed = parseGpsdAddress(c.entry);
        ASSERT_EQ(parsed.has_value(), c.host.has_value()) << c.entry;
        if (!parsed) continue;
        EXPECT_EQ(parsed->host, *c.host) << c.entry;
        EXPECT_EQ(parsed->port, c.port) << c.entry;
    }
}

TEST(GpsdPort, HandsOutTheSentencesNotGpsdsReports) {
    FakeGpsdEnd gpsd;
    PosixSerialPort port{PortTable({gpsd.entry()})};
    port.setCommPort(1);
    ASSERT_TRUE(port.open()) << port.lastError();
    EXPECT_EQ(gpsd.accept(), "?WATCH={\"enable\":true,\"nmea\":true}\n");
    EXPECT_TRUE(port.rateOfItsOwn());

    // Reports and sentences mixed, a sentence split over two sends, LF-only line ends.
    gpsd.send("{\"class\":\"VERSION\",\"release\":\"3.22\"}\r\n$GPGGA,1*00\r\n{\"class\":\"WATCH\"}\r\n$GPR");
    gpsd.send("MC,2*00\n!AIVDM,x*00\r\n");
    EXPECT_EQ(readAtLeast(port, 38), "$GPGGA,1*00\r\n$GPRMC,2*00\r\n!AIVDM,x*00\r\n");

    // Discarding drops the rest of a sentence under way too.
    gpsd.send("$GPGSV,3*00\r\n$GPVT");
    std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(port.discardInput());
    gpsd.send("G,4*00\r\n$GPGLL,5*00\r\n");
    EXPECT_EQ(readAtLeast(port, 13), "$GPGLL,5*00\r\n");

    // Writes go nowhere; the rate is the one asked for.
    EXPECT_TRUE(port.output("ATV1Q0\r"));
    EXPECT_TRUE(port.setSettings("38400,n,8,1"));
    EXPECT_EQ(port.baudRate(), 38400);

    // gpsd gone: what came before is handed out, then the port fails as a vanished device.
    gpsd.send("$GPGGA,6*00\r\n");
    gpsd.hangUp();
    EXPECT_EQ(readAtLeast(port, 13), "$GPGGA,6*00\r\n");
    EXPECT_FALSE(port.inBufferCount().has_value());
    EXPECT_NE(port.lastError().find("gpsd went away"), std::string::npos) << port.lastError();
    port.close();
    EXPECT_FALSE(port.portOpen());
}

TEST(GpsdPort, OpeningFailuresSayWhy) {
    int unused = 0;
    {
        FakeGpsdEnd closedAgain;
        unused = closedAgain.port();
    }
    struct Case {
        const char* legend;
        std::string entry;
        const char* says;
    } cases[] = {
        {"nothing listens", "gpsd://127.0.0.1:" + std::to_string(unused), "no gpsd answers at 127.0.0.1:"},
        {"unknown host", "gpsd://gpsd.skyvane.invalid:2947", "gpsd host gpsd.skyvane.invalid unknown"},
        {"bad address", "gpsd://host:99999", "not a gpsd address"},
    };
    for (const auto& c : cases) {
        PosixSerialPort port{PortTable({c.entry})};
        port.setCommPort(1);
        EXPECT_FALSE(port.open()) << c.legend;
        EXPECT_FALSE(port.portOpen()) << c.legend;
        EXPECT_NE(port.lastError().find(c.says), std::string::npos) << c.legend << ": " << port.lastError();
        EXPECT_NE(port.lastError().find("Port 1 (" + c.entry + ")"), std::string::npos) << port.lastError();
    }
}
