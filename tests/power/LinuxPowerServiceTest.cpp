// The real power service against a fake logind (python3-dbusmock's logind template) and a
// fake desktop session manager, both on a private dbus-daemon started by the test. The
// machine's own buses are never used.

#include "qt/power/LinuxPowerService.h"

#include "PrivateBus.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QUuid>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

const QString kFakeLogind = QStringLiteral("org.freedesktop.login1");
const QString kFakeLogindPath = QStringLiteral("/org/freedesktop/login1");
const QString kFakeLogindManager = QStringLiteral("org.freedesktop.login1.Manager");

class FakeLogindOnPrivateBus : public ::testing::Test {
protected:
    void SetUp() override {
        privateBus = std::make_unique<PrivateBus>();
        ASSERT_TRUE(privateBus->started()) << "dbus-daemon did not start";
        fakeLogind = std::make_unique<MockService>(*privateBus, QStringList{"--template", "logind"},
                                                   kFakeLogind, kFakeLogindPath);
        ASSERT_TRUE(fakeLogind->started()) << fakeLogind->errors().toStdString();
        connectionName = "power-test-" + QUuid::createUuid().toString(QUuid::Id128);
        bus = privateBus->connect(connectionName);
        ASSERT_TRUE(bus.isConnected());
    }
    void TearDown() override {
        fakeSessionManager.reset();
        fakeLogind.reset();
        QDBusConnection::disconnectFromBus(connectionName);
        privateBus.reset();
    }

    // The service sees the private bus as both its system and its session bus.
    std::unique_ptr<LinuxPowerService> service(int replyTimeoutMs = 10'000) {
        return std::make_unique<LinuxPowerService>(bus, bus, replyTimeoutMs);
    }

    void startFakeGnomeSessionManager(const QString& logoutCode) {
        fakeSessionManager = std::make_unique<MockService>(
            *privateBus,
            QStringList{"--session", "org.gnome.SessionManager", "/org/gnome/SessionManager",
                        "org.gnome.SessionManager"},
            "org.gnome.SessionManager", "/org/gnome/SessionManager");
        ASSERT_TRUE(fakeSessionManager->started()) << fakeSessionManager->errors().toStdString();
        ASSERT_TRUE(fakeSessionManager->addMethod("", "Logout", "u", logoutCode));
    }

    std::unique_ptr<PrivateBus> privateBus;
    std::unique_ptr<MockService> fakeLogind;
    std::unique_ptr<MockService> fakeSessionManager;
    QString connectionName;
    QDBusConnection bus{QStringLiteral("unconnected")};
};

struct RequestCase {
    const char* name;
    PowerMode mode;
    const char* method;
    QVariant argument;
};

class FakeLogindRequestTest : public FakeLogindOnPrivateBus,
                              public ::testing::WithParamInterface<RequestCase> {};

TEST_P(FakeLogindRequestTest, ArrivesAsTheRightCallAndIsAccepted) {
    EXPECT_EQ(service()->performPowerAction(GetParam().mode), PowerResult::Accepted);
    const QList<QVariantList> calls = fakeLogind->callsOf(GetParam().method);
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0], QVariantList{GetParam().argument});
    // Nothing else was asked for.
    for (const char* other : {"PowerOff", "Reboot", "TerminateSession"}) {
        if (QString::fromLatin1(other) != GetParam().method) {
            EXPECT_TRUE(fakeLogind->callsOf(other).isEmpty()) << other;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Power, FakeLogindRequestTest,
    ::testing::Values(
        // interactive = true: the system's policy may ask for a password; never forced.
        RequestCase{"shutdown_powers_off_interactively", PowerMode::ShutDown, "PowerOff", true},
        RequestCase{"restart_reboots_interactively", PowerMode::Restart, "Reboot", true},
        RequestCase{"log_off_without_session_manager_ends_the_callers_session", PowerMode::LogOff,
                    "TerminateSession", QStringLiteral("auto")}),
    [](const auto& info) { return std::string(info.param.name); });

// What logind answers with becomes the reason the program gives, the same for each of the
// three requests (log-off without a session manager asks logind too).
struct ErrorCase {
    const char* name;
    const char* errorName;
    PowerResult result;
};

class LogindErrorTest : public FakeLogindOnPrivateBus,
                        public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(LogindErrorTest, BecomesTheReason) {
    const QString refuse = QString("raise dbus.exceptions.DBusException('no', name='%1')")
                               .arg(QString::fromLatin1(GetParam().errorName));
    ASSERT_TRUE(fakeLogind->addMethod(kFakeLogindManager, "PowerOff", "b", refuse));
    ASSERT_TRUE(fakeLogind->addMethod(kFakeLogindManager, "Reboot", "b", refuse));
    ASSERT_TRUE(fakeLogind->addMethod(kFakeLogindManager, "TerminateSession", "s", refuse));
    auto power = service();
    EXPECT_EQ(power->performPowerAction(PowerMode::ShutDown), GetParam().result);
    EXPECT_EQ(power->performPowerAction(PowerMode::Restart), GetParam().result);
    EXPECT_EQ(power->performPowerAction(PowerMode::LogOff), GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(
    Power, LogindErrorTest,
    ::testing::Values(ErrorCase{"access_denied_is_not_authorised",
                                "org.freedesktop.DBus.Error.AccessDenied",
                                PowerResult::NotAuthorised},
                      ErrorCase{"interactive_authorisation_required_is_not_authorised",
                                "org.freedesktop.DBus.Error.InteractiveAuthorizationRequired",
                                PowerResult::NotAuthorised},
                      ErrorCase{"an_error_of_its_own_is_a_refusal",
                                "org.freedesktop.login1.OperationInProgress", PowerResult::Refused},
                      ErrorCase{"a_plain_failure_is_a_refusal", "org.freedesktop.DBus.Error.Failed",
                                PowerResult::Refused}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FakeLogindOnPrivateBus, LogOffAsksTheSessionManagerWhenOneAnswers) {
    startFakeGnomeSessionManager("");
    EXPECT_EQ(service()->performPowerAction(PowerMode::LogOff), PowerResult::Accepted);
    const QList<QVariantList> calls = fakeSessionManager->callsOf("Logout");
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0], QVariantList{QVariant::fromValue(0u)}); // normal, not forced
    EXPECT_TRUE(fakeLogind->callsOf("TerminateSession").isEmpty());
}

TEST_F(FakeLogindOnPrivateBus, SessionManagerThatDeclinesIsNotOverruled) {
    startFakeGnomeSessionManager("raise dbus.exceptions.DBusException('inhibited', "
                                 "name='org.gnome.SessionManager.NotInInitialization')");
    EXPECT_EQ(service()->performPowerAction(PowerMode::LogOff), PowerResult::Refused);
    EXPECT_TRUE(fakeLogind->callsOf("TerminateSession").isEmpty());
}

TEST_F(FakeLogindOnPrivateBus, MissingServiceIsSaidAtOnce) {
    fakeLogind.reset(); // the private bus is left without logind
    auto power = service();
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_EQ(power->performPowerAction(PowerMode::ShutDown), PowerResult::NoLoginManager);
    EXPECT_EQ(power->performPowerAction(PowerMode::Restart), PowerResult::NoLoginManager);
    EXPECT_EQ(power->performPowerAction(PowerMode::LogOff), PowerResult::NoSessionManager);
    EXPECT_LT(elapsed.elapsed(), 3'000);
}

// The bus answers a request to a missing name at once, from the connection's own thread. An
// answer that came between the caller's look for it and its starting to listen was never
// heard, and the window froze for good (seen about once in a thousand requests on a busy
// machine). Many such requests, with the cores kept busy to widen that gap.
TEST_F(FakeLogindOnPrivateBus, AnAnswerThatComesAtOnceIsNeverMissed) {
    fakeLogind.reset();
    auto power = service();
    std::atomic<bool> busy{true};
    std::vector<std::thread> spinners;
    for (int i = 0; i < 2; ++i) {
        spinners.emplace_back([&busy] {
            while (busy.load(std::memory_order_relaxed)) {
            }
        });
    }
    // A request that hangs is freed by leaving every event loop, so the test ends and says so.
    bool stranded = false;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&stranded] {
        stranded = true;
        QCoreApplication::exit(1);
    });
    int answered = 0;
    for (; answered < 5'000 && !stranded; ++answered) {
        watchdog.start(3'000);
        const PowerResult result = power->performPowerAction(PowerMode::ShutDown);
        if (!stranded) {
            ASSERT_EQ(result, PowerResult::NoLoginManager) << "request " << answered;
        }
    }
    busy = false;
    for (std::thread& spinner : spinners) {
        spinner.join();
    }
    EXPECT_FALSE(stranded) << "request " << answered << " waited for good";
}

TEST_F(FakeLogindOnPrivateBus, UnansweredRequestGivesUpAfterItsTimeoutWhileEventsRun) {
    ASSERT_TRUE(fakeLogind->addMethod(kFakeLogindManager, "PowerOff", "b", "time.sleep(4)"));
    auto power = service(400);
    int ticks = 0;
    PowerResult secondRequest = PowerResult::Accepted;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (++ticks == 1) {
            // Asked again while the first request awaits its answer: not sent.
            secondRequest = power->performPowerAction(PowerMode::Restart);
        }
    });
    timer.start(50);
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_EQ(power->performPowerAction(PowerMode::ShutDown), PowerResult::NoAnswer);
    EXPECT_GE(elapsed.elapsed(), 350);
    EXPECT_LT(elapsed.elapsed(), 3'000);
    EXPECT_GE(ticks, 3);
    EXPECT_EQ(secondRequest, PowerResult::Busy);
}

TEST_F(FakeLogindOnPrivateBus, BusesAreConnectedByTheFirstRequestThatNeedsThem) {
    int systemConnects = 0;
    int sessionConnects = 0;
    LinuxPowerService power(
        [&] {
            ++systemConnects;
            return bus;
        },
        [&] {
            ++sessionConnects;
            return bus;
        });
    // Made but never asked: no bus is touched, so a start connects to none.
    EXPECT_EQ(systemConnects, 0);
    EXPECT_EQ(sessionConnects, 0);
    EXPECT_EQ(power.performPowerAction(PowerMode::ShutDown), PowerResult::Accepted);
    EXPECT_EQ(fakeLogind->callsOf("PowerOff").size(), 1);
    EXPECT_EQ(systemConnects, 1);
    EXPECT_EQ(sessionConnects, 0) << "shutting down asks nothing of the session bus";
    // Later requests use the connection made; log-off connects the session bus once.
    EXPECT_EQ(power.performPowerAction(PowerMode::Restart), PowerResult::Accepted);
    EXPECT_EQ(power.performPowerAction(PowerMode::LogOff), PowerResult::Accepted);
    EXPECT_EQ(power.performPowerAction(PowerMode::LogOff), PowerResult::Accepted);
    EXPECT_EQ(fakeLogind->callsOf("TerminateSession").size(), 2);
    EXPECT_EQ(systemConnects, 1);
    EXPECT_EQ(sessionConnects, 1);
}

TEST(LinuxPowerService, MissingBusMeansNoManager) {
    const QDBusConnection none(QStringLiteral("no-such-connection"));
    ASSERT_FALSE(none.isConnected());
    LinuxPowerService power(none, none);
    EXPECT_EQ(power.performPowerAction(PowerMode::ShutDown), PowerResult::NoLoginManager);
    EXPECT_EQ(power.performPowerAction(PowerMode::Restart), PowerResult::NoLoginManager);
    EXPECT_EQ(power.performPowerAction(PowerMode::LogOff), PowerResult::NoSessionManager);
}

} // namespace
