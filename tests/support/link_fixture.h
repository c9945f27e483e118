#pragma once
// The port search and the link set-up wired to doubles: scripted ports, a window that keeps
// every line ever written to the data log, virtual time, events that can press Stop, and a
// registry of its own in a temporary folder.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "seams/clock.h"
#include "seams/control_names.h"
#include "seams/menu_commands.h"
#include "seams/window.h"
#include "i18n/language_table.h"
#include "link/com_port_auto.h"
#include "link/scripted_serial_port.h"
#include "nmea/receiver_state.h"
#include "settings/registry.h"
#include "settings/settings_table.h"
#include "support/temp_folder.h"

namespace skyvane::test {

inline const std::string kSentences =
    "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n"
    "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r\n";
inline const std::string kProbe = "ATV1Q0\r";

// Texts the search shows, short and easy to find.
inline const std::string kTrying = "Trying";
inline const std::string kSearching = " searching";
inline const std::string kSirfChipset = " (SiRF)";
inline const std::string kNotAvailable = "..n/a";

// The data log remembers what it showed after it was cleared: every appended piece, in order.
class LoggingWindow : public RecordingWindow {
public:
    void setCaption(std::string_view control, const std::string& text) override {
        if (control == "GPS_Daten") {
            const std::string old = caption(control);
            if (text.size() > old.size() && text.compare(0, old.size(), old) == 0)
                history += text.substr(old.size());
        }
        RecordingWindow::setCaption(control, text);
    }

    // The log's lines as they were written, also those of cleared logs.
    std::vector<std::string> lines() const {
        std::vector<std::string> result;
        std::size_t start = 0;
        for (std::size_t end; (end = history.find("\r\n", start)) != std::string::npos; start = end + 2)
            result.push_back(history.substr(start, end - start));
        if (start < history.size()) result.push_back(history.substr(start));
        return result;
    }
    // The lines that begin with prefix.
    std::vector<std::string> linesStartingWith(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const auto& line : lines())
            if (line.rfind(prefix, 0) == 0) found.push_back(line);
        return found;
    }

    std::string history;
};

// What a program started from its Start menu needs to search for a receiver: the menu texts,
// the search's texts, the first two menu entries and the window caption.
inline void prepareStartMenu(LanguageTable& texts, RecordingWindow& window) {
    texts.cells[0][MenuCaptionColumn] = "Start";
    texts.cells[1][MenuCaptionColumn] = "Pause";
    texts.cells[2][MenuCaptionColumn] = "Stop";
    texts.cells[23][TextColumn] = kTrying;
    texts.cells[70][TextColumn] = kSearching;
    texts.cells[72][TextColumn] = kNotAvailable;
    window.addMenu(ctl::Menu, cmd::Menu::StartStop, "Start");
    window.addMenu(ctl::Menu, cmd::Menu::PauseContinue, "Pause", false);
    window.setWindowCaption("Skyvane");
}

// Window events: whatever the test wants to happen while the search lets events run.
class ScriptedEvents : public EventPump {
public:
    void serveEvents() override {
        ++served;
        if (onServe) onServe();
    }
    std::function<void()> onServe;
    int served = 0;
};

// Each test gets a registry of its own, empty unless it writes the machine's file.
class RegistryFolder {
public:
    RegistryFolder() { useRegistryFolders(folders); }

    void storeDriverPort(const std::string& dword) {
        writeFile(folders.localMachine / RegFile::FileName,
                  "[HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services\\Velmo\\Parameters]\n"
                  "\"Port0\"=dword:" + dword + "\n");
        useRegistryFolders(folders);
    }

private:
    TempFolder temp;
    RegistryFolders folders{temp.path() / "user", temp.path() / "machine"};
};

struct LinkFixture {
    RegistryFolder registry;
    ReceiverState rs;
    ScriptedSerialPort comm1;
    LoggingWindow window;
    VirtualClock clock{500000, 0.5};
    ScriptedEvents events;
    LanguageTable texts;
    SettingsTable settings;
    PortScanFlagTable PortScanFlags{};
    std::uint8_t VirtualPort = kNoVirtualPort;
    LinkEnv env{rs, comm1, window, clock, events, texts, settings, PortScanFlags, VirtualPort};
    std::uint32_t startedAt = clock.tickCount();

    LinkFixture() {
        texts.cells[23][TextColumn] = kTrying;
        texts.cells[70][TextColumn] = kSearching;
        texts.cells[71][TextColumn] = kSirfChipset;
        texts.cells[72][TextColumn] = kNotAvailable;
        texts.cells[27][MessagesColumn] = "driver port unreadable";
        window.setWindowCaption("Skyvane");
        rs.AcquisitionRunning = true;
    }

    // An NMEA receiver that talks only at its own rate.
    ScriptedSerialPort::Port& receiver(int port, long rate) {
        auto& script = comm1.addPort(port);
        script.talksAt = rate;
        script.talk = kSentences;
        return script;
    }
    ScriptedSerialPort::Port& modem(int port) {
        auto& script = comm1.addPort(port);
        script.replies = {{"ATV1Q0", "OK\r\n"}};
        return script;
    }
    ScriptedSerialPort::Port& silent(int port) { return comm1.addPort(port); }
    // A port whose driver reports a fixed rate of its own, whatever it is asked for.
    ScriptedSerialPort::Port& virtualPort(int port) {
        auto& script = comm1.addPort(port);
        script.reportedBaud = 115200;
        return script;
    }

    std::uint32_t elapsedMs() { return clock.tickCount() - startedAt; }
    std::string& serialSettings() { return settings.at(kSerialSettingsRow); }

    // The settings named by the log's "Trying: ..." lines, in the order they were tried.
    std::vector<std::string> settingsTried() const {
        std::vector<std::string> tried;
        for (const auto& line : window.linesStartingWith(kTrying + ": "))
            tried.push_back(line.substr(kTrying.size() + 2));
        return tried;
    }
    // The log's lines about this port.
    std::vector<std::string> linesOfPort(int port) const {
        return window.linesStartingWith("Port" + std::to_string(port) + "...scan");
    }
    // How often the search began a scan of this port.
    int scansOf(int port) const { return static_cast<int>(linesOfPort(port).size()); }
    // Ports opened, in order, from the port's log.
    std::vector<std::string> openings() const {
        std::vector<std::string> opened;
        for (const auto& entry : comm1.log())
            if (entry.rfind("open ", 0) == 0 && entry.find("failed") == std::string::npos) opened.push_back(entry);
        return opened;
    }
};

}  // namespace skyvane::test
