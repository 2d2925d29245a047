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
#include <iterator>
#include <string>
#include <sys/syscall.h>

namespace {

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

// True once the program's main window is up. The window loads the skin library from beside the
// program as it is made (to apply the program's own look), and once it is made the program's
// main thread waits for events again: in poll, the call its event loop waits in. Where the
// system does not show another process's system call, the main thread's sleeping stands in.
bool mainWindowUp(qint64 pid) {
    const std::string process = "/proc/" + std::to_string(pid);
    std::ifstream maps(process + "/maps");
    bool skinLibraryLoaded = false;
    for (std::string line; !skinLibraryLoaded && std::getline(maps, line);) {
        skinLibraryLoaded = line.ends_with("/libSkinH_EL.so");
    }
    if (!skinLibraryLoaded) {
        return false;
    }
    std::ifstream syscall(process + "/syscall");
    std::string number;
    if (syscall >> number) {
        return number == std::to_string(SYS_poll) || number == std::to_string(SYS_ppoll);
    }
    // "<pid> (<name>) <state> …": the state follows the last ")".
    std::ifstream stat(process + "/stat");
    const std::string line((std::istreambuf_iterator<char>(stat)),
                           std::istreambuf_iterator<char>());
    const std::size_t nameEnd = line.rfind(')');
    return nameEnd != std::string::npos && line.compare(nameEnd, 3, ") S") == 0;
}

// The program in a home folder of its own, which it shares with nothing else.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(home.isValid()); }

    // Starts the program and waits until the splash has handed over to the main window.
    void start() {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", home.path());
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        endWithTheTest(program);
        program.start(QUORVELL_PROGRAM_PATH, {});
        ASSERT_TRUE(program.waitForStarted(5000));
        const bool up = QTest::qWaitFor(
            [this] {
                return program.state() != QProcess::Running || mainWindowUp(program.processId());
            },
            30'000);
        ASSERT_EQ(program.state(), QProcess::Running) << "the program ended by itself";
        ASSERT_TRUE(up) << "the main window did not come up";
    }

    // Sends `signal` and expects the program to end as its exit command ends it.
    void endWithSignal(int signal) {
        ::kill(static_cast<pid_t>(program.processId()), signal);
        ASSERT_TRUE(program.waitForFinished(15000)) << "the program did not end";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
    }

    QTemporaryDir home;
    QProcess program; // ended before its home folder goes
};

class ProgramExitTest : public ProgramTest, public ::testing::WithParamInterface<int> {};

TEST_P(ProgramExitTest, EndsWithCodeZero) {
    ASSERT_NO_FATAL_FAILURE(start());
    endWithSignal(GetParam());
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
TEST_F(ProgramTest, IgnoresTheFileSizeSignal) {
    struct sigaction own {};
    ASSERT_EQ(::sigaction(SIGXFSZ, nullptr, &own), 0);
    ASSERT_EQ(own.sa_handler, SIG_DFL) << "this test must not ignore the signal itself";
    ASSERT_NO_FATAL_FAILURE(start());
    const unsigned long long ignored =
        std::stoull(statusField(program.processId(), "SigIgn"), nullptr, 16);
    EXPECT_TRUE(ignored & (1ULL << (SIGXFSZ - 1))) << "SigIgn " << std::hex << ignored;
    endWithSignal(SIGTERM);
}

// A notes file of 8 GiB (sparse: no disk cost) is refused from its size: the program starts,
// shows its message, and never holds the file in memory.
TEST_F(ProgramTest, StartsBesideAnEightGibNotesFile) {
    ASSERT_TRUE(QDir(home.path()).mkpath("Documents"));
    const QString notes = home.path() + "/Documents/test.txt";
    ASSERT_TRUE(QFile(notes).open(QIODevice::WriteOnly));
    ASSERT_TRUE(QFile::resize(notes, qint64{8} << 30));
    ASSERT_NO_FATAL_FAILURE(start());
    const long peakKib = std::stol(statusField(program.processId(), "VmHWM"));
    EXPECT_LT(peakKib, 1L << 20) << "peak resident memory " << peakKib << " KiB";
    endWithSignal(SIGTERM);
    EXPECT_EQ(QFile(notes).size(), qint64{8} << 30);
}

} // namespace
