// The Info and Extras menus, the update check, the KML file and the online map.
#include "app/core/online_commands.h"

#include <string>

#include "app/core/acquisition.h"
#include "i18n/language.h"
#include "online/addresses.h"
#include "online/info_menu.h"
#include "online/internet_update.h"
#include "online/kml_file.h"
#include "online/map_url.h"
#include "online/open_document.h"
#include "seams/menu_commands.h"
#include "settings/registry.h"

namespace skyvane {

// The Update item passes mode 0, the mode of a check the user asked for; the homepage follows the
// language the texts are in now.
void OnlineCommands::MInfo_Click(int index) {
    switch (index) {
        case cmd::Minfo::Homepage:
            openDocument(Homepage(acq_.texts.currentLanguage));
            break;
        case cmd::Minfo::Info:
            acq_.shell().showInfoDialog(std::string(InfoText));
            break;
        case cmd::Minfo::Update:
            InternetUpdate(0);
            break;
        default:
            break;
    }
}

// Two separate tests, so an index that is neither Kml nor Map does nothing.
void OnlineCommands::MExtra_Click(int index) {
    if (index == cmd::MExtra::Kml) WriteKmlFile();
    if (index == cmd::MExtra::Map) showMap();
}

void OnlineCommands::WriteKmlFile() {
    // Without a program folder there is nowhere to put the file, so nothing is written or opened.
    if (acq_.online.programFolder.empty()) return;
    // Date and time come from the online seams when they are set; otherwise the KML gets empty
    // strings for them.
    const KmlValues values{acq_.rs.LatDeg, acq_.rs.LonDeg, acq_.rs.Speed, acq_.rs.AltitudeSmoothed,
                           acq_.online.shortDate ? acq_.online.shortDate() : std::string(),
                           acq_.online.timeOfDay ? acq_.online.timeOfDay() : std::string()};
    const std::string path = KmlFilePath(acq_.online.programFolder);
    // The file is opened only when writing it succeeded.
    if (skyvane::WriteKmlFile(path, values, acq_.texts, LogoHost())) openDocument(path);
}

void OnlineCommands::showMap() {
    const std::string address = MapUrl(acq_.rs.LatDeg, acq_.rs.LonDeg);
    // MapUrl gives an empty address when there is no position, and then nothing opens.
    if (!address.empty()) openDocument(address);
}

void OnlineCommands::openDocument(const std::string& text) {
    // Without a shell nothing opens and no failure box appears.
    if (acq_.online.shell == nullptr) return;
    // The opener may give up only after this returns; the conductor outlives the shell.
    OpenDocument(*acq_.online.shell, text, [this, text](const std::string& reason) {
        ShowOpenFailure(acq_.boxes(), acq_.texts, text, reason);
    });
}

void OnlineCommands::InternetUpdate(int updateMode) {
    // The check serves events while it waits, so a second request can arrive meanwhile.
    if (updateRunning_ || acq_.online.download == nullptr) return;
    // Set before the notice and the event serving, so a request that arrives while they run
    // returns at the test above.
    updateRunning_ = true;
    acq_.shell().showUpdateNotice();
    acq_.events().serveEvents();
    UpdateEnv env{*acq_.online.download,
                  acq_.boxes(),
                  acq_.events(),
                  acq_.texts,
                  acq_.online.programFolder,
                  acq_.online.systemLanguage,
                  UpdateServer(),
                  [this] {
                      // Once the update is done, the language file is read again into the texts,
                      // and the recordings' captions are refreshed to match.
                      OpenLanguage(LanguageFilePath(acq_.online.programFolder), acq_.texts, acq_.window(),
                                   acq_.boxes());
                      acq_.recordings.refreshCaptions();
                  },
                  [this] { acq_.MInfo_Click(cmd::Minfo::Homepage); }};
    skyvane::InternetUpdate(env, updateMode);
    acq_.shell().hideUpdateNotice();
    updateRunning_ = false;
}

// The info dialog goes through the conductor's MInfo_Click; the first run checks in mode 1.
void OnlineCommands::infoOrFirstUpdateCheck() {
    // OrgCapHeight is stored when the program ends, so only the very first run lacks it.
    if (ReadRegString(HKEY_CURRENT_USER, "Software\\Skyvane\\Programm", "OrgCapHeight", "NO") != "NO")
        acq_.MInfo_Click(cmd::Minfo::Info);
    else
        InternetUpdate(1);
}

}  // namespace skyvane
