#pragma once
// Power requests on a Linux desktop, over D-Bus. Shutting down and restarting ask
// systemd-logind, with interactive authorisation so the system's own policy decides (a
// password prompt where it wants one), never forced. Logging off asks the running desktop's
// session manager, which lets programs object as a log-off should; without one it asks logind
// to end the caller's session.
//
// The bus connections come from the creator (the machine's buses in the program, private
// buses in tests). What the bus tells of a failure is passed on: nobody owning the manager's
// name (or no bus at all), no answer in time, a denial of authorisation; any other error the
// manager answers with is its refusal.
//
// A bus is connected when the first request needs it, not when the service is made: a run
// that asks for no power action never connects to a bus (nor starts a session bus where the
// desktop has none).

#include "core/power/PowerService.h"

#include <QDBusConnection>

#include <functional>
#include <optional>

class LinuxPowerService final : public PowerService {
public:
    // Long enough for the user to answer the system's authorisation prompt.
    static constexpr int kDefaultReplyTimeoutMs = 120'000;

    // Connects to a bus; called at most once per bus, on the first request that needs it.
    using BusConnector = std::function<QDBusConnection()>;

    LinuxPowerService(BusConnector systemBus, BusConnector sessionBus,
                      int replyTimeoutMs = kDefaultReplyTimeoutMs);
    // Buses already connected.
    LinuxPowerService(QDBusConnection systemBus, QDBusConnection sessionBus,
                      int replyTimeoutMs = kDefaultReplyTimeoutMs);

    // Events run while the answer is awaited. A request made while another one still awaits
    // its answer is not sent, and answers Busy.
    PowerResult performPowerAction(PowerMode mode) override;

private:
    PowerResult logOff();
    QDBusConnection& systemBus();
    QDBusConnection& sessionBus();
    // `whenNobodyAnswers` is what a missing bus or an unowned name means for this call.
    PowerResult call(QDBusConnection& bus, const QString& service, const QString& path,
                     const QString& interface, const QString& method, const QVariantList& arguments,
                     PowerResult whenNobodyAnswers);

    BusConnector connectSystemBus_;
    BusConnector connectSessionBus_;
    std::optional<QDBusConnection> systemBus_;
    std::optional<QDBusConnection> sessionBus_;
    int replyTimeoutMs_;
    bool awaitingAnswer_ = false;
};
