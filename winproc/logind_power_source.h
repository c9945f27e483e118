#pragma once
// The power events on Linux: systemd-logind's `PrepareForSleep(bool)` signal on the system
// bus. While the acquisition needs it, a "delay" inhibitor lock holds the machine's sleep back
// until the port is closed; logind waits for the lock (a file descriptor) to be closed.
#include <QDBusConnection>
#include <QObject>
#include <QTimer>
#include <cstdint>

#include "winproc/power_source.h"

namespace skyvane {

class LogindPowerSource final : public QObject, public PowerSource {
    Q_OBJECT

public:
    // The system bus by default (its address can be moved with DBUS_SYSTEM_BUS_ADDRESS); tests
    // hand in a private bus.
    explicit LogindPowerSource(QDBusConnection bus = QDBusConnection::systemBus(), QObject* parent = nullptr);
    ~LogindPowerSource() override;

    bool hook(Handler onPowerEvent, HoldSleepWhile holdSleepWhile) override;
    void unhook() override;

    // Takes or releases the sleep delay as holdSleepWhile now says. Runs every second while
    // hooked, since the acquisition starts and stops without telling; calling it at once
    // closes that gap.
    void refreshSleepDelay();

    enum class SleepDelay { None, Requested, Held, Unavailable };
    SleepDelay sleepDelay() const;

private slots:
    void onPrepareForSleep(bool start);

private:
    void requestLock();
    void releaseLock();

    QDBusConnection bus_;
    QTimer poll_;
    Handler onPowerEvent_;
    HoldSleepWhile holdSleepWhile_;
    bool hooked_ = false;
    bool handling_ = false;     // a power event is being handled (and serves events)
    bool sleeping_ = false;     // between "about to sleep" and "woke up"
    bool pending_ = false;      // an Inhibit call is on its way
    bool unavailable_ = false;  // logind refused; asked again only after the next wake-up
    std::uint64_t generation_ = 0;
    int lockFd_ = -1;
};

}  // namespace skyvane
