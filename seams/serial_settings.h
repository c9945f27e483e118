#pragma once
// The settings text of a serial port ("4800,n,8,1"), read once for every kind of port.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace skyvane {

// The `Settings` text "baud,parity,databits,stopbits" taken apart.
struct SerialSettings {
    enum class Parity { None, Even, Odd, Mark, Space };
    enum class StopBits { One, OneAndHalf, Two };

    long baud = 9600;
    Parity parity = Parity::None;
    int dataBits = 8;
    StopBits stopBits = StopBits::One;
};

// Reads a settings text such as "4800,n,8,1" (blanks around the fields allowed, parity letter
// in either case). nullopt for a text the port cannot use; *why then says what is wrong.
// Parity n, e, o, m, s; 5 to 8 data bits; 1, 1.5 (only with 5 data bits) or 2 (not with 5 data
// bits) stop bits. The rate is any positive number unless `rateOffered` is given: then only one
// it accepts (the serial driver's rates).
std::optional<SerialSettings> readSerialSettings(std::string_view text, std::string* why = nullptr,
                                                 const std::function<bool(long)>& rateOffered = {});

}  // namespace skyvane
