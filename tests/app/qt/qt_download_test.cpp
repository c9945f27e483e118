// The HTTP download against a loopback server: only a complete 2xx answer lands in the file.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/qt/platform/qt_download.h"
#include "support/http_test_server.h"
#include "support/online_fixture.h"

using namespace skyvane;
using skyvane::test::HttpTestServer;
using skyvane::test::readFile;

namespace {

namespace fs = std::filesystem;

class QtDownloadTest : public ::testing::Test {
protected:
    // Each test gets its own temporary folder; the target file lies inside it.
    test::TempFolder folder;
    std::string target = (folder.path() / "Update.ini").string();
    HttpTestServer server;
};

TEST_F(QtDownloadTest, WhatLandsInTheFile) {
    const std::string big(100, 'x');
    server.serve("/ok.ini", "[Version]\r\nVersion=1.01\r\n");
    server.serve("/empty.ini", "", 204);
    server.serve("/error.ini", "[Version]\r\nVersion=9\r\n", 500);
    server.serve("/big.ini", big);
    const struct {
        const char* legend;
        std::string url;
        bool ok;
        std::optional<std::string> content;
    } cases[] = {
        {"200 answer", server.base() + "/ok.ini", true, "[Version]\r\nVersion=1.01\r\n"},
        {"204 without content", server.base() + "/empty.ini", true, ""},
        {"404 error page", server.base() + "/missing.ini", false, std::nullopt},
        {"500 with a body", server.base() + "/error.ini", false, std::nullopt},
        {"answer over the size limit", server.base() + "/big.ini", false, std::nullopt},
        {"connection refused", HttpTestServer::refusedBase() + "/ok.ini", false, std::nullopt},
        {"not an http address", "ftp://127.0.0.1/ok.ini", false, std::nullopt},
        {"a local file is no address to fetch", "file:///etc/hostname", false, std::nullopt},
        {"no address at all", "", false, std::nullopt},
    };
    QtDownload download({5000, 5000, 50});
    for (const auto& c : cases) {
        // The target is removed before each case, so a failed fetch must leave no file at all,
        // which readFile reports as nullopt.
        fs::remove(target);
        EXPECT_EQ(download.fetch(c.url, target), c.ok) << c.legend;
        EXPECT_EQ(readFile(target), c.content) << c.legend;
    }
}

TEST_F(QtDownloadTest, FailureLeavesTheTargetAsItWas) {
    // The existing content must survive a failed fetch, and the folder must hold only the target,
    // with no temporary file left behind.
    test::writeFile(target, "old");
    QtDownload download({5000, 5000});
    EXPECT_FALSE(download.fetch(server.base() + "/missing.ini", target));
    EXPECT_EQ(readFile(target), std::optional<std::string>("old"));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1)
        << "no half-written file beside it";
}

TEST_F(QtDownloadTest, ServerThatNeverAnswersIsGivenUp) {
    // The silent server accepts the connection but never answers; exactly one request is recorded
    // and no file appears.
    server.behaviour = HttpTestServer::Behaviour::Silent;
    QtDownload download({5000, 300});
    EXPECT_FALSE(download.fetch(server.base() + "/update.ini", target));
    EXPECT_EQ(server.requests.size(), 1u) << "the connection was made";
    EXPECT_FALSE(fs::exists(target));
}

TEST_F(QtDownloadTest, GarbageInsteadOfHttpFails) {
    // An answer that is not HTTP must fail and leave no file.
    server.behaviour = HttpTestServer::Behaviour::Garbage;
    QtDownload download({5000, 5000});
    EXPECT_FALSE(download.fetch(server.base() + "/update.ini", target));
    EXPECT_FALSE(fs::exists(target));
}

TEST_F(QtDownloadTest, EveryFetchAsksTheServerAfresh) {
    QtDownload download({5000, 5000});
    // The second fetch must reach the server and overwrite the first content; the last request's
    // head must ask for no-cache.
    server.serve("/update.ini", "first");
    ASSERT_TRUE(download.fetch(server.base() + "/update.ini", target));
    server.serve("/update.ini", "second");
    ASSERT_TRUE(download.fetch(server.base() + "/update.ini", target));
    EXPECT_EQ(readFile(target), std::optional<std::string>("second"));
    EXPECT_EQ(server.requests.size(), 2u);
    EXPECT_NE(server.lastHead.find("Cache-Control: no-cache"), std::string::npos) << server.lastHead;
}

}  // namespace
