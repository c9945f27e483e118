/*
 * Brings the main window up and writes its state back at the end. Form_Load runs in a fixed order:
 * it records the program directory, seeds the program folder, reads desktop metrics, fits and
 * centres the window, requires a usable language file, names the instruments for screen readers,
 * reads stored settings, lays out the controls and starts acquisition. EndeSpeichern closes the
 * port, then saves layout, scale, metrics and position only once settingsRead_ shows the stored
 * settings were read.
 */
#include "app/core/startup.h"
#include "app/core/window_session.h"

#include <cmath>
#include <optional>
#include <utility>

#include <sys/stat.h>

#include "app/core/acquisition.h"
#include "app/core/program_folder.h"
#include "i18n/language.h"
#include "instruments/descriptions.h"
#include "seams/control_names.h"
#include "seams/menu_commands.h"
#include "layout/proportions.h"
#include "base/values.h"
#include "settings/registry.h"

namespace skyvane {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view WindowMetricsKey = "Control Panel\\Desktop\\WindowMetrics";

// NaN, infinities and results outside the int32 range give nullopt. Rounding follows the current
// mode, so by default 2.5 gives 2.
std::optional<std::int32_t> roundToInt32(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    const double r = std::nearbyint(value);
    // The check comes before the cast because converting an out-of-range double to an integer is
    // undefined behaviour.
    if (r < -2147483648.0 || r > 2147483647.0) return std::nullopt;
    return static_cast<std::int32_t>(r);
}

}  // namespace

bool FileExists(const fs::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    // A path with a dot counts only when its file is non-empty: an empty "Standard.lng" fails,
    // while a folder without a dot passes.
    if (path.string().find('.') != std::string::npos && st.st_size == 0) return false;
    return true;
}

double MetricTwips(std::string_view stored) {
    // "-270" gives 270, which is already twips. "19" gives -19, and -19 * -15 = 285.
    const double twips = -LeadingNumber(stored);
    // Stored positive, it was pixels.
    return twips < 0 ? twips * -15 : twips;
}

DesktopMetrics ReadDesktopMetrics() {
    // Each stored value missing from the registry falls back to its default, so caption and menu
    // give 270 twips each.
    const double caption = MetricTwips(ReadRegString(HKEY_CURRENT_USER, WindowMetricsKey, "CaptionHeight", "-270"));
    const double menu = MetricTwips(ReadRegString(HKEY_CURRENT_USER, WindowMetricsKey, "MenuHeight", "-270"));
    const double border = MetricTwips(ReadRegString(HKEY_CURRENT_USER, WindowMetricsKey, "BorderWidth", "-15"));
    DesktopMetrics metrics;
    // A border of 0 gives 60. Otherwise the frame is the border plus 45, so the default 15 also
    // gives 60. A sum RoundToInt16 rejects leaves FrameWidth at the DesktopMetrics default.
    if (border == 0) {
        metrics.FrameWidth = 60;
    } else if (const auto frame = RoundToInt16(border + 45)) {
        metrics.FrameWidth = *frame;
    }
    // With both defaults this is 540.
    metrics.CaptionMenuHeight = menu + caption;
    return metrics;
}

bool WindowSession::Form_Load(const StartupPlatform& platform) {
    if (properties_ == nullptr) return false;
    ControlProperties& w = *properties_;

    // The stored folder is kept up to date as designed; the files themselves live in this
    // platform's program folder, where the user can write.
    const std::string stored = ReadRegString(HKEY_CURRENT_USER, ProgramKey, "Directory", "NO");
    // "NO" marks a missing value. Directory is rewritten to the current directory when it is
    // missing or does not hold the program file.
    if (stored == "NO" || !FileExists(stored + "/" + std::string(ProgramFileName)))
        WriteRegString(HKEY_CURRENT_USER, ProgramKey, "Directory", platform.currentDirectory.string());
    ProgramFolder = platform.programFolder;
    seedProgramFolder(ProgramFolder, platform.shippedLanguages, platform.systemLanguage);
    acq_.online.programFolder = ProgramFolder.string();

    // The metrics must be read before placeWindow, which adds CaptionMenuHeight when it limits the
    // height.
    metrics = ReadDesktopMetrics();
    takeLayoutSize();
    placeWindow(platform.screens);
    PlacementDone = true;

    const std::string languageFile = LanguageFilePath(ProgramFolder.string());
    const LanguageFileRepair language = repairLanguageFile(ProgramFolder, platform.shippedLanguages, platform.systemLanguage);
    // On failure Form_Load returns before settingsRead_ is set. That makes EndeSpeichern save
    // nothing.
    if (!language.usable || !FileExists(languageFile)) {
        acq_.boxes().show("Language file failed",
                     "Please make sure that exist a Standard.lng file.\r\n"
                     "Rename your Languagefile to Standard.lng\r\n"
                     "or you can reinstall Skyvane over Setup.",
                     MsgIcon::Error);
        acq_.shell().endProgram();
        return false;
    }

    // This must come before the accessible names, which are taken from the texts it loads.
    OpenLanguage(languageFile, acq_.texts, acq_.window(), acq_.boxes());
    // A screen reader meets the boxes before the first pass draws (and describes) them.
    for (const auto& [box, what] : {std::pair{ctl::Anzeige_Tacho, Described::Speedometer},
                                    std::pair{ctl::Anzeige_Kompass, Described::Compass},
                                    std::pair{ctl::Anzeige_Sats, Described::SkyView},
                                    std::pair{ctl::Anzeige_Hoehe, Described::Profile},
                                    std::pair{ctl::Anzeige_Empfang, Described::SignalBar},
                                    std::pair{ctl::GPS_Daten, Described::DataLog}})
        acq_.window().setAccessibleText(box, accessibleName(acq_.texts, what), "");
    // settingsRead_ is set only after this call, so saving can never write the design values over
    // unread settings.
    RegEinlesen(w, acq_.events(), acq_.settings, metrics, monitors.DesktopArea);
    settingsRead_ = true;
    SaveLayoutOnExit = true;
    INILaden(platform.timeZone);
    // The scale is taken again because the stored settings and proportions may have changed the
    // window.
    takeLayoutSize();
    acq_.shell().OrdneControls();
    w.setFlag(MainWindowName, FlagProperty::Visible, true);
    acq_.startupNotice(language.notice);
    acq_.startupNotice(SettingsDamageNotice());

    acq_.onlineCommands.infoOrFirstUpdateCheck();
    if (platform.executableName != UnhookedExecutableName) acq_.shell().HookMainWindow();
    // This issues the StartStop command as the last step, once everything above is in place.
    acq_.Menu_Click(cmd::Menu::StartStop);
    return true;
}

void WindowSession::takeLayoutSize() {
    if (properties_ == nullptr) return;
    // A missing property leaves its last value. A height that roundToInt32 rejects also leaves
    // LastScaleHeight unchanged.
    if (const auto width = properties_->number(MainWindowName, NumberProperty::ScaleWidth)) LastScaleWidth = *width;
    if (const auto height = properties_->number(MainWindowName, NumberProperty::ScaleHeight)) {
        if (const auto rounded = roundToInt32(*height)) LastScaleHeight = *rounded;
    }
}

void WindowSession::placeWindow(const Screens& screens) {
    // This dereferences properties_ without a check; Form_Load checks it before calling.
    ControlProperties& w = *properties_;
    const auto position = [&w] {
        return std::pair{w.number(MainWindowName, NumberProperty::Left).value_or(0),
                         w.number(MainWindowName, NumberProperty::Top).value_or(0)};
    };
    // Each call reads the window's position again, so the Top step finds its monitor from the Left
    // already set.
    const auto monitorArea = [&] {
        const auto [left, top] = position();
        return monitors.GetMonitorArea(screens, left, top);
    };

    monitorArea();  // builds the monitor table and DesktopArea
    const MonitorArea& desktop = monitors.DesktopArea;
    // Without a screen there is no size to keep to.
    const auto width = w.number(MainWindowName, NumberProperty::Width);
    if (width && desktop.Width > 0 && *width > desktop.Width)
        w.setNumber(MainWindowName, NumberProperty::Width, desktop.Width);
    const auto height = w.number(MainWindowName, NumberProperty::Height);
    if (height && desktop.Height > 0 && *height > desktop.Height)
        w.setNumber(MainWindowName, NumberProperty::Height, desktop.Height + metrics.CaptionMenuHeight);

    if (const auto limitedWidth = w.number(MainWindowName, NumberProperty::Width)) {
        const MonitorArea area = monitorArea();
        // The window is centred on its monitor: a Left of 0, width 15360 and window width 9000
        // give Left 3180.
        w.setNumber(MainWindowName, NumberProperty::Left, area.Left + (area.Width - *limitedWidth) / 2);
    }
    if (const auto limitedHeight = w.number(MainWindowName, NumberProperty::Height)) {
        const MonitorArea area = monitorArea();
        w.setNumber(MainWindowName, NumberProperty::Top, area.Top + (area.Height - *limitedHeight) / 2);
    }
}

void WindowSession::INILaden(const TimeZone& zone) {
    if (properties_ != nullptr) takeProportions(*properties_, proportions);
    EinstUmsetzen(zone);
}

void WindowSession::EinstUmsetzen(const TimeZone& zone) {
    // Minutes become hours: -330 gives -5.5.
    acq_.rs.UtcOffsetHours = static_cast<float>(UtcOffsetMinutes(zone, false)) / 60.0f;
    acq_.rs.RedrawRequest = Redraw::LabelsAndInstruments;
    // When acquisition is stopped, no pass would act on the redraw request, so Ablauf runs at
    // once.
    if (!acq_.rs.AcquisitionRunning) acq_.Ablauf();
}

void WindowSession::EndeSpeichern() {
    // The port is closed even when nothing is saved afterwards.
    if (acq_.comm1().portOpen()) acq_.comm1().close();
    // A window that never got its stored settings would overwrite them with the design, or
    // after a reset it had no chance to ask for, delete them.
    if (properties_ == nullptr || !settingsRead_) return;
    EndValues values;
    values.SaveLayoutOnExit = SaveLayoutOnExit;
    values.LastScaleWidth = LastScaleWidth;
    values.LastScaleHeight = LastScaleHeight;
    values.metrics = metrics;
    values.LatDeg = acq_.rs.LatDeg;
    values.LonDeg = acq_.rs.LonDeg;
    skyvane::EndeSpeichern(*properties_, acq_.events(), values);
}

}  // namespace skyvane
