#pragma once
// The Info and Extras menus: the homepage, the info dialog, the update check, the position as a
// KML file and on the online map. A part of the conductor: it works on the conductor's state
// and its online seams, and keeps whether an update check is running.
#include <string>

namespace skyvane {

class Acquisition;

class OnlineCommands {
public:
    explicit OnlineCommands(Acquisition& conductor) : acq_(conductor) {}

    // Info menu (cmd::Minfo): the homepage, the info dialog, the update check; other indices do
    // nothing.
    void MInfo_Click(int index);
    // Extras menu (cmd::MExtra): the position as a KML file, the online map; other indices do
    // nothing.
    void MExtra_Click(int index);
    // updateMode 0 when the user asked for the check, 1 at the first start.
    void InternetUpdate(int updateMode);
    // The first-run step of the start-up: the info dialog once the program has ended before,
    // the update check on the very first run.
    void infoOrFirstUpdateCheck();
    void WriteKmlFile();
    // The online map at the position (the key K); nothing without a position.
    void showMap();

private:
    // OpenDocument with a box that names the reason and the text when it cannot be opened.
    void openDocument(const std::string& text);

    Acquisition& acq_;
    bool updateRunning_ = false;
};

}  // namespace skyvane
