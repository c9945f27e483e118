#pragma once
// The download seam over HTTP(S): a fresh fetch that bypasses every cache, bounded in time and
// size, and counted as success only for a 2xx answer. It waits in a local event loop, so
// window events, timer ticks and commands are served meanwhile.
#include <QNetworkAccessManager>
#include <QtGlobal>
#include <memory>

#include "seams/download.h"

namespace skyvane {

struct DownloadLimits {
    int connectMs = 10000;          // until the request is on its way to the server
    int totalMs = 30000;            // the whole fetch, answer included
    qint64 maxBytes = 16 << 20;     // the files fetched are a few kilobytes
};

class QtDownload final : public Download {
public:
    explicit QtDownload(DownloadLimits limits = {});
    ~QtDownload() override;

    // Only http and https addresses; the answer is written next to target and moved over it
    // once it is complete.
    bool fetch(const std::string& url, const std::string& target) override;

private:
    DownloadLimits limits_;
    std::unique_ptr<QNetworkAccessManager> manager_;
};

}  // namespace skyvane
