#pragma once
// Programs a test starts for itself (a bus daemon, an X server): they end with the test, even
// when the test dies without cleaning up.

class QProcess;

// To be called before the process is started: the helper gets SIGTERM when the test ends.
void endWithTheTest(QProcess& process);

// Asks the helper to end, and kills it when it does not within a few seconds.
void stopProcess(QProcess& process);
