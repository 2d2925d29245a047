#include "PrivateDisplay.h"

#include "HelperProcess.h"

#include <QDeadlineTimer>

PrivateDisplay::PrivateDisplay() {
    endWithTheTest(server_);
    server_.setStandardErrorFile(QProcess::nullDevice());
    // -displayfd: the server takes the first free display number and writes it, once it
    // accepts connections, to the given descriptor (here its standard output).
    server_.start(QStringLiteral(QUORVELL_XVFB),
                  {"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
    const QDeadlineTimer deadline(20'000);
    QByteArray printed;
    while (!printed.contains('\n') && !deadline.hasExpired() &&
           server_.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
        printed += server_.readAllStandardOutput();
    }
    if (printed.contains('\n')) {
        name_ = ':' + QString::fromLatin1(printed.left(printed.indexOf('\n')).trimmed());
    }
}

PrivateDisplay::~PrivateDisplay() {
    stopProcess(server_);
}
