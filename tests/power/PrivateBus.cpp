/*
 * Runs a private D-Bus daemon and python-dbusmock services on it for the tests. PrivateBus writes
 * a bus configuration into its temporary folder, starts the daemon and keeps the address the
 * daemon prints. MockService starts a dbusmock process on that bus and waits until the process
 * owns its service name. It then drives the mock through its control interface: addMethod adds
 * behaviour and callsOf reads back recorded calls. Both destructors stop their process, and
 * MockService also drops its own named connection.
 */
#include "PrivateBus.h"

#include "HelperProcess.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QTest>
#include <QUuid>

namespace {

const QString kMockInterface = QStringLiteral("org.freedesktop.DBus.Mock");

} // namespace

PrivateBus::PrivateBus() {
    // Without a usable temporary folder, construction stops here and address_ stays empty.
    if (!folder_.isValid()) {
        return;
    }
    const QString config = folder_.filePath("bus.conf");
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)) {
        return;
    }
    // The daemon listens on a socket in the temporary folder and lets any client own any name and
    // send anywhere.
    file.write(
        QStringLiteral(
            R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)")
            .arg(folder_.path())
            .toUtf8());
    file.close();
    endWithTheTest(daemon_);
    // --print-address=1 makes the daemon write its address on standard output, followed by a
    // newline.
    daemon_.start(QStringLiteral(QUORVELL_DBUS_DAEMON),
                  {"--config-file=" + config, "--nofork", "--print-address=1"});
    // One 10 s deadline covers all reads. The loop stops at the first newline, at the deadline, or
    // when no more output comes.
    const QDeadlineTimer deadline(10'000);
    QByteArray printed;
    while (!printed.contains('\n') && !deadline.hasExpired() &&
           daemon_.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
        printed += daemon_.readAllStandardOutput();
    }
    // If no complete line arrived, address_ stays empty.
    if (printed.contains('\n')) {
        address_ = QString::fromUtf8(printed.left(printed.indexOf('\n')).trimmed());
    }
}

PrivateBus::~PrivateBus() {
    stopProcess(daemon_);
}

// The name keys Qt's connection registry, so calling this twice with one name gives back the same
// connection.
QDBusConnection PrivateBus::connect(const QString& connectionName) const {
    return QDBusConnection::connectToBus(address_, connectionName);
}

// connection_ starts as a named handle that was never connected, and stays so when the bus did not
// start. A UUID name gives each mock its own connection for the destructor to drop.
MockService::MockService(const PrivateBus& bus, const QStringList& dbusmockArguments,
                         const QString& serviceName, const QString& objectPath)
    : connection_(QStringLiteral("unconnected")),
      connectionName_("mock-control-" + QUuid::createUuid().toString(QUuid::Id128)),
      service_(serviceName), path_(objectPath) {
    if (!bus.started()) {
        return;
    }
    connection_ = bus.connect(connectionName_);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Both bus variables point at the private bus, so the mock registers there whichever bus its
    // arguments select.
    environment.insert("DBUS_SYSTEM_BUS_ADDRESS", bus.address());
    environment.insert("DBUS_SESSION_BUS_ADDRESS", bus.address());
    process_.setProcessEnvironment(environment);
    endWithTheTest(process_);
    // Watched before the mock starts, so its taking the name cannot be missed.
    QDBusServiceWatcher watcher(service_, connection_, QDBusServiceWatcher::WatchForRegistration);
    bool registered = false;
    QObject::connect(&watcher, &QDBusServiceWatcher::serviceRegistered,
                     [&registered] { registered = true; });
    process_.start(QStringLiteral(QUORVELL_SYSTEM_PYTHON),
                   QStringList{"-m", "dbusmock"} + dbusmockArguments);
    // Until the mock owns its name on the bus, or ends without it.
    (void)QTest::qWaitFor([&] { return registered || process_.state() == QProcess::NotRunning; },
                          20'000);
    started_ = connection_.interface()->isServiceRegistered(service_).value();
}

MockService::~MockService() {
    stopProcess(process_);
    QDBusConnection::disconnectFromBus(connectionName_);
}

bool MockService::addMethod(const QString& interface, const QString& name,
                            const QString& inSignature, const QString& code) {
    QDBusMessage call = QDBusMessage::createMethodCall(service_, path_, kMockInterface,
                                                       QStringLiteral("AddMethod"));
    // The arguments are interface, method name, input signature, an empty output signature and the
    // method body code.
    call << interface << name << inSignature << QString() << code;
    return connection_.call(call).type() == QDBusMessage::ReplyMessage;
}

QList<QVariantList> MockService::callsOf(const QString& method) {
    QDBusMessage call = QDBusMessage::createMethodCall(service_, path_, kMockInterface,
                                                       QStringLiteral("GetMethodCalls"));
    call << method;
    const QDBusMessage reply = connection_.call(call);
    QList<QVariantList> calls;
    // A failed call or an empty reply gives an empty list, the same as no calls.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return calls;
    }
    // a(tav): a time stamp and the arguments of each call.
    const auto list = reply.arguments().front().value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
        list.beginStructure();
        quint64 stamp = 0;
        // The time stamp is read only to advance past it and is then discarded.
        list >> stamp;
        QVariantList arguments;
        list.beginArray();
        while (!list.atEnd()) {
            QDBusVariant argument;
            list >> argument;
            arguments << argument.variant();
        }
        list.endArray();
        list.endStructure();
        calls << arguments;
    }
    list.endArray();
    return calls;
}
