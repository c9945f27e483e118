// The info dialog, the update notice and the menus of the online extras on the whole program,
// with a recording shell in place of the desktop.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QtTest/QTest>
#include <filesystem>

#include "app/qt/skyvane_app.h"
#include "support/http_test_server.h"
#include "online/info_menu.h"
#include "online/kml_file.h"
#include "seams/control_names.h"
#include "seams/menu_commands.h"
#include "support/online_fixture.h"

using namespace skyvane;
using skyvane::test::HttpTestServer;
using skyvane::test::OnlineFolders;

namespace {

// Exposes the protected closeOtherWindows so the test can call it directly.
class TestApp : public SkyvaneApp {
public:
    using SkyvaneApp::closeOtherWindows;
};

// Reads each byte as one Latin-1 character, which gives the intended text as long as the content
// is ASCII.
QString shown(const std::string& cp1252Ascii) { return QString::fromLatin1(cp1252Ascii.c_str()); }

class OnlineWindowsTest : public ::testing::Test {
protected:
    // The recording shell takes the calls that would open files and addresses; the English
    // language, the button text and a stored international homepage are set before any test runs.
    OnlineWindowsTest() {
        app.online.shell = &shell;
        app.online.programFolder = folders.program.string();
        app.texts.currentLanguage = "english";
        app.texts.buttonTexts[4] = "&Close";
        OnlineFolders::store("HomepageInternational", "https://intl.example.org/");
    }
    // Runs pending deferred deletions while the app still exists, so dialogs closed with
    // deleteLater go before the app does.
    ~OnlineWindowsTest() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // The opened files and addresses in call order.
    std::vector<std::string> opened() const {
        std::vector<std::string> files;
        for (const auto& call : shell.calls) files.push_back(call.file);
        return files;
    }

    OnlineFolders folders;
    TestApp app;
    RecordingShell shell;
};

TEST_F(OnlineWindowsTest, InfoDialogAsDesigned) {
    app.MInfo_Click(cmd::Minfo::Info);
    InfoDialog* form2 = app.Form2();
    ASSERT_NE(form2, nullptr);
    EXPECT_TRUE(form2->isVisible());
    EXPECT_FALSE(form2->isModal());
    EXPECT_EQ(form2->windowTitle(), "Skyvane - Info");
    EXPECT_EQ(form2->size(), QSize(222, 155));
    // The label holds the info text with CR LF line ends turned into plain line feeds.
    EXPECT_EQ(form2->lblTitle()->text(), shown(std::string(InfoText)).replace("\r\n", "\n"));
    EXPECT_EQ(form2->Label1()->text(), "https://www.skyvane.example.de/") << "the German homepage's address";
    EXPECT_EQ(form2->Label1()->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(form2->Command1()->text(), "&Close") << "ButtonTexts 4";
    EXPECT_TRUE(form2->Command1()->isDefault());

    // A second Info click must reuse the existing dialog rather than create another.
    app.MInfo_Click(cmd::Minfo::Info);
    EXPECT_EQ(app.Form2(), form2) << "shown again, not twice";

    QTest::mouseClick(form2->Command1(), Qt::LeftButton);
    EXPECT_FALSE(form2->isVisible());
    // The dialog is removed only once deferred deletions run; after that Form2 reports none.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(app.Form2(), nullptr) << "unloaded by its button";
}

TEST_F(OnlineWindowsTest, ButtonKeepsItsDesignCaptionWithoutAText) {
    // With text 4 empty, the button keeps the caption it was designed with.
    app.texts.buttonTexts[4].clear();
    app.MInfo_Click(cmd::Minfo::Info);
    ASSERT_NE(app.Form2(), nullptr);
    EXPECT_EQ(app.Form2()->Command1()->text(), "&Schliessen");
}

// German uses the built-in German homepage while English uses the stored international one; each
// pass clicks the link and then the menu item, so the same address is opened twice.
TEST_F(OnlineWindowsTest, HomepageLinkOpensTheHomepageOfTheLanguage) {
    const struct {
        const char* language;
        const char* homepage;
    } cases[] = {{"german", "https://www.skyvane.example.de/"}, {"english", "https://intl.example.org/"}};
    for (const auto& c : cases) {
        shell.calls.clear();
        app.texts.currentLanguage = c.language;
        app.MInfo_Click(cmd::Minfo::Info);
        ASSERT_NE(app.Form2(), nullptr);
        QTest::mouseClick(app.Form2()->Label1(), Qt::LeftButton);
        app.mainWindow().menuAction(ctl::Minfo, cmd::Minfo::Homepage)->trigger();
        EXPECT_EQ(opened(), (std::vector<std::string>{c.homepage, c.homepage})) << c.language << ": link, then menu";
    }
}

TEST_F(OnlineWindowsTest, UpdateNoticeShowsWhileTheServerIsAsked) {
    HttpTestServer server;
    OnlineFolders::store("UpdateServer", server.base());
    bool noticeSeen = false;
    // The check runs inside the request, while InternetUpdate is still waiting for the answer: the
    // notice must be visible then and the main window must show the wait cursor.
    server.onRequest = [&](const std::string&) {
        UpdateNotice* form3 = app.Form3();
        noticeSeen = form3 != nullptr && form3->isVisible() && form3->windowTitle() == "Connect to Internet..." &&
                     form3->Label1()->text() == "Look for Updates..." &&
                     app.mainWindow().cursor().shape() == Qt::WaitCursor;
    };
    app.onlineCommands.InternetUpdate(1);
    EXPECT_EQ(server.requests, std::vector<std::string>{"/update.ini"});
    EXPECT_TRUE(noticeSeen);
    EXPECT_EQ(app.Form3(), nullptr) << "unloaded after the check";
    EXPECT_NE(app.mainWindow().cursor().shape(), Qt::WaitCursor);
}

TEST_F(OnlineWindowsTest, EndClosesTheOtherWindows) {
    app.MInfo_Click(cmd::Minfo::Info);
    ASSERT_NE(app.Form2(), nullptr);
    // A QPointer turns null if the dialog is deleted, so the check below accepts either a deleted
    // or a hidden dialog.
    QPointer<InfoDialog> form2 = app.Form2();
    app.closeOtherWindows();
    EXPECT_TRUE(form2.isNull() || !form2->isVisible());
}

TEST_F(OnlineWindowsTest, ExtrasMenuOfTheWindow) {
    // The position goes into the map address as mlat and mlon and again in the map fragment at
    // zoom 8; the KML command writes its file into the program folder and then opens it.
    app.rs.LatDeg = 48.5;
    app.rs.LonDeg = 11.25;
    app.mainWindow().menuAction(ctl::MExtra, cmd::MExtra::Map)->trigger();
    app.mainWindow().menuAction(ctl::MExtra, cmd::MExtra::Kml)->trigger();
    const std::string kml = KmlFilePath(folders.program.string());
    EXPECT_EQ(opened(), (std::vector<std::string>{
                            "https://www.openstreetmap.org/?mlat=48.5&mlon=11.25#map=8/48.5/11.25", kml}));
    EXPECT_TRUE(std::filesystem::exists(kml));
}

}  // namespace
