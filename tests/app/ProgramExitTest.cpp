// The real program, started as a process: however it is told to end, it ends with code 0 and
// (under the sanitizers) without a leak or a fault on the way out; and what it sets up at
// start-up holds for the process as a whole.

#include "HelperProcess.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <string>

namespace {

// Starts the program with `home` as its home folder and waits long enough for the splash to
// hand over to the main window.
void startProgram(QProcess& program, const QString& home) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home);
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    endWithTheTest(program);
    program.start(QUORVELL_PROGRAM_PATH, {});
    ASSERT_TRUE(program.waitForStarted(5000));
    QTest::qWait(1500);
    ASSERT_EQ(program.state(), QProcess::Running) << "the program ended by itself";
}

// A field of /proc/<pid>/status, such as "SigIgn" or "VmHWM", as its text.
std::string statusField(qint64 pid, const std::string& name) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(name + ":", 0) == 0) {
            return line.substr(name.size() + 1);
        }
    }
    return {};
}

// Sends `signal` and expects the program to end as its exit command ends it.
void endWithSignal(QProcess& program, int signal) {
    ::kill(static_cast<pid_t>(program.processId()), signal);
    ASSERT_TRUE(program.waitForFinished(15000)) << "the program did not end";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

class ProgramExitTest : public ::testing::TestWithParam<int> {};

TEST_P(ProgramExitTest, EndsWithCodeZero) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcess program;
    startProgram(program, home.path());
    if (HasFatalFailure()) {
        return;
    }
    endWithSignal(program, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Program, ProgramExitTest, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const auto& info) {
                             switch (info.param) {
                             case SIGTERM:
                                 return std::string("terminate");
                             case SIGINT:
                                 return std::string("interrupt");
                             default:
                                 return std::string("hang_up");
                             }
                         });

// The program ignores SIGXFSZ itself: a process started from here inherits the default action.
TEST(ProgramStartUp, IgnoresTheFileSizeSignal) {
    struct sigaction own {};
    ASSERT_EQ(::sigaction(SIGXFSZ, nullptr, &own), 0);
    ASSERT_EQ(own.sa_handler, SIG_DFL) << "this test must not ignore the signal itself";
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcess program;
    startProgram(program, home.path());
    if (HasFatalFailure()) {
        return;
    }
    const unsigned long long ignored =
        std::stoull(statusField(program.processId(), "SigIgn"), nullptr, 16);
    EXPECT_TRUE(ignored & (1ULL << (SIGXFSZ - 1))) << "SigIgn " << std::hex << ignored;
    endWithSignal(program, SIGTERM);
}

// A notes file of 8 GiB (sparse: no disk cost) is refused from its size: the program starts,
// shows its message, and never holds the file in memory.
TEST(ProgramStartUp, StartsBesideAnEightGibNotesFile) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    ASSERT_TRUE(QDir(home.path()).mkpath("Documents"));
    QFile notes(home.path() + "/Documents/test.txt");
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    ASSERT_TRUE(notes.resize(qint64{8} << 30));
    notes.close();
    QProcess program;
    startProgram(program, home.path());
    if (HasFatalFailure()) {
        return;
    }
    const long peakKib = std::stol(statusField(program.processId(), "VmHWM"));
    EXPECT_LT(peakKib, 1L << 20) << "peak resident memory " << peakKib << " KiB";
    endWithSignal(program, SIGTERM);
    EXPECT_EQ(QFile(home.path() + "/Documents/test.txt").size(), qint64{8} << 30);
}

} // namespace
