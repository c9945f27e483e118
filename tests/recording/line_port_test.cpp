/*
 * Tests LinePort, which sits between the acquisition and a serial device. With nothing played,
 * every call goes to the device, here a ScriptedSerialPort. A PlayedRecording given to play()
 * closes the device and answers the calls until stopPlaying(). A LineRecorder set on the port
 * receives exactly the bytes that input() hands back, from either source, and the recording is
 * paced by a VirtualClock that the tests advance by hand.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fixes.h"
#include "link/scripted_serial_port.h"
#include "recording/epochs.h"
#include "recording/line_port.h"
#include "seams/clock.h"
#include "support/temp_folder.h"

using skyvane::LinePort;
using skyvane::LineRecorder;
using skyvane::PlayedRecording;
using skyvane::ScriptedSerialPort;
using skyvane::VirtualClock;
using skyvane::testing::fixesAt;

TEST(LinePort, WithoutARecordingEveryCallGoesToTheDevice) {
    ScriptedSerialPort device;
    auto& script = device.addPort(3);
    // The line comes in two arrivals, so the first input() returns only the first piece and
    // inBufferCount() reports its 8 bytes.
    script.arrivals = {"$GPGGA,1", "23519,*00\r\n"};
    LinePort port(device);

    port.setCommPort(3);
    EXPECT_EQ(device.commPort(), 3);
    EXPECT_EQ(port.commPort(), 3);
    EXPECT_TRUE(port.setSettings("4800,n,8,1"));
    EXPECT_EQ(device.settings(), "4800,n,8,1");
    // A rejected settings string leaves the earlier settings in place, and the port reports the
    // device's error as its own.
    EXPECT_FALSE(port.setSettings("fast"));
    EXPECT_EQ(port.lastError(), device.lastError());
    EXPECT_EQ(port.settings(), "4800,n,8,1");

    ASSERT_TRUE(port.open());
    EXPECT_TRUE(port.portOpen());
    EXPECT_EQ(device.log(), std::vector<std::string>{"open 3 4800,n,8,1"});
    EXPECT_EQ(port.inBufferCount(), 8);
    EXPECT_EQ(port.input(), "$GPGGA,1");
    // With the input length set to 5, the next read takes 23519 from the second arrival and leaves
    // its last five bytes, which discardInput() then drops.
    port.setInputLen(5);
    EXPECT_EQ(port.input(), "23519");
    EXPECT_TRUE(port.discardInput());
    EXPECT_EQ(port.inBufferCount(), 0);
    EXPECT_TRUE(port.output("$PSRF100*00\r\n"));
    EXPECT_EQ(script.written, "$PSRF100*00\r\n");
    EXPECT_EQ(port.baudRate(), 4800);
    EXPECT_FALSE(port.rateOfItsOwn());
    EXPECT_EQ(port.playing(), nullptr);

    port.close();
    EXPECT_FALSE(port.portOpen());
    EXPECT_EQ(device.log().back(), "close 3");
    // Once closed, input() gives an empty optional, not an empty string.
    EXPECT_FALSE(port.input());
}

TEST(LinePort, APlayedRecordingIsThePortUntilItStops) {
    ScriptedSerialPort device;
    auto& script = device.addPort(3);
    // The device's own talk is read only after the play stops, which shows that the device answers
    // again.
    script.talk = "$GPGGA,000000,*00\r\n";
    device.setCommPort(3);
    ASSERT_TRUE(device.open());
    LinePort port(device);

    VirtualClock clock;
    const std::string bytes = fixesAt({"120000", "120001"});
    const auto epochs = skyvane::splitNmeaEpochs(bytes);
    port.play(std::make_unique<PlayedRecording>(bytes, "drive.nmea", clock));
    ASSERT_NE(port.playing(), nullptr);
    EXPECT_EQ(port.playing()->fileName(), "drive.nmea");
    EXPECT_FALSE(device.portOpen()) << "the device is closed when the play begins";
    EXPECT_EQ(device.log().back(), "close 3");
    EXPECT_FALSE(port.portOpen()) << "the recording waits for the opening";

    // While a recording plays, settings go to it alone: 38400 becomes its baud rate and the device
    // keeps the settings it had.
    ASSERT_TRUE(port.setSettings("38400,n,8,1"));
    EXPECT_EQ(device.settings(), "9600,n,8,1") << "the device's settings stay";
    ASSERT_TRUE(port.open());
    EXPECT_FALSE(device.portOpen());
    EXPECT_EQ(port.input(), epochs[0]);
    EXPECT_TRUE(port.output("$PSRF100*00\r\n"));
    // Output to a playing recording is dropped, so nothing reaches the device's script.
    EXPECT_EQ(script.written, "");
    EXPECT_EQ(port.baudRate(), 38400);
    EXPECT_TRUE(port.rateOfItsOwn());
    // The two fixes are one second apart at speed 1, so one 1000 ms advance brings the second
    // epoch.
    clock.advance(1000);
    EXPECT_EQ(port.inBufferCount(), static_cast<int>(epochs[1].size()));
    EXPECT_EQ(port.input(), epochs[1]);
    EXPECT_TRUE(port.playing()->finished());

    port.stopPlaying();
    EXPECT_EQ(port.playing(), nullptr);
    EXPECT_FALSE(port.portOpen()) << "the device stays closed until the acquisition opens it";
    ASSERT_TRUE(port.open());
    EXPECT_EQ(device.log().back(), "open 3 9600,n,8,1");
    EXPECT_EQ(port.input(), script.talk);
    port.stopPlaying();  // nothing playing: nothing happens
    EXPECT_TRUE(port.portOpen());
}

TEST(LinePort, TheRecorderGetsExactlyWhatWasRead) {
    skyvane::test::TempFolder folder("skyvane-line-port");
    ScriptedSerialPort device;
    auto& script = device.addPort(1);
    // The strings holding zero bytes are built with an explicit length of 10 so that those bytes
    // are kept, and the empty arrival checks that a read with nothing adds nothing to the file.
    script.arrivals = {"before the recorder opened\n", std::string("\x00\xFF\r\n$GPGGA,", 10), "",
                       std::string("?\x01\x02\x03\x04\x05\x06\x07\x08?", 10), "unread tail"};
    LinePort port(device);
    LineRecorder recorder;
    port.setRecorder(&recorder);
    ASSERT_TRUE(port.open());
    port.input();  // the recorder is not open yet: this stays out of the recording

    ASSERT_TRUE(recorder.open(folder / "line.nmea", 0)) << recorder.error();
    std::string read;
    // Three reads take the second, third and fourth arrivals, the empty one among them, so read
    // holds the two byte strings checked below.
    for (int i = 0; i < 3; ++i) {
        port.inBufferCount();  // counting alone hands nothing over
        read += port.input().value();
    }
    // Detached before the last read, so the unread tail is read from the device but not recorded.
    port.setRecorder(nullptr);
    port.input();
    ASSERT_TRUE(recorder.close());

    EXPECT_EQ(read, std::string("\x00\xFF\r\n$GPGGA,", 10) + std::string("?\x01\x02\x03\x04\x05\x06\x07\x08?", 10));
    EXPECT_EQ(skyvane::test::readFile(folder / "line.nmea"), read);
}

TEST(LinePort, ThePlayedRecordingIsRecordedAsRead) {
    skyvane::test::TempFolder folder("skyvane-line-port");
    ScriptedSerialPort device;
    LinePort port(device);
    VirtualClock clock;
    const std::string bytes = fixesAt({"120000", "120001", "120002"});
    port.play(std::make_unique<PlayedRecording>(bytes, "drive.nmea", clock));
    LineRecorder recorder;
    // The recorder opens at the clock's tick so that its once-a-second flushes follow the same
    // time as the play.
    ASSERT_TRUE(recorder.open(folder / "copy.nmea", clock.tickCount()));
    port.setRecorder(&recorder);
    port.open();
    // Reads every 100 ms until the last epoch is read, and the file must equal the played bytes,
    // so nothing is lost or doubled between the recording, the port and the recorder.
    while (!port.playing()->finished()) {
        port.input();
        clock.advance(100);
        recorder.flushIfDue(clock.tickCount());
    }
    ASSERT_TRUE(recorder.close());
    EXPECT_EQ(skyvane::test::readFile(folder / "copy.nmea"), bytes);
}
