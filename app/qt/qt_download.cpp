/*
 * Fetches an http or https address into a QSaveFile, with caching disabled for the request. A
 * local event loop waits, bounded by a connect timer and a total timer, while the body streams
 * into the file under a byte cap. The file replaces target only for an unbroken 2xx answer;
 * otherwise it is discarded.
 */
#include "app/qt/qt_download.h"

#include <QEventLoop>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSaveFile>
#include <QTimer>
#include <QUrl>

namespace skyvane {

QtDownload::QtDownload(DownloadLimits limits) : limits_(limits) {}

QtDownload::~QtDownload() = default;

bool QtDownload::fetch(const std::string& url, const std::string& target) {
    const QUrl address(QString::fromStdString(url), QUrl::StrictMode);
    const QString scheme = address.scheme().toLower();
    // Schemes are compared lower-cased, so "HTTPS" passes.
    if (!address.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) return false;

    QSaveFile file(QString::fromStdString(target));
    if (!file.open(QIODevice::WriteOnly)) return false;

    // The manager is created on the first fetch and reused after that.
    if (!manager_) manager_ = std::make_unique<QNetworkAccessManager>();
    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setRawHeader("Cache-Control", "no-cache");
    request.setRawHeader("Pragma", "no-cache");

    QPointer<QNetworkReply> reply = manager_->get(request);
    bool failed = false;
    qint64 written = 0;
    // written counts every byte received, including a refused chunk. With maxBytes 16 MiB, the
    // chunk that takes the total past 16 MiB is refused and not written.
    const auto keep = [&](const QByteArray& chunk) {
        written += chunk.size();
        return written <= limits_.maxBytes && file.write(chunk) == chunk.size();
    };
    QEventLoop loop;
    QTimer connectTimer;
    QTimer totalTimer;
    connectTimer.setSingleShot(true);
    totalTimer.setSingleShot(true);
    // failed is set before the abort, so the check after the loop rejects a partly written body.
    const auto giveUp = [&] {
        failed = true;
        if (reply) reply->abort();
    };
    QObject::connect(&connectTimer, &QTimer::timeout, &loop, giveUp);
    QObject::connect(&totalTimer, &QTimer::timeout, &loop, giveUp);
    // Connected once the request is out; an answer that begins tells the same.
    QObject::connect(reply, &QNetworkReply::requestSent, &connectTimer, &QTimer::stop);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &connectTimer, &QTimer::stop);
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        // Chunks that arrive after giving up are ignored.
        if (failed || !reply) return;
        if (!keep(reply->readAll())) giveUp();
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);

    connectTimer.start(limits_.connectMs);
    totalTimer.start(limits_.totalMs);
    // A reply that has already finished would leave the loop waiting, so exec is skipped.
    if (!reply->isFinished()) loop.exec();

    // The loop also ends when the application quits: a fetch still under way is given up.
    if (reply && !reply->isFinished()) giveUp();
    bool ok = false;
    if (reply) {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (!failed && reply->error() == QNetworkReply::NoError && status >= 200 && status <= 299) {
            // Bytes still unread at the end are counted against the same cap.
            ok = keep(reply->readAll());
        }
        // Deleted later rather than at once, once control is back in the event loop.
        reply->deleteLater();
    }
    if (!ok) {
        // Target is left untouched; only the temporary file is dropped.
        file.cancelWriting();
        return false;
    }
    // commit moves the file over target, and a failed move fails the fetch.
    return file.commit();
}

}  // namespace skyvane
