#pragma once
// The program as a whole: the acquisition conductor wired to the real window, the real serial
// port, the system clock and Qt's event loop and message boxes.
#include <filesystem>
#include <memory>

#include "app/core/acquisition.h"
#include "app/qt/gps_window.h"
#include "app/qt/qt_seams.h"
#include "link/posix_serial_port.h"

namespace skyvane {

struct RealSeams {
    GPSWindow window;
    QtMessageBoxes boxes{&window};
    SystemClock clock;
    QtEventPump events;
    PosixSerialPort comm1;
};

class SkyvaneApp : private RealSeams, public Acquisition {
public:
    SkyvaneApp();
    ~SkyvaneApp() override;

    GPSWindow& mainWindow() { return RealSeams::window; }

    // Form_Load: brings the program up and starts the acquisition. Returns false when the
    // program must end at once (no language file).
    bool Form_Load();

    std::filesystem::path ProgramFolder;
    // End ran (possibly before the event loop started, where quitting it has no effect).
    bool ended() const { return ended_; }

protected:
    void closeMainWindow() override;
    void endProgram() override;

private:
    bool ended_ = false;
};

}  // namespace skyvane
