/*
 * Covers two steps that put a serial line into use. parseSerialSettings splits text of the form
 * rate,parity,data bits,stop bits into SerialSettings, and on refusal fills a reason that quotes
 * the whole text. makeRawLine then writes those settings into a termios record. Parsing allows
 * blanks around fields and parity letters in either case. It only takes rates on a fixed list, 5
 * to 8 data bits and 1, 1.5 or 2 stop bits, with 1.5 tied to 5 data bits and 2 refused with 5. The
 * termios test checks framing, rate, and that flow control, echo, translation and signals are all
 * off.
 */
#include <gtest/gtest.h>

#include <string>

#include "link/posix_serial_port.h"

using namespace skyvane;
using Parity = SerialSettings::Parity;
using StopBits = SerialSettings::StopBits;

TEST(SerialSettingsText, UsableTextsAreTakenApart) {
    struct Case {
        const char* legend;
        const char* text;
        long baud;
        Parity parity;
        int dataBits;
        StopBits stopBits;
    } cases[] = {
        {"the receiver's usual", "4800,n,8,1", 4800, Parity::None, 8, StopBits::One},
        {"even, 7 bits, 2 stop bits, capital letter", "9600,E,7,2", 9600, Parity::Even, 7, StopBits::Two},
        {"odd", "115200,o,8,1", 115200, Parity::Odd, 8, StopBits::One},
        {"mark", "230400,m,6,1", 230400, Parity::Mark, 6, StopBits::One},
        {"space, slowest common rate", "110,s,7,1", 110, Parity::Space, 7, StopBits::One},
        {"1.5 stop bits with 5 data bits", "300,n,5,1.5", 300, Parity::None, 5, StopBits::OneAndHalf},
        {"blanks around the fields", " 38400 , n , 8 , 1 ", 38400, Parity::None, 8, StopBits::One},
    };
    for (const auto& c : cases) {
        std::string why;
        // why is only filled on a refusal; it is printed here so that a failed case shows the
        // reason.
        const auto settings = parseSerialSettings(c.text, &why);
        ASSERT_TRUE(settings) << c.legend << ": " << why;
        EXPECT_EQ(settings->baud, c.baud) << c.legend;
        EXPECT_EQ(settings->parity, c.parity) << c.legend;
        EXPECT_EQ(settings->dataBits, c.dataBits) << c.legend;
        EXPECT_EQ(settings->stopBits, c.stopBits) << c.legend;
    }
}

TEST(SerialSettingsText, UnusableTextsAreRefusedWithAReason) {
    struct Case {
        const char* legend;
        const char* text;
        const char* reason;
    } cases[] = {
        {"empty", "", "separated by commas"},
        {"stop bits missing", "4800,n,8", "separated by commas"},
        {"a field too many", "4800,n,8,1,1", "separated by commas"},
        {"a rate no driver offers", "4801,n,8,1", "not a baud rate"},
        {"a rate of another system", "14400,n,8,1", "not a baud rate"},
        {"zero hangs up, it is no rate", "0,n,8,1", "not a baud rate"},
        {"negative rate", "-4800,n,8,1", "not a baud rate"},
        {"rate too long to be a number", "99999999999999999999,n,8,1", "not a baud rate"},
        {"rate missing", ",n,8,1", "not a baud rate"},
        {"unknown parity", "4800,x,8,1", "parity"},
        {"parity spelt out", "4800,none,8,1", "parity"},
        {"nine data bits", "4800,n,9,1", "data bits"},
        {"four data bits", "4800,n,4,1", "data bits"},
        {"three stop bits", "4800,n,8,3", "stop bits"},
        {"1.5 stop bits with 8 data bits", "4800,n,8,1.5", "1.5 stop bits need 5 data bits"},
        {"2 stop bits with 5 data bits", "4800,n,5,2", "2 stop bits cannot"},
    };
    for (const auto& c : cases) {
        std::string why;
        // Every case must be refused, including "0,n,8,1": a rate of zero is not taken, even
        // though it parses as a number.
        EXPECT_FALSE(parseSerialSettings(c.text, &why)) << c.legend;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.legend << ": " << why;
        EXPECT_NE(why.find(std::string("\"") + c.text + "\""), std::string::npos) << c.legend << ": " << why;
    }
}

// set lists the bits that must be on and clear the bits that must be off. Mark parity is PARENB,
// PARODD and CMSPAR together; space parity is PARENB and CMSPAR without PARODD. 1.5 stop bits are
// written as CSTOPB with CS5.
TEST(SerialSettingsLine, FramingAndRateBecomeTermiosFlags) {
    struct Case {
        const char* settings;
        tcflag_t set;
        tcflag_t clear;
        speed_t speed;
    } cases[] = {
        {"4800,n,8,1", CS8, PARENB | CSTOPB | CMSPAR, B4800},
        {"9600,e,7,2", CS7 | PARENB | CSTOPB, PARODD | CMSPAR, B9600},
        {"19200,o,8,1", CS8 | PARENB | PARODD, CMSPAR | CSTOPB, B19200},
        {"38400,m,8,1", CS8 | PARENB | PARODD | CMSPAR, CSTOPB, B38400},
        {"57600,s,6,1", CS6 | PARENB | CMSPAR, PARODD | CSTOPB, B57600},
        {"300,n,5,1.5", CS5 | CSTOPB, PARENB, B300},
    };
    for (const auto& c : cases) {
        // Every flag set first: what the line had before must not leak through.
        termios tio{};
        tio.c_iflag = tio.c_oflag = tio.c_cflag = tio.c_lflag = ~tcflag_t{0};
        makeRawLine(*parseSerialSettings(c.settings), tio);
        // Masking with CSIZE as well compares the whole size field. For CS5, whose value is zero,
        // this demands that every size bit set at the start was cleared.
        EXPECT_EQ(tio.c_cflag & (c.set | CSIZE), c.set) << c.settings;
        EXPECT_EQ(tio.c_cflag & c.clear, 0u) << c.settings;
        // The modem lines are ignored and the receiver is on; RTS/CTS flow control must be off.
        EXPECT_EQ(tio.c_cflag & (CLOCAL | CREAD | CRTSCTS), CLOCAL | CREAD) << c.settings;
        // No XON/XOFF, no parity checking or stripping, and no CR to LF translation, so every byte
        // arrives as sent.
        EXPECT_EQ(tio.c_iflag & (IXON | IXOFF | IXANY | INPCK | ISTRIP | ICRNL), 0u) << c.settings;
        // Non-canonical, no echo and no signal characters: a raw line.
        EXPECT_EQ(tio.c_lflag & (ICANON | ECHO | ISIG), 0u) << c.settings;
        // A read waits for at least one byte.
        EXPECT_EQ(tio.c_cc[VMIN], 1) << c.settings;
        // The rate is set for both directions.
        EXPECT_EQ(cfgetospeed(&tio), c.speed) << c.settings;
        EXPECT_EQ(cfgetispeed(&tio), c.speed) << c.settings;
    }
}
