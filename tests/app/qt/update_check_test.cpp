// The update check against a loopback server: the four offers with their answers, the
// unreachable and the misbehaving server, language downloads that go wrong, and the marker
// request of the first start.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/qt/platform/qt_download.h"
#include "app/qt/platform/qt_seams.h"
#include "i18n/language.h"
#include "online/internet_update.h"
#include "settings/registry.h"
#include "support/http_test_server.h"
#include "support/online_fixture.h"

using namespace skyvane;
using skyvane::test::HttpTestServer;
using skyvane::test::readFile;
using skyvane::test::writeFile;

namespace {

namespace fs = std::filesystem;

constexpr const char* Title = "Skyvane 1.00";

// Builds the smallest language file the tests need: a [General] section with Language and Status,
// and one [Buttons] entry. Status is the number the check compares with the language's entry in
// update.ini, so languageFile("English", "3") against english=5 counts as older.
std::string languageFile(const std::string& language, const std::string& status) {
    return "[General]\r\nLanguage=" + language + "\r\nStatus=" + status + "\r\n\r\n[Buttons]\r\n4=&Close\r\n";
}

using Box = RecordingMessageBoxes::Box;

// Checks title, text and icon in order. If the counts differ, `why` lists every box that was
// actually shown; otherwise it names the first index that differs, so a failing case shows what
// the user would have seen.
bool sameBoxes(const std::vector<Box>& got, const std::vector<Box>& want, std::string& why) {
    if (got.size() != want.size()) {
        why = std::to_string(got.size()) + " boxes instead of " + std::to_string(want.size());
        for (const Box& b : got) why += "\n  [" + b.title + "] " + b.text;
        return false;
    }
    for (std::size_t i = 0; i < got.size(); ++i) {
        if (got[i].title != want[i].title || got[i].text != want[i].text || got[i].icon != want[i].icon) {
            why = "box " + std::to_string(i) + ": [" + got[i].title + "] " + got[i].text;
            return false;
        }
    }
    return true;
}

// The do/while(0) makes the macro a single statement and gives each use its own `why`. The case
// legend comes before the reason in the failure output.
#define EXPECT_BOXES(got, want, legend)                                   \
    do {                                                                  \
        std::string why;                                                  \
        EXPECT_TRUE(sameBoxes(got, want, why)) << (legend) << ": " << why; \
    } while (0)

// Each test owns a fresh temporary program folder, a loopback HTTP server, a real QtDownload,
// recording message boxes and window, and the language table the check reads its texts from.
class UpdateCheckTest : public ::testing::Test {
protected:
    // Every test starts with an English language file of status 3 on disk, loaded into texts.
    UpdateCheckTest() { install(languageFile("English", "3")); }

    // Writes first and then reloads, so texts always matches the file on disk before a run. The
    // tests call this again to reset state between cases.
    void install(const std::string& file) {
        writeFile(standardLng, file);
        OpenLanguage(standardLng, texts, window, boxes);
    }

    // The reload callback reopens the standard language file and counts calls. The homepage
    // callback only counts. Tests read both counters to see what a Yes answer caused.
    void run(int mode, Download& through) {
        UpdateEnv env{through, boxes, events, texts, program, systemLanguage, server.base(),
                      [this] {
                          ++reloads;
                          OpenLanguage(standardLng, texts, window, boxes);
                      },
                      [this] { ++homepages; }};
        InternetUpdate(env, mode);
    }
    // Uses the fixture's QtDownload with its default limits.
    void run(int mode) { run(mode, download); }

    // The paths asked for after update.ini.
    std::vector<std::string> laterRequests() const {
        // The first request of a run is expected to be /update.ini, so only the rest are returned;
        // an empty log gives an empty list.
        if (server.requests.empty()) return {};
        return {server.requests.begin() + 1, server.requests.end()};
    }

    test::TempFolder temp;
    // program and standardLng are built from temp, so temp must be declared before them; members
    // initialise in declaration order.
    std::string program = temp.path().string();
    std::string standardLng = LanguageFilePath(program);
    HttpTestServer server;
    QtDownload download{{5000, 10000}};
    RecordingMessageBoxes boxes;
    QtEventPump events;
    RecordingWindow window;
    LanguageTable texts;
    // Matches the installed language, so the "system language offered" case stays off unless a
    // test changes this.
    std::string systemLanguage = "english";
    int reloads = 0;
    int homepages = 0;
};

// The cases share one fixture, so the loop resets the language file, boxes, request log, homepage
// count and system language before each run.
TEST_F(UpdateCheckTest, TheFourCasesWithYesAndNo) {
    const std::string frenchFile = languageFile("French", "2");
    const std::string englishFile = languageFile("English", "5");
    struct Case {
        const char* legend;
        std::string updateIni;
        std::string systemLanguage;
        MsgAnswer answer;
        std::vector<Box> boxes;
        std::vector<std::string> laterRequests;
        int homepages;
        std::string languageAfter;
        std::string fileAfter;
    };
    const std::string original = languageFile("English", "3");
    // With system language french, the English [NewLanguage] text is expected, with #1 replaced by
    // the language name: "Install the french file?".
    const std::string offerFrench =
        "[Version]\r\nVersion=1.00\r\n[Languages]\r\nenglish=3\r\nfrench=2\r\n"
        "[NewLanguage]\r\nenglish=Install the #1 file?\r\ngerman=Die Sprache #1 laden?\r\n";
    // english=5 is above the installed 3. The expected box keeps "#1" as written and turns the
    // \xB5 byte into CR LF.
    const std::string newerEnglish = "[Languages]\r\nenglish=5\r\n[NewLanguage]\r\nenglish=New texts #1\xB5ready\r\n";
    // The expected box joins the [Text] entry, then the English version text, one per line, with
    // \xB5 again becoming CR LF.
    const std::string newerProgram =
        "[Version]\r\nVersion=1.01\r\nenglish=Version 1.01\xB5is out\r\n[Languages]\r\nenglish=3\r\n"
        "[Text]\r\nenglish=Orbilux Pro\r\n";
    // Same version and status as installed, so the only expected box is noUpdates.
    const std::string nothingNew = "[Version]\r\nVersion=1.00\r\n[Languages]\r\nenglish=3\r\n";
    // nothingNew has no [Text] section, yet the line after the blank line reads Orbilux, so that
    // is the text used when the entry is missing.
    const Box noUpdates{Title, "No updates avaiable.\r\n\r\nOrbilux", MsgIcon::Information};

    // A Yes to offers 1 and 2 downloads the named .lng and replaces the standard file, which is
    // then the downloaded content and language. Yes to offer 3 only opens the homepage. A No
    // changes nothing. The last case lists french but offers nothing, because the system language
    // is already the current one.
    const Case cases[] = {
        {"1 system language offered, Yes", offerFrench, "french", MsgAnswer::Yes,
         {{Title, "Install the french file?", MsgIcon::Information}}, {"/download/languages/french.lng"}, 0,
         "french", frenchFile},
        {"1 system language offered, No", offerFrench, "french", MsgAnswer::No,
         {{Title, "Install the french file?", MsgIcon::Information}}, {}, 0, "english", original},
        {"2 newer file of the current language, Yes", newerEnglish, "english", MsgAnswer::Yes,
         {{Title, "New texts #1\r\nready", MsgIcon::Information}}, {"/download/languages/english.lng"}, 0,
         "english", englishFile},
        {"2 newer file of the current language, No", newerEnglish, "english", MsgAnswer::No,
         {{Title, "New texts #1\r\nready", MsgIcon::Information}}, {}, 0, "english", original},
        {"3 newer program, Yes opens the homepage", newerProgram, "english", MsgAnswer::Yes,
         {{Title, "Orbilux Pro\r\nVersion 1.01\r\nis out", MsgIcon::Information}}, {}, 1, "english", original},
        {"3 newer program, No", newerProgram, "english", MsgAnswer::No,
         {{Title, "Orbilux Pro\r\nVersion 1.01\r\nis out", MsgIcon::Information}}, {}, 0, "english", original},
        {"4 nothing new, answered Yes", nothingNew, "english", MsgAnswer::Yes, {noUpdates}, {}, 0, "english", original},
        {"4 nothing new, answered No", nothingNew, "english", MsgAnswer::No, {noUpdates}, {}, 0, "english", original},
        {"1 does not apply when the system language is the current one", offerFrench, "english", MsgAnswer::Yes,
         {noUpdates}, {}, 0, "english", original},
    };
    for (const Case& c : cases) {
        install(original);
        boxes.boxes.clear();
        boxes.answer = c.answer;
        server.requests.clear();
        homepages = 0;
        systemLanguage = c.systemLanguage;
        // Both language files are served in every case, so only the answer decides whether a
        // download follows.
        server.serve("/update.ini", c.updateIni);
        server.serve("/download/languages/french.lng", frenchFile);
        server.serve("/download/languages/english.lng", englishFile);

        run(0);

        EXPECT_BOXES(boxes.boxes, c.boxes, c.legend);
        EXPECT_EQ(laterRequests(), c.laterRequests) << c.legend;
        EXPECT_EQ(homepages, c.homepages) << c.legend;
        EXPECT_EQ(texts.currentLanguage, c.languageAfter) << c.legend;
        EXPECT_EQ(readFile(standardLng), std::optional<std::string>(c.fileAfter)) << c.legend;
        // The Yes cases must leave no Standard.tmp behind in the Language folder.
        EXPECT_FALSE(fs::exists(program + "/Language/Standard.tmp")) << c.legend;
        // The fetched update.ini is stored as Update.ini in the program folder byte for byte,
        // whatever was answered.
        EXPECT_EQ(readFile(program + "/Update.ini"), std::optional<std::string>(c.updateIni))
            << c.legend << ": update.ini is kept";
    }
}

// Installed "9" against offered "10": compared as text, '9' sorts after '1', so nothing counts as
// newer. Only update.ini is requested and the noUpdates box appears.
TEST_F(UpdateCheckTest, StatusNumbersCompareAsTexts) {
    install(languageFile("English", "9"));
    server.serve("/update.ini", "[Languages]\r\nenglish=10\r\n[NewLanguage]\r\nenglish=Newer texts\r\n");
    boxes.answer = MsgAnswer::Yes;
    run(0);
    EXPECT_BOXES(boxes.boxes, (std::vector<Box>{{Title, "No updates avaiable.\r\n\r\nOrbilux", MsgIcon::Information}}),
                 "\"9\" is not less than \"10\"");
    EXPECT_EQ(server.requests, std::vector<std::string>{"/update.ini"});
}

// The installed file's Language value picks the message language: German gets German texts;
// English and any other language get English. The [Text] entry follows the same choice, so French
// reads "See Orbilux".
TEST_F(UpdateCheckTest, MessagesInTheTwoLanguagesOfTheCheck) {
    const struct {
        const char* legend;
        const char* language;
        const char* noUpdates;
        const char* unreachable;
    } cases[] = {
        {"german", "German", "Keine Updates verf\xFCgbar.\r\n\r\nSiehe Orbilux", "Verbindung konnte nicht hergestellt werden."},
        {"english", "English", "No updates avaiable.\r\n\r\nSee Orbilux", "No Internet connection!"},
        {"any other language reads English", "French", "No updates avaiable.\r\n\r\nSee Orbilux", "No Internet connection!"},
    };
    for (const auto& c : cases) {
        install(languageFile(c.language, "3"));
        // An empty system language keeps the language offer from applying.
        systemLanguage.clear();
        // A stored Update.ini would be used when the server fails (see
        // EarlierUpdateIniServesWhenTheServerIsDown), so it is removed before each run.
        fs::remove(program + "/Update.ini");
        server.serve("/update.ini",
                     "[Languages]\r\ngerman=3\r\nenglish=3\r\nfrench=3\r\n[Text]\r\ngerman=Siehe Orbilux\r\nenglish=See Orbilux\r\n");
        boxes.boxes.clear();
        run(0);
        EXPECT_BOXES(boxes.boxes, (std::vector<Box>{{Title, c.noUpdates, MsgIcon::Information}}), c.legend);

        // No network at all: the designed text.
        fs::remove(program + "/Update.ini");
        boxes.boxes.clear();
        // This QtDownload gets a callback that returns false. With it, a refused server is
        // expected to show the designed "no connection" text instead of the refused message.
        QtDownload offline({5000, 10000}, [] { return false; });
        // Both callbacks are empty; no offer is expected, so neither may be needed.
        UpdateEnv env{offline, boxes, events, texts, program, systemLanguage, HttpTestServer::refusedBase(), {}, {}};
        InternetUpdate(env, 0);
        EXPECT_BOXES(boxes.boxes, (std::vector<Box>{{Title, c.unreachable, MsgIcon::Warning}}), c.legend);
    }
}

TEST_F(UpdateCheckTest, EachWayOfFailingHasItsOwnMessage) {
    // The unknown-name message is expected to name the registry store file, built here the same
    // way.
    const std::string store = (RegistryFolders::fromEnvironment().currentUser / RegFile::FileName).string();
    // The reserved .invalid domain never resolves, which gives the unknown-name case.
    const std::string unknownName = "http://update.skyvane.invalid";
    const auto warning = [](const std::string& text) { return Box{Title, text, MsgIcon::Warning}; };
    const Box refused = warning("The server 127.0.0.1 refused the connection or did not answer.");
    const Box notFound = warning("The server 127.0.0.1 answered with an error (HTTP status 404).");
    QtDownload offline({5000, 10000}, [] { return false; });
    // Only the second limit differs from the fixture's download; against a Silent server this case
    // is expected to report the refused message.
    QtDownload impatient({5000, 300});
    struct Case {
        const char* legend;
        std::string server;  // empty: the loopback server
        HttpTestServer::Behaviour behaviour;
        // The cases hold references to download, offline and impatient, which outlive the loop.
        Download& through;
        int mode;
        std::vector<Box> boxes;
    };
    const Case cases[] = {
        {"unknown server name", unknownName, HttpTestServer::Behaviour::Answer, download, 0,
         {warning("The server name update.skyvane.invalid is unknown.\r\nIts address is the setting \"UpdateServer\" in " +
                  store + ".")}},
        {"connection refused", HttpTestServer::refusedBase(), HttpTestServer::Behaviour::Answer, download, 0, {refused}},
        {"no answer in time", "", HttpTestServer::Behaviour::Silent, impatient, 0, {refused}},
        {"404 for update.ini", "", HttpTestServer::Behaviour::Answer, download, 0, {notFound}},
        {"an answer that is no HTTP", "", HttpTestServer::Behaviour::Garbage, download, 0,
         {warning("The answer of the server 127.0.0.1 could not be used.")}},
        {"no network at all", HttpTestServer::refusedBase(), HttpTestServer::Behaviour::Answer, offline, 0,
         {warning("No Internet connection!")}},
        {"no network at all, unknown name", unknownName, HttpTestServer::Behaviour::Answer, offline, 0,
         {warning("No Internet connection!")}},
        // At the first start an unreachable server is not reported, whatever the reason.
        {"connection refused at the first start", HttpTestServer::refusedBase(), HttpTestServer::Behaviour::Answer,
         download, 1, {}},
        {"404 at the first start", "", HttpTestServer::Behaviour::Answer, download, 1, {}},
        {"unknown name at the first start", unknownName, HttpTestServer::Behaviour::Answer, download, 1, {}},
    };
    for (const Case& c : cases) {
        boxes.boxes.clear();
        server.requests.clear();
        server.behaviour = c.behaviour;
        UpdateEnv env{c.through, boxes, events, texts, program, systemLanguage,
                      c.server.empty() ? server.base() : c.server, {}, {}};
        InternetUpdate(env, c.mode);
        EXPECT_BOXES(boxes.boxes, c.boxes, c.legend);
        // Whatever failed, only update.ini may have been requested; a failed fetch is never
        // followed by the first-start marker request.
        for (const std::string& path : server.requests) EXPECT_EQ(path, "/update.ini") << c.legend << ": no marker request";
        // A failed fetch must not leave an Update.ini in the program folder.
        EXPECT_FALSE(fs::exists(program + "/Update.ini")) << c.legend;
    }
}

TEST_F(UpdateCheckTest, ReasonsComeFromTheLanguageFile) {
    install("[General]\r\nLanguage=German\r\n[Messages]\r\n142=Fehler #2 von #1\r\n");
    run(0);
    EXPECT_BOXES(boxes.boxes, (std::vector<Box>{{Title, "Fehler 404 von 127.0.0.1", MsgIcon::Warning}}), "row 142");
}

TEST_F(UpdateCheckTest, EarlierUpdateIniServesWhenTheServerIsDown) {
    const std::string earlier = "[Version]\r\nVersion=2.5\r\nenglish=Version 2.5\r\n[Languages]\r\nenglish=3\r\n";
    writeFile(program + "/Update.ini", earlier);
    server.behaviour = HttpTestServer::Behaviour::Garbage;
    boxes.answer = MsgAnswer::Yes;
    run(1);
    // No [Text] section, so the default Orbilux comes first, then the version text.
    EXPECT_BOXES(boxes.boxes, (std::vector<Box>{{Title, "Orbilux\r\nVersion 2.5", MsgIcon::Information}}), "offer");
    EXPECT_EQ(homepages, 1);
    // Update.ini must be the earlier content again and no Update.tmp may remain.
    EXPECT_EQ(readFile(program + "/Update.ini"), std::optional<std::string>(earlier)) << "restored from its backup";
    EXPECT_FALSE(fs::exists(program + "/Update.tmp"));
    // The network layer may try again after a broken answer; it only ever asks for update.ini.
    for (const std::string& path : server.requests) EXPECT_EQ(path, "/update.ini") << "no marker after a failed fetch";
}

TEST_F(UpdateCheckTest, GarbageUpdateIniGivesTheDefaults) {
    // sizeof minus 1 drops only the terminating NUL; the embedded \x00 and \xff stay in the served
    // body.
    static const char garbage[] = "<html><body>Oops \x00\xff</body></html>";
    server.serve("/update.ini", std::string(garbage, sizeof garbage - 1));
    run(0);
    EXPECT_BOXES(boxes.boxes, (std::vector<Box>{{Title, "No updates avaiable.\r\n\r\nOrbilux", MsgIcon::Information}}),
                 "every lookup gives its default");
}

// After a Yes, each failed download must add a warning with the reason after a blank line. The
// standard file and the loaded texts must stay untouched, with no reload.
TEST_F(UpdateCheckTest, FailedLanguageDownloadKeepsTheInstalledFile) {
    const std::string original = languageFile("English", "3");
    const std::string unusable = "\r\n\r\nThe answer of the server 127.0.0.1 could not be used.";
    const struct {
        const char* legend;
        std::optional<std::string> served;  // none: 404
        std::string reason;
    } cases[] = {
        {"404", std::nullopt, "\r\n\r\nThe server 127.0.0.1 answered with an error (HTTP status 404)."},
        {"an error page with 200", std::string("<html>maintenance</html>"), unusable},
        {"an INI file without [General] Language", std::string("[General]\r\nStatus=7\r\n[Text]\r\n8=Tempo\r\n"), unusable},
        {"an empty file", std::string(), unusable},
    };
    for (const auto& c : cases) {
        install(original);
        // Row 8 is set only in memory; loading the bad file's 8=Tempo would change it, so the
        // check proves nothing was reloaded.
        texts.cells[8][TextColumn] = "Speed";
        reloads = 0;
        boxes.boxes.clear();
        boxes.answer = MsgAnswer::Yes;
        server.serve("/update.ini", "[Languages]\r\nenglish=5\r\n[NewLanguage]\r\nenglish=New texts\r\n");
        // Removing the path makes the server answer 404.
        if (c.served)
            server.serve("/download/languages/english.lng", *c.served);
        else
            server.remove("/download/languages/english.lng");

        run(0);

        EXPECT_BOXES(boxes.boxes,
                     (std::vector<Box>{{Title, "New texts", MsgIcon::Information},
                                       {Title, "The new language file is not installed!" + c.reason, MsgIcon::Warning}}),
                     c.legend);
        EXPECT_EQ(readFile(standardLng), std::optional<std::string>(original)) << c.legend;
        EXPECT_FALSE(fs::exists(program + "/Language/Standard.tmp")) << c.legend;
        EXPECT_EQ(reloads, 0) << c.legend << ": the loaded texts stay";
        EXPECT_EQ(texts.text(8), "Speed") << c.legend;
    }
}

// At first start the check deletes a leftover temp.tmp. It then asks for a marker named after the
// system language under langfree; if that gives 404 it asks for other.tst. The noUpdates box is
// still shown.
TEST_F(UpdateCheckTest, FirstStartRequestsTheMarkerAndDeletesIt) {
    const struct {
        const char* legend;
        bool ownMarker;
        std::vector<std::string> laterRequests;
    } cases[] = {
        {"the language's own marker", true, {"/download/languages/langfree/french.tst"}},
        {"other.tst when there is none for the language", false,
         {"/download/languages/langfree/french.tst", "/download/languages/langfree/other.tst"}},
    };
    for (const auto& c : cases) {
        server.requests.clear();
        boxes.boxes.clear();
        systemLanguage = "french";
        writeFile(program + "/temp.tmp", "left from an earlier run");
        server.serve("/update.ini", "[Languages]\r\nenglish=3\r\n");
        server.serve("/download/languages/langfree/other.tst", "x");
        if (c.ownMarker)
            server.serve("/download/languages/langfree/french.tst", "x");
        else
            server.remove("/download/languages/langfree/french.tst");

        run(1);

        EXPECT_EQ(laterRequests(), c.laterRequests) << c.legend;
        EXPECT_FALSE(fs::exists(program + "/temp.tmp")) << c.legend;
        EXPECT_EQ(boxes.boxes.size(), 1u) << c.legend << ": nothing new is shown at the first start too";
    }

    // A run in mode 0 after the cases must request only update.ini.
    server.requests.clear();
    run(0);
    EXPECT_EQ(server.requests, std::vector<std::string>{"/update.ini"}) << "no marker when the user asks";
}

// The name holds "../", a space and a raw byte. The request path must percent-encode them as %2F,
// %20 and %E5, so the whole name stays one segment under /download/languages/.
TEST_F(UpdateCheckTest, LanguageNamesCannotLeaveTheirFolderOnTheServer) {
    systemLanguage = "../../norwegian bokm\xE5l";
    boxes.answer = MsgAnswer::Yes;
    server.serve("/update.ini", "[Languages]\r\nenglish=3\r\n../../norwegian bokm\xE5l=1\r\n[NewLanguage]\r\nenglish=#1?\r\n");
    run(0);
    // ASSERT stops the test before requests[1] is read when fewer than two requests came in.
    ASSERT_EQ(server.requests.size(), 2u);
    EXPECT_EQ(server.requests[1], "/download/languages/..%2F..%2Fnorwegian%20bokm%E5l.lng");
}

}  // namespace
