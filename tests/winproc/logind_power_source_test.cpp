// The logind power source on a private bus: a dbus-daemon of the test's own, on which the test
// plays systemd-logind (the Inhibit method hands out a pipe; the lock is held while the pipe's
// write end is open somewhere) and sends PrepareForSleep.
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <vector>

#include "app/core/acquisition.h"
#include "support/conductor_fixture.h"
#include "winproc/logind_power_source.h"
#include "winproc/main_window_proc.h"

using namespace skyvane;

namespace {

// Creates a single QCoreApplication for the whole test binary, which QProcess and QDBusConnection
// need before use. argc and argv are static because QCoreApplication keeps references to them for
// its lifetime.
class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "winproc_dbus_test";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QCoreApplication>(argc, argv);
    }
    void TearDown() override { app_.reset(); }

private:
    std::unique_ptr<QCoreApplication> app_;
};

// Registered at namespace scope, so gtest takes ownership and runs SetUp before the first test.
[[maybe_unused]] const auto* environment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

// Serves events until the condition holds; the bus is another process, so this waits for its
// messages to arrive, not for time to pass.
bool waitFor(const std::function<bool()>& condition) {
    // Gives up after 10 seconds so that a lost reply fails the test rather than hanging it.
    QDeadlineTimer deadline(10000);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        // Delivers pending D-Bus replies and signals, waiting at most 20 ms. The DeferredDelete
        // pass runs deleteLater requests, which processEvents alone does not flush here.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

// A bus daemon of our own that allows everything.
class PrivateBus {
public:
    // Writes a config into a temporary directory that has the daemon listen on a Unix socket in
    // that directory. The daemon is then launched with --nofork, so QProcess owns it, and with
    // --print-address, so its first output line is the address clients connect to. Returns false
    // when dbus-daemon is not on PATH, the directory or file cannot be made, or no address line
    // arrives within 10 s.
    bool start() {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty() || !dir_.isValid()) return false;
        const QString config = dir_.filePath(QStringLiteral("bus.conf"));
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly)) return false;
        file.write(QStringLiteral(
                       "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                       " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                       "<busconfig>\n"
                       "  <type>session</type>\n"
                       "  <listen>unix:path=%1</listen>\n"
                       "  <auth>EXTERNAL</auth>\n"
                       "  <policy context=\"default\">\n"
                       "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                       "    <allow eavesdrop=\"true\"/>\n"
                       "    <allow own=\"*\"/>\n"
                       "  </policy>\n"
                       "</busconfig>\n")
                       .arg(dir_.filePath(QStringLiteral("bus")))
                       .toUtf8());
        file.close();
        process_.start(daemon, {QStringLiteral("--config-file=") + config, QStringLiteral("--print-address"),
                                QStringLiteral("--nofork")});
        if (!process_.waitForStarted(10000)) return false;
        // Reads until a whole line is buffered, since the address may arrive in several pieces.
        while (!process_.canReadLine())
            if (!process_.waitForReadyRead(10000)) return false;
        address_ = QString::fromUtf8(process_.readLine()).trimmed();
        return !address_.isEmpty();
    }
    // Also runs after a failed start, where the NotRunning check returns early. A daemon that
    // ignores terminate for 5 s is killed, and the second wait reaps it.
    ~PrivateBus() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.terminate();
        if (!process_.waitForFinished(5000)) process_.kill();
        process_.waitForFinished(5000);
    }
    QString address() const { return address_; }

private:
    // The directory holding the config and the socket is removed only when the object is
    // destroyed, after the destructor body has stopped the daemon.
    QTemporaryDir dir_;
    QProcess process_;
    QString address_;
};

// Plays org.freedesktop.login1 on the private bus.
class FakeLogind : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")

public:
    // One entry per Inhibit call, in call order, holding the four arguments as received.
    struct Call {
        QString what, who, why, mode;
    };
    std::vector<Call> calls;

    // Only the read ends are owned here. The write ends live wherever the returned descriptors
    // went.
    ~FakeLogind() override {
        for (const int fd : readEnds_) ::close(fd);
    }

    // The lock handed out by the n-th call is still held by someone.
    bool held(std::size_t n) const {
        if (n >= readEnds_.size()) return false;
        pollfd p{readEnds_[n], POLLIN, 0};
        return ::poll(&p, 1, 0) == 0;
    }

public slots:
    // Exported through ExportAllSlots as the D-Bus method. Each call makes a fresh pipe, keeps its
    // read end and returns the write end. If pipe2 fails, an invalid descriptor is returned.
    QDBusUnixFileDescriptor Inhibit(const QString& what, const QString& who, const QString& why, const QString& mode) {
        calls.push_back({what, who, why, mode});
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return {};
        readEnds_.push_back(fds[0]);
        // Because lock holds its own duplicate, the original write end is closed next. Only the
        // copy sent over the bus then keeps the pipe open; otherwise held() would stay true
        // forever.
        QDBusUnixFileDescriptor lock(fds[1]);  // takes a copy
        ::close(fds[1]);
        return lock;
    }

private:
    std::vector<int> readEnds_;
};

// The conductor as the program wires it: HookMainWindow connects the logind source.
class PoweredAcquisition final : public Acquisition, public ProgramShell {
public:
    // setShell(this) makes the Acquisition call this object's HookMainWindow and UnhookMainWindow.
    PoweredAcquisition(Seams seams, QDBusConnection bus) : Acquisition(seams), power(std::move(bus)) {
        setShell(this);
    }

    // The first callback receives each power code. It records the code, passes it to powerEvent
    // and then runs the optional afterPowerEvent. The second callback tells the source whether a
    // sleep needs handling, judged from the receiver state and the comm port. hooked keeps hook's
    // result.
    void HookMainWindow() override {
        hooked = power.hook(
            [this](std::uintptr_t code) {
                powerEvents.push_back(code);
                powerEvent(static_cast<int>(code));
                // Runs after powerEvent has returned but while the signal is still being handled,
                // so a test can see whether the lock was still held at that moment.
                if (afterPowerEvent) afterPowerEvent();
            },
            [this] { return SuspendNeedsHandling(rs, comm1()); });
    }
    void UnhookMainWindow() override { power.unhook(); }

    LogindPowerSource power;
    bool hooked = false;
    std::vector<std::uintptr_t> powerEvents;
    std::function<void()> afterPowerEvent;
};

// Counts the signals on the given connection, beside the power source.
class SignalCounter : public QObject {
    Q_OBJECT

public:
    // Counts PrepareForSleep signals delivered to the connection this object is attached to.
    int seen = 0;
public slots:
    void onPrepareForSleep(bool) { ++seen; }
};

const QString kPath = QStringLiteral("/org/freedesktop/login1");
const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");

// The conductor needs the client's connection to the bus, so it is built once the bus runs.
class LogindPowerSourceTest : public ::testing::Test, protected test::ConductorDoubles<> {
protected:
    // Two separately named connections: service plays logind and client is handed to the power
    // source. The acquisition is built last because it needs the client connection. Port 1 is
    // added and selected, and the timer interval of 100 is the value tests compare against to see
    // that nothing changed.
    void SetUp() override {
        if (!bus_.start()) GTEST_SKIP() << "no dbus-daemon to run a private bus";
        service_ = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(bus_.address(), QStringLiteral("service")));
        client_ = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(bus_.address(), QStringLiteral("client")));
        ASSERT_TRUE(service_->isConnected());
        ASSERT_TRUE(client_->isConnected());

        port.addPort(1);
        port.setCommPort(1);
        window.setTimerInterval(100);
        acq = std::make_unique<PoweredAcquisition>(seams(), *client_);
    }

    // acq is reset first so the power source unhooks from the client connection before the named
    // connections are dropped.
    void TearDown() override {
        acq.reset();
        if (service_) QDBusConnection::disconnectFromBus(QStringLiteral("service"));
        if (client_) QDBusConnection::disconnectFromBus(QStringLiteral("client"));
    }

    // Exports FakeLogind's slots at the login1 path and claims the well-known name. Tests that
    // skip this see a bus without logind.
    void playLogind() {
        ASSERT_TRUE(service_->registerObject(kPath, &logind, QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(service_->registerService(QStringLiteral("org.freedesktop.login1")));
    }

    // Puts the conductor in the state that calls for the lock: acquisition running, port open and
    // timer on.
    void running() {
        acq->rs.AcquisitionRunning = true;
        port.open();
        window.setTimerEnabled(true);
    }

    // Sent from the service connection, so the sender is the owner of org.freedesktop.login1.
    void prepareForSleep(bool start) {
        QDBusMessage signal = QDBusMessage::createSignal(kPath, kManager, QStringLiteral("PrepareForSleep"));
        signal << start;
        ASSERT_TRUE(service_->send(signal));
    }

    using Delay = LogindPowerSource::SleepDelay;

    // Declared first, so it is destroyed last: the daemon outlives acq, logind and both
    // connections.
    PrivateBus bus_;
    std::unique_ptr<QDBusConnection> service_, client_;
    FakeLogind logind;

    std::unique_ptr<PoweredAcquisition> acq;
};

TEST_F(LogindPowerSourceTest, SleepWhileRunningClosesThePortThenLetsTheMachineSleep) {
    playLogind();
    running();
    acq->HookMainWindow();
    ASSERT_TRUE(acq->hooked);
    // Inhibit is answered over the bus, so the test waits for the reply rather than checking right
    // away.
    ASSERT_TRUE(waitFor([&] { return acq->power.sleepDelay() == Delay::Held; }));
    ASSERT_EQ(logind.calls.size(), 1u);
    EXPECT_EQ(logind.calls[0].what, "sleep");
    EXPECT_EQ(logind.calls[0].who, "Skyvane");
    EXPECT_EQ(logind.calls[0].why, "close the GPS port before sleeping");
    EXPECT_EQ(logind.calls[0].mode, "delay");
    EXPECT_TRUE(logind.held(0));

    bool heldWhileHandling = false;
    // If the lock is still held after powerEvent has returned, the machine's sleep was delayed
    // until the port had been closed.
    acq->afterPowerEvent = [&] { heldWhileHandling = logind.held(0); };
    prepareForSleep(true);
    ASSERT_TRUE(waitFor([&] { return !logind.held(0); })) << "the lock is released";
    EXPECT_EQ(acq->powerEvents, std::vector<std::uintptr_t>{PBT_APMQUERYSUSPEND});
    EXPECT_FALSE(window.timerEnabled());
    EXPECT_FALSE(port.portOpen());
    // Suspend handling leaves the timer interval at 5000 and stops the timer, but does not clear
    // AcquisitionRunning.
    EXPECT_EQ(window.timerInterval(), 5000);
    EXPECT_TRUE(acq->rs.AcquisitionRunning);
    EXPECT_TRUE(heldWhileHandling) << "sleep waits until the port is closed";
    acq->afterPowerEvent = nullptr;

    // On waking, the timer comes back on, and a second Inhibit call hands out a new lock in pipe
    // 1.
    prepareForSleep(false);
    ASSERT_TRUE(waitFor([&] { return window.timerEnabled(); }));
    EXPECT_EQ(acq->powerEvents.back(), PBT_APMRESUMESUSPEND);
    ASSERT_TRUE(waitFor([&] { return acq->power.sleepDelay() == Delay::Held; })) << "held again after waking";
    ASSERT_EQ(logind.calls.size(), 2u);
    EXPECT_TRUE(logind.held(1));
}

// With nothing running and no port open, a suspend needs no handling. The events are still
// delivered, but the timer keeps its interval of 100 and no lock is ever requested.
TEST_F(LogindPowerSourceTest, NothingRunningNothingOpenIsLeftAlone) {
    playLogind();
    acq->HookMainWindow();
    ASSERT_TRUE(acq->hooked);

    prepareForSleep(true);
    ASSERT_TRUE(waitFor([&] { return acq->powerEvents.size() == 1; }));
    EXPECT_FALSE(window.timerEnabled());
    EXPECT_EQ(window.timerInterval(), 100);
    prepareForSleep(false);
    ASSERT_TRUE(waitFor([&] { return acq->powerEvents.size() == 2; }));
    EXPECT_FALSE(window.timerEnabled());
    EXPECT_TRUE(logind.calls.empty()) << "no reason to hold the machine's sleep back";
    EXPECT_EQ(acq->power.sleepDelay(), Delay::None);
}

// refreshSleepDelay re-evaluates after each state change. The lock is taken while acquisition
// runs, kept while the port is still open after a stop, and released only once both are off.
TEST_F(LogindPowerSourceTest, TheLockFollowsTheAcquisition) {
    playLogind();
    acq->HookMainWindow();
    acq->power.refreshSleepDelay();
    EXPECT_EQ(acq->power.sleepDelay(), Delay::None);

    running();
    acq->power.refreshSleepDelay();
    ASSERT_TRUE(waitFor([&] { return acq->power.sleepDelay() == Delay::Held; }));

    acq->rs.AcquisitionRunning = false;
    acq->power.refreshSleepDelay();
    EXPECT_EQ(acq->power.sleepDelay(), Delay::Held) << "the port is still open";
    port.close();
    acq->power.refreshSleepDelay();
    EXPECT_EQ(acq->power.sleepDelay(), Delay::None);
    EXPECT_TRUE(waitFor([&] { return !logind.held(0); }));
}

// Form_Unload leads to UnhookMainWindow. Afterwards the signal still reaches the client, as
// counter proves, but the source reports no event and changes nothing.
TEST_F(LogindPowerSourceTest, UnhookReleasesTheLockAndStopsListening) {
    playLogind();
    running();
    acq->HookMainWindow();
    ASSERT_TRUE(waitFor([&] { return acq->power.sleepDelay() == Delay::Held; }));

    acq->Form_Unload();
    EXPECT_TRUE(waitFor([&] { return !logind.held(0); }));

    SignalCounter counter;
    ASSERT_TRUE(client_->connect(QStringLiteral("org.freedesktop.login1"), kPath, kManager,
                                 QStringLiteral("PrepareForSleep"), &counter, SLOT(onPrepareForSleep(bool))));
    prepareForSleep(true);
    ASSERT_TRUE(waitFor([&] { return counter.seen == 1; }));
    EXPECT_TRUE(acq->powerEvents.empty());
    EXPECT_TRUE(window.timerEnabled());
    EXPECT_TRUE(port.portOpen());
}

// Without playLogind nobody answers Inhibit, so the delay becomes Unavailable while hooking still
// succeeds.
TEST_F(LogindPowerSourceTest, ABusWithoutLogindRunsOnWithoutTheLock) {
    running();
    acq->HookMainWindow();
    ASSERT_TRUE(acq->hooked) << "the signal is watched all the same";
    EXPECT_TRUE(waitFor([&] { return acq->power.sleepDelay() == Delay::Unavailable; }));
    EXPECT_TRUE(acq->powerEvents.empty());
    EXPECT_TRUE(window.timerEnabled());
}

// The default-constructed source connects to the system bus, which the environment variable points
// at the private bus. The variable stays set for the rest of the process.
TEST_F(LogindPowerSourceTest, TheSystemBusAddressComesFromTheEnvironment) {
    playLogind();
    running();
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", bus_.address().toUtf8());
    LogindPowerSource system;
    ASSERT_TRUE(system.hook([](std::uintptr_t) {}, [] { return true; }));
    EXPECT_TRUE(waitFor([&] { return system.sleepDelay() == Delay::Held; }));
    system.unhook();
}

// Connecting to a socket that does not exist fails. hook then returns false, refresh and unhook
// produce no events, and sleepDelay stays None.
TEST(LogindPowerSourceWithoutBus, HookFailsAndNothingElseHappens) {
    const QDBusConnection none =
        QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/skyvane-bus"), QStringLiteral("none"));
    LogindPowerSource source(none);
    int events = 0;
    EXPECT_FALSE(source.hook([&](std::uintptr_t) { ++events; }, [] { return true; }));
    source.refreshSleepDelay();
    EXPECT_EQ(source.sleepDelay(), LogindPowerSource::SleepDelay::None);
    source.unhook();
    EXPECT_EQ(events, 0);
    QDBusConnection::disconnectFromBus(QStringLiteral("none"));
}

}  // namespace

#include "logind_power_source_test.moc"
