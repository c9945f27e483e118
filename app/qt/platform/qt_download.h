#pragma once
// The download seam over HTTP(S): a fresh fetch that bypasses every cache, bounded in time and
// size, and counted as success only for a 2xx answer. It waits in a local event loop, so
// window events, timer ticks and commands are served meanwhile.
#include <QNetworkAccessManager>
#include <QtGlobal>
#include <functional>
#include <memory>

#include "seams/download.h"

class QUrl;

namespace skyvane {

struct DownloadLimits {
    int connectMs = 10000;          // until the request is on its way to the server
    int totalMs = 30000;            // the whole fetch, answer included
    qint64 maxBytes = 16 << 20;     // the files fetched are a few kilobytes
};

class QtDownload final : public Download {
public:
    // networkReachable tells whether any network is reachable at all (by default: a network
    // interface other than loopback is up and has an address); only then is a failure blamed
    // on the server rather than on the connection.
    explicit QtDownload(DownloadLimits limits = {}, std::function<bool()> networkReachable = {});
    ~QtDownload() override;

    // Only http and https addresses; the answer is written next to target and moved over it
    // once it is complete.
    bool fetch(const std::string& url, const std::string& target) override;
    FetchFailure lastFailure() const override { return failure_; }

private:
    bool reportFailure(FetchFailure::Kind kind, const QUrl& address, int status = 0);

    DownloadLimits limits_;
    std::function<bool()> networkReachable_;
    FetchFailure failure_;
    std::unique_ptr<QNetworkAccessManager> manager_;
};

}  // namespace skyvane
