// The real program, started as a process: however it is told to end, it ends with code 0 and
// (under the sanitizers) without a leak or a fault on the way out, keeping the notes not yet
// saved for the next start; and what it sets up at start-up holds for the process as a whole.

#include "HelperProcess.h"
#include "PrivateDisplay.h"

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
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        environment.insert("HOME", home.path());
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        // Named, so that a state folder of the user running the tests is never used.
        environment.insert("XDG_STATE_HOME", home.path() + "/state");
    }

    // Starts the program and waits until the splash has handed over to the main window.
    void start() {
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
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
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

// --- Unsaved notes survive an end from outside ---

// The program on an X server of the test's own, driven with the mouse and the keyboard as a
// user drives it.
class ProgramOnScreenTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        ASSERT_TRUE(display.started());
        environment.insert("DISPLAY", display.name());
        environment.insert("QT_QPA_PLATFORM", "xcb");
        // No desktop session to talk to: nothing is started on the side.
        environment.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");
        environment.remove("XAUTHORITY");
        ASSERT_TRUE(QDir(home.path()).mkpath("Documents"));
    }

    // Runs xdotool on the test's display and returns what it printed.
    QString xdotool(const QStringList& arguments) const {
        QProcess tool;
        QProcessEnvironment toolEnvironment = QProcessEnvironment::systemEnvironment();
        toolEnvironment.insert("DISPLAY", display.name());
        tool.setProcessEnvironment(toolEnvironment);
        endWithTheTest(tool);
        tool.start(QUORVELL_XDOTOOL, arguments);
        if (!tool.waitForFinished(20'000)) {
            stopProcess(tool);
            return {};
        }
        return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
    }

    // The first visible window whose title holds `title`, once there is one (empty after 20 s).
    QString waitForWindow(const QString& title) const {
        return xdotool({"search", "--sync", "--onlyvisible", "--name", title}).section('\n', 0, 0);
    }

    // Presses `key` in the window titled `title` once it has the keyboard focus; false when it
    // never showed or never took the focus.
    bool pressKeyIn(const QString& title, const QString& key) const {
        const QString window = waitForWindow(title);
        if (window.isEmpty() ||
            !QTest::qWaitFor([&] { return xdotool({"getwindowfocus"}) == window; }, 20'000)) {
            return false;
        }
        xdotool({"key", key});
        return true;
    }

    // "加一条" from the notes page's menu: the page button "备忘笔记" (190, 16 in the window,
    // 50 × 25), a right click into the list (0, 10 on the page, which lies at 60, 40), the
    // menu's first item.
    void addNoteWithTheMouse() const {
        const QString window = waitForWindow("Quorvell");
        ASSERT_FALSE(window.isEmpty()) << "the main window did not show";
        xdotool({"mousemove", "--window", window, "215", "28", "click", "1"});
        xdotool({"mousemove", "--window", window, "260", "220", "click", "3"});
        xdotool({"key", "--delay", "100", "Down", "Return"});
    }

    QString notesFile() const { return home.path() + "/Documents/test.txt"; }
    QString copyFile() const { return home.path() + "/state/quorvell/unsaved-notes.txt"; }

    static std::string bytesOf(const QString& name) {
        QFile file(name);
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "<missing>";
    }
    static void put(const QString& name, const std::string& bytes) {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    // True once the recovery copy holds `bytes`, within a few seconds.
    bool copyComesToHold(const std::string& bytes) const {
        return QTest::qWaitFor([&] { return bytesOf(copyFile()) == bytes; }, 15'000);
    }

    PrivateDisplay display;
};

// "[自定义名称]" and CR LF, then one note per line as a save writes it.
std::string notesText(const std::vector<std::string>& lines) {
    std::string text = "[\xD7\xD4\xB6\xA8\xD2\xE5\xC3\xFB\xB3\xC6]\r\n";
    for (const std::string& line : lines) {
        text += line + "\r\n";
    }
    return text;
}

const std::string kComma = "\xA3\xAC"; // "，"

class UnsavedNotesAtASignal : public ProgramOnScreenTest,
                              public ::testing::WithParamInterface<int> {};

TEST_P(UnsavedNotesAtASignal, AreKeptAndTheNextStartOffersThemBack) {
    const std::string saved = notesText({"0=a" + kComma + kComma});
    put(notesFile(), saved);
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(addNoteWithTheMouse());
    const std::string oneAdded = notesText({"0=a" + kComma + kComma, "1=" + kComma + kComma});
    // The copy follows the list a moment after the change.
    ASSERT_TRUE(copyComesToHold(oneAdded)) << "copy: " << bytesOf(copyFile());
    // Gone again, it can only come back from what the signal makes the program do.
    ASSERT_TRUE(QFile::remove(copyFile()));

    ASSERT_NO_FATAL_FAILURE(endWithSignal(GetParam()));
    EXPECT_EQ(bytesOf(copyFile()), oneAdded);
    EXPECT_EQ(bytesOf(notesFile()), saved) << "the notes file is written by 保存 alone";

    // The next start asks first; OK takes the notes back into the list, unsaved, so that a
    // further note joins them in the copy.
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(pressKeyIn(QString::fromUtf8("提示信息："), "Return")) << "nothing offered";
    ASSERT_NO_FATAL_FAILURE(addNoteWithTheMouse());
    const std::string twoAdded =
        notesText({"0=a" + kComma + kComma, "1=" + kComma + kComma, "2=" + kComma + kComma});
    ASSERT_TRUE(copyComesToHold(twoAdded)) << "copy: " << bytesOf(copyFile());
    ASSERT_NO_FATAL_FAILURE(endWithSignal(SIGTERM));
    EXPECT_EQ(bytesOf(copyFile()), twoAdded);
    EXPECT_EQ(bytesOf(notesFile()), saved);
}

INSTANTIATE_TEST_SUITE_P(Program, UnsavedNotesAtASignal, ::testing::Values(SIGTERM, SIGHUP, SIGINT),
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

// A signal while the offer is still open: the answer the box gives as it goes is no answer, and
// the copy waits, whole, for the next start.
TEST_F(ProgramOnScreenTest, ASignalDuringTheOfferKeepsTheCopy) {
    const std::string saved = notesText({"0=a" + kComma + kComma});
    const std::string copy = notesText({"0=b" + kComma + kComma});
    put(notesFile(), saved);
    ASSERT_TRUE(QDir(home.path()).mkpath("state/quorvell"));
    put(copyFile(), copy);
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_FALSE(waitForWindow(QString::fromUtf8("提示信息：")).isEmpty()) << "nothing offered";
    ASSERT_NO_FATAL_FAILURE(endWithSignal(SIGTERM));
    EXPECT_EQ(bytesOf(copyFile()), copy);
    EXPECT_EQ(bytesOf(notesFile()), saved);
}

// --- One running copy ---

// A second start hands over to the running copy, which brings its window forward (shown,
// centred as by "显示窗口"), and ends at once; the running copy goes on.
TEST_F(ProgramOnScreenTest, ASecondStartBringsTheRunningCopysWindowForwardAndEnds) {
    ASSERT_NO_FATAL_FAILURE(start());
    const QString window = waitForWindow("Quorvell");
    ASSERT_FALSE(window.isEmpty());
    const QString centred = xdotool({"getwindowgeometry", "--shell", window});
    xdotool({"windowmove", "--sync", window, "10", "10"});
    ASSERT_NE(xdotool({"getwindowgeometry", "--shell", window}), centred);

    QProcess second;
    second.setProcessEnvironment(environment);
    second.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    endWithTheTest(second);
    second.start(QUORVELL_PROGRAM_PATH, {});
    ASSERT_TRUE(second.waitForFinished(10'000)) << "the second start did not end";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);

    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return xdotool({"getwindowgeometry", "--shell", window}) == centred;
        },
        10'000))
        << xdotool({"getwindowgeometry", "--shell", window}).toStdString();
    EXPECT_EQ(program.state(), QProcess::Running);
    ASSERT_NO_FATAL_FAILURE(endWithSignal(SIGTERM));
}

} // namespace
