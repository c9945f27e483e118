/*
 * Exercises a serial port whose behaviour is scripted per port number: addPort returns a record
 * whose fields decide what the port does. Those fields cover what arrives and when, the rate it
 * talks at, the baud it reports, whether it opens and whether it vanishes. Each test opens the
 * port through setCommPort, setSettings and open, then reads with input and inBufferCount, writes
 * with output and closes. It then checks the results, lastError, the bytes recorded in written and
 * the open and close lines kept by log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/scripted_serial_port.h"

using namespace skyvane;

namespace {

// A complete GGA line with its CR LF; its body sums to 0x47, the digits after the star.
const std::string Gga = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n";

}  // namespace

TEST(ScriptedSerialPort, OneChunkArrivesPerReadThenTheTalkRepeats) {
    ScriptedSerialPort comm;
    auto& port = comm.addPort(3);
    // One arrivals entry is handed out per read, in order; the empty entry is a poll that found
    // nothing.
    port.arrivals = {"first", "", "third"};
    // Once the arrivals are used up, every further read returns talk again, as the last two reads
    // check.
    port.talk = "more";
    comm.setCommPort(3);
    ASSERT_TRUE(comm.open());

    // The count reports the chunk the next read returns: "first" is 5 bytes.
    EXPECT_EQ(comm.inBufferCount(), 5) << "counting before a read sees the chunk the read gets";
    EXPECT_EQ(comm.input(), "first");
    EXPECT_EQ(comm.input(), "") << "a poll in which nothing arrived";
    EXPECT_EQ(comm.input(), "third");
    EXPECT_EQ(comm.input(), "more");
    EXPECT_EQ(comm.input(), "more");
}

TEST(ScriptedSerialPort, BytesAreReadableOnlyAtTheRateTheReceiverTalks) {
    ScriptedSerialPort comm;
    // The receiver only talks at 4800 baud; the line's own rate comes from setSettings in each
    // case.
    comm.addPort(1).talksAt = 4800;
    struct Case {
        const char* settings;
        bool readable;
    } cases[] = {{"4800,n,8,1", true}, {"9600,n,8,1", false}, {"38400,n,8,1", false}};
    for (const auto& c : cases) {
        ASSERT_TRUE(comm.setSettings(c.settings));
        ASSERT_TRUE(comm.open());
        comm.arrive(1, Gga);
        const auto got = comm.input();
        ASSERT_TRUE(got) << c.settings;
        // A wrong rate still delivers as many bytes as were sent, only not the same bytes.
        EXPECT_EQ(got->size(), Gga.size()) << c.settings;
        EXPECT_EQ(*got == Gga, c.readable) << c.settings;
        // At a wrong rate none of the characters $, G, P, CR or LF survives anywhere in what is
        // read.
        EXPECT_EQ(got->find_first_of("$GP\r\n") == std::string::npos, !c.readable) << c.settings;
        // Closed so that the next case opens again with its own settings.
        comm.close();
    }
}

TEST(ScriptedSerialPort, BaudRateFollowsTheSettingsUnlessScripted) {
    ScriptedSerialPort comm;
    comm.addPort(1);
    // reportedBaud makes the port answer with its own rate instead of the one in the settings.
    comm.addPort(2).reportedBaud = 115200;
    // stateUnreadable makes baudRate come back empty even though the port is open.
    comm.addPort(3).stateUnreadable = true;
    ASSERT_TRUE(comm.setSettings("38400,n,8,1"));

    // Asking for the rate before any open fails, and lastError says why.
    EXPECT_FALSE(comm.baudRate());
    EXPECT_EQ(comm.lastError(), "Operation valid only when the port is open");

    struct Case {
        const char* legend;
        int port;
        std::optional<long> baud;
    } cases[] = {
        {"an ordinary port", 1, 38400},
        {"a virtual port with a rate of its own", 2, 115200},
        {"a port whose state cannot be read", 3, std::nullopt},
    };
    for (const auto& c : cases) {
        comm.setCommPort(c.port);
        ASSERT_TRUE(comm.open()) << c.legend;
        EXPECT_EQ(comm.baudRate(), c.baud) << c.legend;
        if (!c.baud) {
            EXPECT_EQ(comm.lastError(), "Could not read current state of the port");
        }
        comm.close();
    }
}

TEST(ScriptedSerialPort, RecordsOpeningsClosingsAndWhatWasSent) {
    ScriptedSerialPort comm;
    // replies pairs a text written to the port with the text it answers, which the next read
    // returns.
    comm.addPort(2).replies = {{"ATV1Q0\r", "OK\r\n"}};
    comm.addPort(4).openError = "busy, held by another program";

    // Port 1 was never added, so opening it fails with the reason "device missing".
    comm.setCommPort(1);
    EXPECT_FALSE(comm.open());
    EXPECT_EQ(comm.lastError(), "Port 1: device missing");
    comm.setCommPort(4);
    EXPECT_FALSE(comm.open());
    EXPECT_EQ(comm.lastError(), "Port 4: busy, held by another program");

    // Data that arrives while the port is closed is dropped: after the open the count is 0.
    comm.arrive(2, "lost while closed");
    ASSERT_TRUE(comm.setSettings("4800,n,8,1"));
    comm.setCommPort(2);
    ASSERT_TRUE(comm.open());
    EXPECT_EQ(comm.inBufferCount(), 0);
    ASSERT_TRUE(comm.output("ATV1Q0\r"));
    EXPECT_EQ(comm.input(), "OK\r\n");
    comm.close();
    // A second close on a closed port adds nothing to the log, which holds one "close 2".
    comm.close();

    EXPECT_EQ(comm.port(2)->written, "ATV1Q0\r");
    // Failed opens are logged with their reason, a good open with the settings text, and each
    // close that took effect.
    EXPECT_EQ(comm.log(), (std::vector<std::string>{"open 1 failed: device missing",
                                                     "open 4 failed: busy, held by another program",
                                                     "open 2 4800,n,8,1", "close 2"}));
}

TEST(ScriptedSerialPort, AnUnpluggedDeviceFailsReadsAndWrites) {
    ScriptedSerialPort comm;
    // open is called without setCommPort and still reaches this port 1.
    comm.addPort(1).talk = Gga;
    ASSERT_TRUE(comm.open());
    comm.port(1)->vanished = true;
    EXPECT_FALSE(comm.inBufferCount());
    EXPECT_FALSE(comm.input());
    EXPECT_FALSE(comm.output("x"));
    // A vanished device fails reads and writes, yet the port still counts as open.
    EXPECT_TRUE(comm.portOpen());
    EXPECT_NE(comm.lastError().find("went away"), std::string::npos);
}
