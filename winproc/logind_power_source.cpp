/*
 * Watches logind's PrepareForSleep signal and, while the caller wants it, holds a delay inhibitor
 * lock so that sleep waits until the port is closed. hook connects the signal and starts a
 * one-second poll; on each tick refreshSleepDelay asks holdSleepWhile whether a lock is wanted,
 * and requests or releases one. The lock is requested asynchronously, and each request carries the
 * generation, so an answer that arrives after unhook is dropped. onPrepareForSleep passes suspend
 * and resume to the handler as PBT_APMQUERYSUSPEND and PBT_APMRESUMESUSPEND, then releases the
 * lock so that sleep can go on.
 */
#include "winproc/logind_power_source.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusUnixFileDescriptor>
#include <cstdio>

#include "winproc/main_window_proc.h"

namespace skyvane {

namespace {

const QString kService = QStringLiteral("org.freedesktop.login1");
const QString kPath = QStringLiteral("/org/freedesktop/login1");
const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");
const QString kSignal = QStringLiteral("PrepareForSleep");
// The wish for a lock is checked again once a second, so a port opened or closed between events is
// noticed within about that time.
constexpr int kPollMs = 1000;

void warn(const QString& text) { std::fprintf(stderr, "skyvane: %s\n", qPrintable(text)); }

}  // namespace

LogindPowerSource::LogindPowerSource(QDBusConnection bus, QObject* parent)
    : QObject(parent), bus_(std::move(bus)) {
    poll_.setInterval(kPollMs);
    QObject::connect(&poll_, &QTimer::timeout, this, &LogindPowerSource::refreshSleepDelay);
}

LogindPowerSource::~LogindPowerSource() { unhook(); }

bool LogindPowerSource::hook(Handler onPowerEvent, HoldSleepWhile holdSleepWhile) {
    // A second hook first undoes the earlier one, so handlers and locks never pile up.
    unhook();
    if (!bus_.isConnected()) {
        warn(QStringLiteral("no system bus (%1); suspend and resume are not watched")
                 .arg(bus_.lastError().message()));
        return false;
    }
    // The connection is made by slot name, so the slot must keep the signature
    // onPrepareForSleep(bool).
    if (!bus_.connect(kService, kPath, kManager, kSignal, this, SLOT(onPrepareForSleep(bool)))) {
        warn(QStringLiteral("cannot watch logind (%1); suspend and resume are not watched")
                 .arg(bus_.lastError().message()));
        return false;
    }
    onPowerEvent_ = std::move(onPowerEvent);
    holdSleepWhile_ = std::move(holdSleepWhile);
    hooked_ = true;
    sleeping_ = false;
    unavailable_ = false;
    poll_.start();
    // Checked at once rather than at the first tick, so a port already open gets its lock
    // requested right away.
    refreshSleepDelay();
    return true;
}

void LogindPowerSource::unhook() {
    if (!hooked_) return;
    bus_.disconnect(kService, kPath, kManager, kSignal, this, SLOT(onPrepareForSleep(bool)));
    poll_.stop();
    hooked_ = false;
    pending_ = false;
    // The new generation makes an Inhibit answer still on its way discard itself instead of
    // storing a lock.
    ++generation_;
    releaseLock();
    onPowerEvent_ = {};
    holdSleepWhile_ = {};
}

void LogindPowerSource::refreshSleepDelay() {
    // While an event is handled the lock stays as it is: it must outlive the port.
    if (handling_) return;
    // No lock while asleep or unhooked, without a callback, or when the callback says no.
    const bool wanted = hooked_ && !sleeping_ && holdSleepWhile_ && holdSleepWhile_();
    if (!wanted) {
        releaseLock();
        return;
    }
    // One request at a time; after a refusal nothing more is requested until a resume or a new
    // hook clears unavailable_.
    if (lockFd_ < 0 && !pending_ && !unavailable_) requestLock();
}

LogindPowerSource::SleepDelay LogindPowerSource::sleepDelay() const {
    if (lockFd_ >= 0) return SleepDelay::Held;
    if (pending_) return SleepDelay::Requested;
    if (unavailable_) return SleepDelay::Unavailable;
    return SleepDelay::None;
}

void LogindPowerSource::requestLock() {
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kManager, QStringLiteral("Inhibit"));
    // Under the "delay" mode logind puts off sleep only until the lock's descriptor is closed, or
    // until its own time limit runs out.
    call << QStringLiteral("sleep") << QStringLiteral("Skyvane")
         << QStringLiteral("close the GPS port before sleeping") << QStringLiteral("delay");
    pending_ = true;
    const std::uint64_t generation = generation_;
    // Asynchronous: the user-interface thread never waits for the bus.
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, this,
                     [this, generation](QDBusPendingCallWatcher* finished) {
                         finished->deleteLater();
                         if (generation != generation_) return;  // unhooked meanwhile
                         pending_ = false;
                         const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *finished;
                         if (reply.isError() || !reply.value().isValid()) {
                             unavailable_ = true;
                             warn(QStringLiteral("logind gives no sleep delay (%1); the port may be "
                                                 "open when the machine sleeps")
                                      .arg(reply.error().message()));
                             return;
                         }
                         // The reply's descriptor is duplicated so the lock outlives the reply; it
                         // holds until releaseLock closes this copy.
                         lockFd_ = ::fcntl(reply.value().fileDescriptor(), F_DUPFD_CLOEXEC, 0);
                         // The acquisition may have stopped while the answer was on its way.
                         refreshSleepDelay();
                     });
}

void LogindPowerSource::releaseLock() {
    if (lockFd_ < 0) return;
    ::close(lockFd_);
    lockFd_ = -1;
}

void LogindPowerSource::onPrepareForSleep(bool start) {
    if (!hooked_) return;
    // A copy: the handler serves events, and an unhook among them must not destroy it mid-call.
    const Handler handler = onPowerEvent_;
    // While the handler runs, handling_ makes refreshSleepDelay leave the lock as it is.
    handling_ = true;
    if (handler) handler(start ? PBT_APMQUERYSUSPEND : PBT_APMRESUMESUSPEND);
    handling_ = false;
    // sleeping_ changes only after the handler, so the lock is given up only once the handler
    // could close the port.
    sleeping_ = start;
    if (start) {
        // Closing the lock lets logind go on to sleep.
        releaseLock();
    } else {
        // After a resume a new request is allowed even if logind refused an earlier one.
        unavailable_ = false;
    }
    refreshSleepDelay();
}

}  // namespace skyvane
