#pragma once
// `ComPortAuto`: finds the port and the serial settings on which an NMEA receiver talks. It
// opens the ports 1 to 16 at a fixed sequence of baud rates, sends each a modem probe, listens
// to it for about two seconds and tells NMEA sentences, SiRF binary data, a modem, a virtual
// port with a rate of its own and a TMC/RDS receiver apart. Progress goes to the window caption
// (a dot per listening round) and, line by line, to the data log `GPS_Daten`.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "seams/clock.h"
#include "seams/window.h"
#include "i18n/language_table.h"
#include "seams/serial_port.h"
#include "nmea/receiver_state.h"
#include "settings/settings_table.h"

namespace skyvane {

inline constexpr int kSearchedPorts = 16;

// Per port 1..16 (index 0 unused), kept for the program run:
// 0 test it; 1 being opened (stays 1 when opening failed: skipped for the rest of this search);
// 2 skip in this search (a modem, or the virtual driver's port); 3 skip for the rest of the
// run (its real baud rate did not match the one asked for).
using PortScanFlagTable = std::array<std::int16_t, kSearchedPorts + 1>;

// What `PortNumber` holds after a search that opened no NMEA receiver.
inline constexpr std::uint8_t kPortNotFound = 55;
inline constexpr std::uint8_t kPortSearchStopped = 77;
inline constexpr std::uint8_t kSirfPortOffset = 80;  // port + 80: a receiver in SiRF binary mode

// `VirtualPort` when the virtual serial-port driver is not installed.
inline constexpr std::uint8_t kNoVirtualPort = 99;

// Where the serial settings being tried, and those found, are kept for the run.
inline constexpr int kSerialSettingsRow = 211;

// Everything the search and the link set-up work with.
struct LinkEnv {
    ReceiverState& rs;
    SerialPort& comm1;
    WindowControls& window;
    Clock& clock;
    EventPump& events;
    const LanguageTable& texts;
    SettingsTable& settings;
    PortScanFlagTable& PortScanFlags;
    std::uint8_t& VirtualPort;
    // What an emptied data log keeps at its top, each line ended by CR LF: the notices of the
    // start-up, which the user would never see if the set-up or the search wiped them.
    std::string_view standingNotices{};
};

// Leaves the receiver's port open when one was found (SiRF binary included), closed otherwise.
// The result is in `PortNumber` and `SettingsTable` row 211.
void ComPortAuto(LinkEnv& env);

// The virtual serial-port driver's port from the machine's registry; 99 when the driver is not
// installed, nullopt when the stored value does not fit a byte.
std::optional<std::uint8_t> readVirtualPort();

// A failure of the serial-port control, as the error it would raise.
struct CommError {
    int number = 0;
    std::string source;
    std::string description;
};

inline constexpr int kErrPortNotOpen = 8018;
inline constexpr int kErrPortStateUnreadable = 8021;

// `GetPortBaudRate`: the rate the operating system holds for the open port. nullopt, with
// *error filled in when given, when the port is closed (8018) or its state cannot be read (8021).
std::optional<long> GetPortBaudRate(SerialPort& port, CommError* error = nullptr);

// The caption with the port suffix: whatever follows the first "COM" gives way to the port
// number; a caption without "COM" gets " - COM" and the number.
std::string withPortSuffix(const std::string& caption, int port);
// The caption without its " - COMn" part (unchanged when it has none).
std::string withoutPortSuffix(const std::string& caption);

}  // namespace skyvane
