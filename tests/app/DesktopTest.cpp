// The real program on a desktop of the test's own: an X server (Xvfb), a window manager
// (openbox) and a notification area holding XEmbed icons (trayer), driven from outside as a
// user drives it (xdotool) and looked at as the window system shows it. The tray menu opens on
// a right click on the icon, its "显示窗口" brings the window back; the window manager cannot
// change the window's size; a press on the surface without a move leaves the window where it
// is, and a drag moves it with the pointer.

#include "HelperProcess.h"
#include "PrivateDisplay.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <optional>

namespace {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

// The desktop, shared by every test of this program: started once, stopped at the end.
struct Desktop {
    PrivateDisplay display;
    QProcess windowManager;
    QProcess tray;

    QProcessEnvironment environment() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", display.name());
        // No session bus: the icon is an XEmbed one, and no bus is launched on the display.
        environment.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");
        environment.remove("WAYLAND_DISPLAY");
        return environment;
    }

    // Output of a command run against the display; empty when it fails.
    QString run(const QString& program, const QStringList& arguments) const {
        QProcess process;
        process.setProcessEnvironment(environment());
        process.start(program, arguments);
        if (!process.waitForFinished(10'000) || process.exitStatus() != QProcess::NormalExit) {
            process.kill();
            process.waitForFinished();
            return {};
        }
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    // The window that owns the notification area's selection, 0 while there is none.
    bool trayOwned() const {
        xcb_connection_t* connection =
            xcb_connect(display.name().toLocal8Bit().constData(), nullptr);
        if (xcb_connection_has_error(connection)) {
            xcb_disconnect(connection);
            return false;
        }
        const char name[] = "_NET_SYSTEM_TRAY_S0";
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
        bool owned = false;
        if (atom) {
            xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(
                connection, xcb_get_selection_owner(connection, atom->atom), nullptr);
            owned = owner && owner->owner != XCB_NONE;
            std::free(owner);
            std::free(atom);
        }
        xcb_disconnect(connection);
        return owned;
    }

    bool windowManagerUp() const {
        return run("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).contains("window id");
    }
};

Desktop* desktop = nullptr;

// A window's place on the screen and its size, as the window system has them.
std::optional<QRect> geometryOf(const QString& window) {
    const QString shell = desktop->run("xdotool", {"getwindowgeometry", "--shell", window});
    QRegularExpressionMatch x = QRegularExpression("X=(-?\\d+)").match(shell);
    QRegularExpressionMatch y = QRegularExpression("Y=(-?\\d+)").match(shell);
    QRegularExpressionMatch w = QRegularExpression("WIDTH=(\\d+)").match(shell);
    QRegularExpressionMatch h = QRegularExpression("HEIGHT=(\\d+)").match(shell);
    if (!x.hasMatch() || !y.hasMatch() || !w.hasMatch() || !h.hasMatch()) {
        return std::nullopt;
    }
    return QRect(x.captured(1).toInt(), y.captured(1).toInt(), w.captured(1).toInt(),
                 h.captured(1).toInt());
}

QStringList visibleProgramWindows() {
    return desktop->run("xdotool", {"search", "--onlyvisible", "--classname", "quorvell"})
        .split('\n', Qt::SkipEmptyParts);
}

bool viewable(const QString& window) {
    return desktop->run("xwininfo", {"-id", window}).contains("IsViewable");
}

void xdotool(const QStringList& arguments) {
    desktop->run("xdotool", arguments);
}

// What a helper program said, and whether it still runs.
std::string said(QProcess& helper) {
    return (helper.state() == QProcess::Running ? "running; " : "ended; ") +
           helper.readAll().toStdString();
}

class DesktopTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        desktop = new Desktop;
        ASSERT_TRUE(desktop->display.started()) << "Xvfb did not start";
        for (QProcess* helper : {&desktop->windowManager, &desktop->tray}) {
            endWithTheTest(*helper);
            helper->setProcessEnvironment(desktop->environment());
            helper->setProcessChannelMode(QProcess::MergedChannels);
        }
        // On a loaded machine openbox now and then fails to open a display that has just come
        // up; a window manager that ended at once is started again, a few times at most.
        for (int attempt = 0; attempt < 3 && !desktop->windowManagerUp(); ++attempt) {
            if (desktop->windowManager.state() != QProcess::NotRunning) {
                stopProcess(desktop->windowManager);
            }
            desktop->windowManager.start("openbox", {});
            (void)QTest::qWaitFor(
                [] {
                    return desktop->windowManagerUp() ||
                           desktop->windowManager.state() == QProcess::NotRunning;
                },
                30'000);
        }
        ASSERT_TRUE(desktop->windowManagerUp())
            << "openbox did not start: " << said(desktop->windowManager);
        // The notification area at the top left, so a menu opened at its icon has room below
        // and to the right of the pointer.
        desktop->tray.start("trayer", {"--edge", "top", "--align", "left", "--widthtype", "request",
                                       "--height", "24", "--SetDockType", "true"});
        ASSERT_TRUE(QTest::qWaitFor([] { return desktop->trayOwned(); }, 30'000))
            << "trayer took no notification area: " << said(desktop->tray);
    }

    static void TearDownTestSuite() {
        if (desktop) {
            stopProcess(desktop->tray);
            stopProcess(desktop->windowManager);
        }
        delete desktop;
        desktop = nullptr;
    }

    void SetUp() override {
        ASSERT_TRUE(desktop && desktop->display.started());
        ASSERT_TRUE(home.isValid());
        QProcessEnvironment environment = desktop->environment();
        environment.insert("HOME", home.path());
        environment.insert("QT_QPA_PLATFORM", "xcb");
        program.setProcessEnvironment(environment);
        program.setStandardOutputFile(QProcess::nullDevice());
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        endWithTheTest(program);
        program.start(QUORVELL_PROGRAM_PATH, {});
        ASSERT_TRUE(program.waitForStarted(5000));
        // Up once the main window is shown and the icon is docked in the notification area.
        const bool up = QTest::qWaitFor(
            [this] {
                if (program.state() != QProcess::Running) {
                    return true;
                }
                const QStringList named =
                    desktop
                        ->run("xdotool", {"search", "--onlyvisible", "--name", "Quorvell\\^Milvo"})
                        .split('\n', Qt::SkipEmptyParts);
                if (named.isEmpty()) {
                    return false;
                }
                mainWindow = named.front();
                for (const QString& window : visibleProgramWindows()) {
                    const std::optional<QRect> place = geometryOf(window);
                    if (window != mainWindow && place && place->width() <= 64 &&
                        place->top() < 24) {
                        trayIcon = window;
                        return true;
                    }
                }
                return false;
            },
            40'000);
        ASSERT_EQ(program.state(), QProcess::Running) << "the program ended by itself";
        ASSERT_TRUE(up && !trayIcon.isEmpty()) << "no main window or no tray icon";
    }

    void TearDown() override {
        // Whatever a test left pressed or open ends with it.
        xdotool({"mouseup", "1"});
        xdotool({"key", "Escape"});
        stopProcess(program);
    }

    QRect mainWindowPlace() const { return geometryOf(mainWindow).value_or(QRect()); }

    QPoint trayIconCentre() const { return geometryOf(trayIcon).value_or(QRect()).center(); }

    // Right-clicks the tray icon and returns the menu window that opens, if one does.
    std::optional<QString> openTrayMenu(QPoint& pointer) {
        const QStringList before = visibleProgramWindows();
        pointer = trayIconCentre();
        xdotool({"mousemove", QString::number(pointer.x()), QString::number(pointer.y())});
        xdotool({"click", "3"});
        std::optional<QString> menu;
        (void)QTest::qWaitFor(
            [&] {
                for (const QString& window : visibleProgramWindows()) {
                    if (!before.contains(window)) {
                        menu = window;
                        return true;
                    }
                }
                return false;
            },
            10'000);
        return menu;
    }

    // Waits until the main window stands at `place` and stays there for a while, and says
    // where it stands.
    QRect settledMainWindowPlace() const {
        QRect place = mainWindowPlace();
        QDeadlineTimer quiet(400);
        const QDeadlineTimer deadline(5000);
        while (!quiet.hasExpired() && !deadline.hasExpired()) {
            QTest::qWait(50);
            const QRect now = mainWindowPlace();
            if (now != place) {
                place = now;
                quiet.setRemainingTime(400);
            }
        }
        return place;
    }

    QTemporaryDir home;
    QProcess program;
    QString mainWindow;
    QString trayIcon;
};

TEST_F(DesktopTest, ARightClickOnTheTrayIconPopsUpTheTrayMenuAtThePointer) {
    QPoint pointer;
    const std::optional<QString> menu = openTrayMenu(pointer);
    ASSERT_TRUE(menu) << "no menu opened";
    const std::optional<QRect> place = geometryOf(*menu);
    ASSERT_TRUE(place);
    EXPECT_EQ(place->topLeft(), pointer + QPoint(3, 3));
    EXPECT_GT(place->height(), 3 * 12) << "three items";
}

TEST_F(DesktopTest, ShowWindowInTheTrayMenuBringsAMinimisedWindowBackCentred) {
    xdotool({"windowminimize", mainWindow});
    ASSERT_TRUE(QTest::qWaitFor([this] { return !viewable(mainWindow); }, 5000));
    QPoint pointer;
    const std::optional<QString> menu = openTrayMenu(pointer);
    ASSERT_TRUE(menu) << "no menu opened";
    const QRect place = geometryOf(*menu).value_or(QRect());
    // "显示窗口" is the first of the three items.
    xdotool({"mousemove", QString::number(place.center().x()),
             QString::number(place.top() + place.height() / 6)});
    xdotool({"click", "1"});
    ASSERT_TRUE(QTest::qWaitFor([this] { return viewable(mainWindow); }, 5000));
    EXPECT_EQ(settledMainWindowPlace(),
              QRect((kScreenWidth - 500) / 2, (kScreenHeight - 320) / 2, 500, 320));
}

TEST_F(DesktopTest, TheWindowManagerCannotChangeTheWindowsSize) {
    const QString allowed = desktop->run("xprop", {"-id", mainWindow, "_NET_WM_ALLOWED_ACTIONS"});
    ASSERT_TRUE(allowed.contains("_NET_WM_ACTION_MOVE")) << allowed.toStdString();
    EXPECT_FALSE(allowed.contains("_NET_WM_ACTION_RESIZE")) << allowed.toStdString();
    EXPECT_FALSE(allowed.contains("_NET_WM_ACTION_MAXIMIZE")) << allowed.toStdString();
    xdotool({"windowsize", mainWindow, "700", "500"});
    EXPECT_EQ(settledMainWindowPlace().size(), QSize(500, 320));
}

// A tap on a touchpad: pressed and released in one place.
TEST_F(DesktopTest, APressWithoutAMoveLeavesTheWindowWhereItIs) {
    const QRect before = settledMainWindowPlace();
    // A point of the background, left of the pages.
    const QPoint surface = before.topLeft() + QPoint(20, 150);
    xdotool({"mousemove", QString::number(surface.x()), QString::number(surface.y())});
    xdotool({"mousedown", "1"});
    xdotool({"mouseup", "1"});
    xdotool({"mousemove", QString::number(surface.x() + 90), QString::number(surface.y() + 60)});
    EXPECT_EQ(settledMainWindowPlace(), before);
}

TEST_F(DesktopTest, ADragOnTheSurfaceMovesTheWindowWithThePointer) {
    const QRect before = settledMainWindowPlace();
    const QPoint surface = before.topLeft() + QPoint(20, 150);
    xdotool({"mousemove", QString::number(surface.x()), QString::number(surface.y())});
    xdotool({"mousedown", "1"});
    for (int step = 1; step <= 5; ++step) {
        xdotool({"mousemove", QString::number(surface.x() + 10 * step),
                 QString::number(surface.y() + 6 * step)});
        QTest::qWait(30);
    }
    xdotool({"mouseup", "1"});
    // The window manager takes the move over where the pointer stands at its first move: the
    // window follows the pointer from there, at most that first step behind it.
    const QRect after = settledMainWindowPlace();
    EXPECT_EQ(after.size(), before.size());
    const QPoint moved = after.topLeft() - before.topLeft();
    EXPECT_TRUE(moved.x() >= 40 && moved.x() <= 50 && moved.y() >= 24 && moved.y() <= 30)
        << "moved by " << moved.x() << ", " << moved.y() << " for a drag of 50, 30";
}

} // namespace
