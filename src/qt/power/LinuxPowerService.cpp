#include "qt/power/LinuxPowerService.h"

#include "core/common/FlagWhile.h"

#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QEventLoop>
#include <QTimer>

#include <array>
#include <utility>

namespace {

const QString kLogind = QStringLiteral("org.freedesktop.login1");
const QString kLogindPath = QStringLiteral("/org/freedesktop/login1");
const QString kLogindManager = QStringLiteral("org.freedesktop.login1.Manager");

// logind's name for the session of the caller, or else its user's graphical session.
const QString kCallersSession = QStringLiteral("auto");

// How much longer than its time-out a request may take before the program stops waiting.
constexpr int kAnswerGraceMs = 2'000;

struct SessionManagerLogout {
    const char* service;
    const char* path;
    const char* interface;
    const char* method;
    QVariantList arguments;
};

// The desktops' session managers, each with its ordinary, unforced log-off.
const std::array<SessionManagerLogout, 4>& sessionManagers() {
    static const std::array<SessionManagerLogout, 4> managers{{
        // GNOME and the desktops built on its session manager: mode 0, normal.
        {"org.gnome.SessionManager",
         "/org/gnome/SessionManager",
         "org.gnome.SessionManager",
         "Logout",
         {QVariant::fromValue(0u)}},
        // KDE Plasma: no confirmation, log-off, scheduled as usual.
        {"org.kde.ksmserver", "/KSMServer", "org.kde.KSMServerInterface", "logout", {0, 0, 0}},
        // Xfce: no dialog, sessions saved as the user configured.
        {"org.xfce.SessionManager",
         "/org/xfce/SessionManager",
         "org.xfce.Session.Manager",
         "Logout",
         {false, true}},
        // MATE: mode 0, normal.
        {"org.mate.SessionManager",
         "/org/mate/SessionManager",
         "org.mate.SessionManager",
         "Logout",
         {QVariant::fromValue(0u)}},
    }};
    return managers;
}

// What an error answer tells: the name of the error, as the bus and the managers name it.
PowerResult resultOfError(const QDBusMessage& reply, PowerResult whenNobodyAnswers) {
    switch (QDBusError(reply).type()) {
    case QDBusError::ServiceUnknown:
    case QDBusError::NoServer:
    case QDBusError::Disconnected:
        return whenNobodyAnswers;
    case QDBusError::NoReply:
    case QDBusError::Timeout:
    case QDBusError::TimedOut:
        return PowerResult::NoAnswer;
    case QDBusError::AccessDenied:
        return PowerResult::NotAuthorised;
    default:
        break;
    }
    const QString name = reply.errorName();
    if (name == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner")) {
        return whenNobodyAnswers;
    }
    if (name == QLatin1String("org.freedesktop.DBus.Error.InteractiveAuthorizationRequired") ||
        name == QLatin1String("org.freedesktop.DBus.Error.AuthFailed") ||
        name == QLatin1String("org.freedesktop.PolicyKit1.Error.NotAuthorized")) {
        return PowerResult::NotAuthorised;
    }
    // The manager itself answered no, for a reason of its own.
    return PowerResult::Refused;
}

} // namespace

LinuxPowerService::LinuxPowerService(BusConnector systemBus, BusConnector sessionBus,
                                     int replyTimeoutMs)
    : connectSystemBus_(std::move(systemBus)), connectSessionBus_(std::move(sessionBus)),
      replyTimeoutMs_(replyTimeoutMs) {}

LinuxPowerService::LinuxPowerService(QDBusConnection systemBus, QDBusConnection sessionBus,
                                     int replyTimeoutMs)
    : LinuxPowerService([systemBus] { return systemBus; }, [sessionBus] { return sessionBus; },
                        replyTimeoutMs) {}

QDBusConnection& LinuxPowerService::systemBus() {
    if (!systemBus_) {
        systemBus_.emplace(connectSystemBus_());
    }
    return *systemBus_;
}

QDBusConnection& LinuxPowerService::sessionBus() {
    if (!sessionBus_) {
        sessionBus_.emplace(connectSessionBus_());
    }
    return *sessionBus_;
}

PowerResult LinuxPowerService::performPowerAction(PowerMode mode) {
    if (awaitingAnswer_) {
        return PowerResult::Busy;
    }
    const FlagWhile awaiting(awaitingAnswer_);
    const bool interactive = true;
    switch (mode) {
    case PowerMode::ShutDown:
        return call(systemBus(), kLogind, kLogindPath, kLogindManager, QStringLiteral("PowerOff"),
                    {interactive}, PowerResult::NoLoginManager);
    case PowerMode::Restart:
        return call(systemBus(), kLogind, kLogindPath, kLogindManager, QStringLiteral("Reboot"),
                    {interactive}, PowerResult::NoLoginManager);
    case PowerMode::LogOff:
        return logOff();
    }
    // A mode no request exists for.
    return PowerResult::Refused;
}

PowerResult LinuxPowerService::logOff() {
    QDBusConnectionInterface* bus = sessionBus().isConnected() ? sessionBus().interface() : nullptr;
    for (const SessionManagerLogout& manager : sessionManagers()) {
        const QString service = QString::fromLatin1(manager.service);
        if (bus && bus->isServiceRegistered(service).value()) {
            // The session manager that answers has the last word: when it (or a program
            // asked by it) declines, the session is not ended by force behind its back.
            return call(sessionBus(), service, QString::fromLatin1(manager.path),
                        QString::fromLatin1(manager.interface), QString::fromLatin1(manager.method),
                        manager.arguments, PowerResult::NoSessionManager);
        }
    }
    return call(systemBus(), kLogind, kLogindPath, kLogindManager,
                QStringLiteral("TerminateSession"), {kCallersSession},
                PowerResult::NoSessionManager);
}

PowerResult LinuxPowerService::call(QDBusConnection& bus, const QString& service,
                                    const QString& path, const QString& interface,
                                    const QString& method, const QVariantList& arguments,
                                    PowerResult whenNobodyAnswers) {
    if (!bus.isConnected()) {
        return whenNobodyAnswers;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, method);
    call.setArguments(arguments);
    call.setInteractiveAuthorizationAllowed(true);
    // Waited for here, with the events running, rather than through the bus's own blocking
    // call: that one checks for the answer and then starts listening for it, and an answer
    // that comes in between (the bus says at once that nobody owns the name) is never heard,
    // leaving the window frozen for good. The watcher takes the answer under the call's lock.
    QDBusPendingCallWatcher watcher(bus.asyncCall(call, replyTimeoutMs_));
    if (!watcher.isFinished()) {
        QEventLoop loop;
        QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
        // The bus gives up after the time-out; this is only in case it never says so.
        QTimer::singleShot(replyTimeoutMs_ + kAnswerGraceMs, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (!watcher.isFinished()) {
        return PowerResult::NoAnswer;
    }
    const QDBusMessage reply = watcher.reply();
    return reply.type() == QDBusMessage::ReplyMessage ? PowerResult::Accepted
                                                      : resultOfError(reply, whenNobodyAnswers);
}
