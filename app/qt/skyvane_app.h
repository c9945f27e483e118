#pragma once
// The program as a whole: the acquisition conductor wired to the real window, the real serial
// port, the system clock and Qt's event loop and message boxes.
#include <QPointer>
#include <filesystem>
#include <memory>

#include "app/core/acquisition.h"
#include "app/qt/dialogs/info_dialog.h"
#include "app/qt/dialogs/qt_file_dialogs.h"
#include "app/qt/dialogs/qt_format_dialogs.h"
#include "app/qt/dialogs/update_notice.h"
#include "app/qt/platform/qt_download.h"
#include "app/qt/platform/qt_screens.h"
#include "app/qt/platform/qt_seams.h"
#include "app/qt/platform/qt_shell.h"
#include "app/qt/platform/session_end.h"
#include "app/qt/window/gps_window.h"
#include "app/qt/window/painter_surface.h"
#include "app/qt/window/window_layout_redraw.h"
#include "link/posix_serial_port.h"
#include "recording/line_port.h"
#include "winproc/logind_power_source.h"

namespace skyvane {

struct RealSeams {
    GPSWindow window;
    // What the window shows, as the core keeps and reads it; the window shows each change.
    DisplayModel display;
    // The controls' properties, kept and shown the same way. After the window, which it
    // stops listening to when it goes.
    ControlModel properties;
    QtMessageBoxes boxes{&window};
    SystemClock clock;
    // Serving twice within a few milliseconds only repaints twice.
    QtEventPump events{std::chrono::milliseconds(10)};
    PosixSerialPort device;
    // The device, or a recording played in its place; what arrives can be recorded.
    LinePort comm1{device};
};

// The window program is the conductor's shell: its layout, other windows, power hook and end.
class SkyvaneApp : private RealSeams, public Acquisition, private ProgramShell {
public:
    SkyvaneApp();
    ~SkyvaneApp() override;

    GPSWindow& mainWindow() { return RealSeams::window; }

    // Form_Load on this platform's screens, time zone, folders and locale. Returns false when
    // the program must end at once (no language file).
    bool Form_Load();

    // End ran (possibly before the event loop started, where quitting it has no effect).
    bool ended() const { return ended_; }

    // The info dialog and the update notice while they are open, else nullptr.
    InfoDialog* Form2() const { return form2_; }
    UpdateNotice* Form3() const { return form3_; }

protected:
    void closeMainWindow() override;
    void endProgram() override;
    void closeOtherWindows() override;
    void showInfoDialog(const std::string& infoText) override;
    void showUpdateNotice() override;
    void hideUpdateNotice() override;
    // The power events arrive through logind on the system bus.
    void HookMainWindow() override;
    void UnhookMainWindow() override;
    void OrdneControls() override { session.layoutAndRedraw(); }

private:
    bool ended_ = false;
    QtScreens screens_;
    SystemTimeZone timeZone_;
    QtShell shell_;
    QtDownload download_;
    QPointer<InfoDialog> form2_;
    QPointer<UpdateNotice> form3_;
    LogindPowerSource power_;
    PictureBoxSurfaces boxSurfaces_{RealSeams::window};
    WindowLayoutRedraw windowRedraw_{RealSeams::window};
    QtFormatDialogs formatDialogs_{&mainWindow()};
    QtFileDialogs fileDialogs_{&mainWindow()};
    SessionEnd sessionEnd_{[this] { endSession(); }};
    void endSession();
};

}  // namespace skyvane
