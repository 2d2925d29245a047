/*
 * Ties helper processes to the test's life. The child asks for SIGTERM when its parent dies, and
 * stopping escalates from terminate to kill.
 */
#include "HelperProcess.h"

#include <QProcess>

#include <csignal>
#include <sys/prctl.h>

void endWithTheTest(QProcess& process) {
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
}

void stopProcess(QProcess& process) {
    if (process.state() == QProcess::NotRunning) {
        return;
    }
    process.terminate();
    if (!process.waitForFinished(3'000)) {
        process.kill();
        process.waitForFinished(3'000);
    }
}
