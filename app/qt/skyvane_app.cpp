#include "app/qt/skyvane_app.h"

#include <QCoreApplication>
#include <QLocale>

#include "app/core/program_folder.h"
#include "i18n/language.h"
#include "i18n/shipped_languages.h"
#include "nmea/values.h"

namespace skyvane {

SkyvaneApp::SkyvaneApp()
    : Acquisition({RealSeams::window, RealSeams::boxes, RealSeams::clock, RealSeams::events, RealSeams::comm1}) {
    GPSWindow& w = RealSeams::window;
    w.setMenuHandler([this](std::string_view array, int index) {
        if (array == "Menu") Menu_Click(index);
    });
    w.setTimerHandler([this] { AblaufTimer_Timer(); });
    w.setCloseHandler([this] { return Form_QueryUnload(0); });
    w.setUnloadHandler([this] { Form_Unload(); });
}

SkyvaneApp::~SkyvaneApp() = default;

bool SkyvaneApp::Form_Load() {
    const QLocale locale = QLocale::system();
    const QString separator = locale.decimalPoint();
    if (separator.size() == 1 && separator[0].unicode() < 0x80) setDecimalSeparator(static_cast<char>(separator[0].unicode()));

    ProgramFolder = defaultProgramFolder();
    const std::string systemLanguage = QLocale::languageToString(locale.language()).toLower().toStdString();
    seedProgramFolder(ProgramFolder, shippedLanguageFolder(), systemLanguage);

    const std::string languageFile = LanguageFilePath(ProgramFolder.string());
    std::error_code ec;
    if (!std::filesystem::is_regular_file(languageFile, ec)) {
        Acquisition::boxes().show("Language file failed",
                     "Please make sure that exist a Standard.lng file.\r\n"
                     "Rename your Languagefile to Standard.lng\r\n"
                     "or you can reinstall Skyvane over Setup.",
                     MsgIcon::Error);
        return false;
    }
    OpenLanguage(languageFile, texts, Acquisition::window(), Acquisition::boxes());
    mainWindow().show();
    Menu_Click(0);
    return true;
}

void SkyvaneApp::closeMainWindow() { mainWindow().closeByProgram(); }

void SkyvaneApp::endProgram() {
    ended_ = true;
    QCoreApplication::quit();
}

}  // namespace skyvane
