#include "app/qt/platform/qt_download.h"

#include <QEventLoop>
#include <QNetworkInterface>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSaveFile>
#include <QTimer>
#include <QUrl>

namespace skyvane {

namespace {

bool anyNetworkUp() {
    for (const QNetworkInterface& face : QNetworkInterface::allInterfaces()) {
        const auto flags = face.flags();
        if (flags.testFlag(QNetworkInterface::IsLoopBack) || !flags.testFlag(QNetworkInterface::IsUp) ||
            !flags.testFlag(QNetworkInterface::IsRunning))
            continue;
        if (!face.addressEntries().isEmpty()) return true;
    }
    return false;
}

}  // namespace

QtDownload::QtDownload(DownloadLimits limits, std::function<bool()> networkReachable)
    : limits_(limits), networkReachable_(networkReachable ? std::move(networkReachable) : anyNetworkUp) {}

QtDownload::~QtDownload() = default;

bool QtDownload::reportFailure(FetchFailure::Kind kind, const QUrl& address, int status) {
    using Kind = FetchFailure::Kind;
    // A server that cannot be found or reached on a machine without any network says nothing
    // about the server.
    if ((kind == Kind::UnknownHost || kind == Kind::NoAnswer) && !networkReachable_()) kind = Kind::NoNetwork;
    // An address without a host is named whole, so the message still shows what to correct.
    const QString host = address.host().isEmpty() ? address.toString() : address.host();
    failure_ = {kind, host.toStdString(), status};
    return false;
}

bool QtDownload::fetch(const std::string& url, const std::string& target) {
    using Kind = FetchFailure::Kind;
    failure_ = {};
    const QUrl address(QString::fromStdString(url), QUrl::StrictMode);
    const QString scheme = address.scheme().toLower();
    // An address that cannot be fetched from is a setting to change, like an unknown name.
    if (!address.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return reportFailure(Kind::UnknownHost, address);

    QSaveFile file(QString::fromStdString(target));
    if (!file.open(QIODevice::WriteOnly)) return false;

    if (!manager_) manager_ = std::make_unique<QNetworkAccessManager>();
    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setRawHeader("Cache-Control", "no-cache");
    request.setRawHeader("Pragma", "no-cache");

    QPointer<QNetworkReply> reply = manager_->get(request);
    bool failed = false;
    qint64 written = 0;
    const auto keep = [&](const QByteArray& chunk) {
        written += chunk.size();
        return written <= limits_.maxBytes && file.write(chunk) == chunk.size();
    };
    QEventLoop loop;
    QTimer connectTimer;
    QTimer totalTimer;
    connectTimer.setSingleShot(true);
    totalTimer.setSingleShot(true);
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
        if (failed || !reply) return;
        if (!keep(reply->readAll())) giveUp();
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);

    connectTimer.start(limits_.connectMs);
    totalTimer.start(limits_.totalMs);
    if (!reply->isFinished()) loop.exec();

    // The loop also ends when the application quits: a fetch still under way is given up.
    if (reply && !reply->isFinished()) giveUp();
    bool ok = false;
    Kind why = Kind::NoAnswer;
    int status = 0;
    if (reply) {
        status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (!failed && reply->error() == QNetworkReply::NoError && status >= 200 && status <= 299) {
            ok = keep(reply->readAll());
            why = Kind::Unusable;
        } else if (written > limits_.maxBytes) {
            why = Kind::Unusable;
        } else if (status != 0 && (status < 200 || status > 299)) {
            why = Kind::HttpError;
        } else if (reply->error() == QNetworkReply::HostNotFoundError) {
            why = Kind::UnknownHost;
        } else if (reply->error() == QNetworkReply::ProtocolFailure ||
                   reply->error() == QNetworkReply::UnknownContentError ||
                   reply->error() == QNetworkReply::RemoteHostClosedError) {
            // The server took the request but sent nothing that reads as HTTP (Qt drops such
            // bytes and reports the closed connection).
            why = Kind::Unusable;
        }
        reply->deleteLater();
    }
    if (!ok) {
        file.cancelWriting();
        return reportFailure(why, address, why == Kind::HttpError ? status : 0);
    }
    if (!file.commit()) return false;
    return true;
}

}  // namespace skyvane
