#include "app/qt/skyvane_app.h"

#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QLocale>
#include <QTime>
#include <cstdio>
#include <ctime>
#include <unistd.h>

#include "app/core/program_folder.h"
#include "app/core/startup.h"
#include "app/qt/shortcuts.h"
#include "app/qt/window/picture_box.h"
#include "base/cp1252.h"
#include "base/values.h"
#include "i18n/language.h"
#include "i18n/shipped_languages.h"
#include "online/addresses.h"
#include "seams/control_names.h"
#include "seams/menu_commands.h"
#include "winproc/main_window_proc.h"

namespace skyvane {

SkyvaneApp::SkyvaneApp()
    : Acquisition({RealSeams::display, RealSeams::boxes, RealSeams::clock, RealSeams::events, RealSeams::comm1}) {
    setShell(this);
    GPSWindow& w = RealSeams::window;
    RealSeams::display.attachView(w, w.controlNames());
    RealSeams::properties.attachView(w);
    setSurfaces(&boxSurfaces_);
    session.setWindowProperties(&(RealSeams::properties));
    session.setLayoutRedraw(&windowRedraw_);
    w.setResizeHandler([this] { session.Form_Resize(); });
    w.setMenuHandler([this](std::string_view array, int index) { menuCommand(array, index); });
    // Moving, resizing and restyling the surface.
    editing.setFormatDialogs(&formatDialogs_);
    w.setMouseHandler([this](std::string_view control, const MouseEvent& event) { editing.controlMouse(control, event); });
    w.setPressHint([this](std::string_view control, float x, float y) { return editing.pressPointer(control, x, y); });
    w.setTimerHandler([this] { AblaufTimer_Timer(); });
    w.setCloseHandler([this] { return Form_QueryUnload(0); });
    w.setUnloadHandler([this] { Form_Unload(); });
    // A double click on the profile starts an empty sweep at the left edge.
    if (PictureBox* profileBox = w.pictureBox(ctl::Anzeige_Hoehe))
        profileBox->setDoubleClickHandler([this] { profile.emptySweep(); });
    connectShortcuts(w, *this);

    recordings.setPlatform({&(RealSeams::comm1), &fileDialogs_, defaultProgramFolder(),
                            [] { return std::time(nullptr); }});

    online.shell = &shell_;
    online.download = &download_;
    online.shortDate = [] {
        return utf8ToCp1252(QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat).toStdString());
    };
    online.timeOfDay = [] {
        // The long format with seconds, without the time zone it names.
        const QLocale locale = QLocale::system();
        const QString format = locale.timeFormat(QLocale::LongFormat).remove(QLatin1Char('t')).trimmed();
        return utf8ToCp1252(locale.toString(QTime::currentTime(), format).toStdString());
    };
}

SkyvaneApp::~SkyvaneApp() {
    // The window is a base destroyed after the conductor: a window that never closed (no
    // language file) must not unload into a conductor that is already gone.
    mainWindow().setUnloadHandler(nullptr);
    mainWindow().setResizeHandler(nullptr);
    mainWindow().setMouseHandler(nullptr);
    mainWindow().setPressHint(nullptr);
}

bool SkyvaneApp::Form_Load() {
    const QLocale locale = QLocale::system();
    const QString separator = locale.decimalPoint();
    if (separator.size() == 1 && separator[0].unicode() < 0x80) setDecimalSeparator(static_cast<char>(separator[0].unicode()));

    const std::string systemLanguage = QLocale::languageToString(locale.language()).toLower().toStdString();
    online.systemLanguage = utf8ToCp1252(systemLanguage);

    std::error_code ec;
    const StartupPlatform platform{screens_,
                                   timeZone_,
                                   defaultProgramFolder(),
                                   shippedLanguageFolder(),
                                   systemLanguage,
                                   std::filesystem::current_path(ec),
                                   QFileInfo(QCoreApplication::applicationFilePath()).fileName().toStdString()};
    return session.Form_Load(platform);
}

void SkyvaneApp::closeMainWindow() { mainWindow().closeByProgram(); }

void SkyvaneApp::endProgram() {
    ended_ = true;
    QCoreApplication::quit();
}

void SkyvaneApp::endSession() {
    // The close box's way: End with all its steps, settings saved.
    mainWindow().close();
    // End ran inside a step that serves events on its way (a port search listens for seconds
    // more): nothing is left for that step to do, and the session is ending now.
    if (ended_ && RealSeams::events.serving()) {
        recordings.closeAll();
        RealSeams::comm1.close();
        std::fflush(nullptr);
        ::_exit(0);
    }
}

void SkyvaneApp::HookMainWindow() {
    power_.hook([this](std::uintptr_t code) { powerEvent(static_cast<int>(code)); },
                [this] { return SuspendNeedsHandling(rs, Acquisition::comm1()); });
}

void SkyvaneApp::UnhookMainWindow() { power_.unhook(); }

void SkyvaneApp::closeOtherWindows() {
    if (form2_) form2_->close();
    hideUpdateNotice();
}

void SkyvaneApp::showInfoDialog(const std::string& infoText) {
    if (!form2_)
        form2_ = new InfoDialog(&mainWindow(), GermanHomepage(), [this] { return texts.button(ButtonRow::Close); },
                                [this] { MInfo_Click(cmd::Minfo::Homepage); });
    form2_->setInfoText(infoText);
    form2_->show();
    form2_->raise();
    form2_->activateWindow();
}

void SkyvaneApp::showUpdateNotice() {
    mainWindow().setCursor(Qt::WaitCursor);
    if (!form3_) form3_ = new UpdateNotice(&mainWindow());
    form3_->setMessage("Look for Updates...");
    form3_->show();
}

void SkyvaneApp::hideUpdateNotice() {
    mainWindow().unsetCursor();
    if (!form3_) return;
    form3_->hide();
    // Deleted once the events that may still name it are served.
    form3_->deleteLater();
    form3_ = nullptr;
}

}  // namespace skyvane
