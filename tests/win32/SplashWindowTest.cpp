// The splash window on Windows: its form, the fade, the dots and the status texts, with waits
// and ticks run by the test.

#include "win32/app/SplashWindow.h"
#include "RecordingDialogs.h"
#include "RecordingTimerHost.h"
#include "core/common/GbkCodec.h"
#include "win32/common/WindowPlacement.h"

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh SplashWindow wired to recording dialogs and timers, so every wait is
// recorded and a test can act inside any of them through duringCall.
class SplashWindowTest : public ::testing::Test {
protected:
    ~SplashWindowTest() override {
        // A closed splash asks the program to end; the next test starts without that.
        MSG message{};
        // With the range limited to WM_QUIT and PM_REMOVE, the loop takes out every queued quit
        // message, so even several left by one test are all cleared.
        while (PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
    }

    // Timeouts of the recorded Wait calls, in order; the fade and status routines are expected to
    // wait 10 ms per step.
    std::vector<int> waitTimes() const {
        std::vector<int> times;
        for (const DialogCall& call : dialogs.callsOf(DialogCall::Wait)) {
            times.push_back(call.timeoutMs);
        }
        return times;
    }

    // The single end state any fade must reach, whether it ran alone, nested or after the
    // hand-over: the init timer stopped (period 0) and the window fully opaque.
    void expectFadeFinished(const SplashWindow& window) {
        EXPECT_EQ(window.fadeLevel, 253);
        EXPECT_EQ(window.titleColour(), RGB(255, 253, 253));
        EXPECT_EQ(windowAlpha(window.handle()), 255);
        EXPECT_EQ(window._初始化时钟.period(), 0);
    }

    RecordingDialogs dialogs;
    RecordingTimerHost timers;
    int mainWindowOpened = 0;
    // Declared after dialogs and timers, so it is built after them and destroyed before them; the
    // callback only counts hand-overs to the main window.
    SplashWindow splash{dialogs, timers, [this] { ++mainWindowOpened; }};
};

} // namespace

// The load state before any tick: 448 by 252, no caption, listed in the taskbar through
// WS_EX_APPWINDOW, and five 8 by 8 dots 24 px apart, from 264 down to 168, in a row at top 172.
TEST_F(SplashWindowTest, IsLoadedHiddenWithItsFormAndRunningTimers) {
    EXPECT_FALSE(IsWindowVisible(splash.handle()));
    EXPECT_EQ(splash.window().place().width, 448);
    EXPECT_EQ(splash.window().place().height, 252);
    EXPECT_EQ(splash.window().text(), "") << "empty title";
    EXPECT_FALSE(GetWindowLongA(splash.handle(), GWL_STYLE) & WS_CAPTION);
    EXPECT_TRUE(GetWindowLongA(splash.handle(), GWL_EXSTYLE) & WS_EX_APPWINDOW);
    EXPECT_EQ(splash.时钟1.period(), 10);
    EXPECT_EQ(splash._初始化时钟.period(), 1);
    EXPECT_EQ(splash.dotLefts(), (DotLefts{264, 240, 216, 192, 168}));
    for (const Window& dot : splash.外形框) {
        EXPECT_EQ(dot.place().top, 172);
        EXPECT_EQ(dot.place().width, 8);
        EXPECT_EQ(dot.place().height, 8);
    }
    EXPECT_EQ(splash.透明标签2.text(), "正在验证..."_gbk);
    EXPECT_EQ(splash.透明标签2.place(), (FormRect{16, 224, 424, 16}));
    EXPECT_EQ(splash.透明标签1.text(), "LOVE YOU");
    EXPECT_EQ(splash.透明标签1.place(), (FormRect{88, 72, 288, 78}));
}

TEST_F(SplashWindowTest, FadeShowsTheWindowAndEndsWhiteAfter78Waits) {
    splash.fadeTitle();
    EXPECT_TRUE(IsWindowVisible(splash.handle()));
    // All 78 waits last 10 ms; none is left out or doubled.
    EXPECT_EQ(waitTimes(), std::vector<int>(78, 10));
    expectFadeFinished(splash);
}

TEST_F(SplashWindowTest, FadeTurnsTheTitleRedBeforeItsFirstWait) {
    std::vector<COLORREF> colours;
    // duringCall runs inside each dialog call, so colours holds the title colour seen at each
    // wait: (255, 12, 12) at the first, 12 more at the second.
    dialogs.duringCall = [&](const DialogCall&) { colours.push_back(splash.titleColour()); };
    splash.fadeTitle();
    ASSERT_GE(colours.size(), 2u);
    EXPECT_EQ(colours[0], RGB(255, 12, 12));
    EXPECT_EQ(colours[1], RGB(255, 24, 24));
}

TEST_F(SplashWindowTest, NestedFadeRunsGiveTheSameEndState) {
    int nested = 0;
    dialogs.duringCall = [&](const DialogCall& call) {
        // A tick delivered during the waits enters the routine again, several levels deep.
        if (call.kind == DialogCall::Wait && nested < 3) {
            ++nested;
            // Re-entering from inside the wait nests the routine; the counter stops the nesting at
            // 3 levels.
            splash.fadeTitle();
        }
    };
    splash.fadeTitle();
    EXPECT_EQ(nested, 3);
    EXPECT_EQ(waitTimes().size(), 78u) << "the shared level is never stepped twice";
    expectFadeFinished(splash);
    splash.fadeTitle();
    EXPECT_EQ(waitTimes().size(), 78u) << "a late tick after the end changes nothing";
}

TEST_F(SplashWindowTest, StatusTextsStepThenTheMainWindowOpens) {
    // Shows the splash without activating it, as the fade's first step would.
    ShowWindow(splash.handle(), SW_SHOWNOACTIVATE);
    std::vector<Text> shown;
    dialogs.duringCall = [&](const DialogCall& call) {
        if (call.kind == DialogCall::Wait) {
            shown.push_back(splash.透明标签2.text());
        }
    };
    // Each of the five texts is on screen during its own 10 ms wait; after the last one the splash
    // is hidden and the hand-over callback runs once.
    splash.showStatusTexts();
    const std::vector<Text> expected{"正在验证..."_gbk, "正在启动..."_gbk, "正在读取..."_gbk,
                                     "正在初始化..."_gbk, "准备就绪。"_gbk};
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(waitTimes(), std::vector<int>(5, 10));
    EXPECT_FALSE(IsWindowVisible(splash.handle()));
    EXPECT_EQ(mainWindowOpened, 1);
}

TEST_F(SplashWindowTest, FadeTicksWaitWhileTheStatusTextsStepAndTheFadeEndsAfterTheHandOver) {
    int waitsBeforeHandOver = -1;
    SplashWindow* self = nullptr;
    // The hand-over callback reads self, which is set only after construction, so the callback
    // must not run before then.
    SplashWindow stepping{dialogs, timers, [&] {
                              waitsBeforeHandOver = static_cast<int>(waitTimes().size());
                              self->fadeTitle(); // the first tick inside the main window's loop
                          }};
    self = &stepping;
    // Starts from 12, the level the first fade step leaves, as
    // FadeTurnsTheTitleRedBeforeItsFirstWait shows.
    stepping.fadeLevel = 12; // as after the first fade tick
    ShowWindow(stepping.handle(), SW_SHOWNOACTIVATE);
    int ticksDuringStatus = 0;
    // Every status wait delivers a fade tick until the hand-over; waitsBeforeHandOver becomes
    // non-negative in the callback and stops further ticks here.
    dialogs.duringCall = [&](const DialogCall& call) {
        if (call.kind == DialogCall::Wait && waitsBeforeHandOver < 0) {
            ++ticksDuringStatus;
            stepping.fadeTitle();
        }
    };
    stepping.showStatusTexts();
    EXPECT_EQ(ticksDuringStatus, 5);
    EXPECT_EQ(waitsBeforeHandOver, 5) << "no fade run held a status wait";
    // The one fade tick run inside the hand-over carries the fade all the way to its end.
    expectFadeFinished(stepping);
}

TEST_F(SplashWindowTest, ChangedStatusTextOpensNothing) {
    ShowWindow(splash.handle(), SW_SHOWNOACTIVATE);
    dialogs.duringCall = [&](const DialogCall& call) {
        // At the last step the text is swapped to "x" during the wait, and after that wait the
        // routine keeps the splash shown and opens nothing.
        if (call.kind == DialogCall::Wait && splash.透明标签2.text() == "准备就绪。"_gbk) {
            splash.透明标签2.setText("x");
        }
    };
    splash.showStatusTexts();
    EXPECT_TRUE(IsWindowVisible(splash.handle()));
    EXPECT_EQ(mainWindowOpened, 0);
}

TEST_F(SplashWindowTest, FirstShowRunsTheStatusRoutineOnce) {
    splash.fadeTitle(); // shows the window, as the first fade tick does
    MSG message{};
    // Dispatching the messages queued for the splash is what runs the status routine here;
    // mainWindowOpened then reads 1.
    while (PeekMessageA(&message, splash.handle(), 0, 0, PM_REMOVE)) {
        DispatchMessageA(&message);
    }
    EXPECT_EQ(mainWindowOpened, 1);
    // A second show and an explicit WM_ACTIVATE give the routine every chance to run a second
    // time.
    ShowWindow(splash.handle(), SW_SHOW);
    splash.window().send(WM_ACTIVATE, WA_ACTIVE, 0);
    while (PeekMessageA(&message, splash.handle(), 0, 0, PM_REMOVE)) {
        DispatchMessageA(&message);
    }
    EXPECT_EQ(mainWindowOpened, 1) << "a later activation runs nothing again";
}

TEST_F(SplashWindowTest, DotTimerMovesTheShapeBoxes) {
    splash.时钟1.fire();
    // One tick moves every dot 2 px right: 264 becomes 266, 168 becomes 170.
    EXPECT_EQ(splash.dotLefts(), (DotLefts{266, 242, 218, 194, 170}));
    EXPECT_EQ(splash.外形框[2].place().top, 172) << "only the left edges change";
}

TEST_F(SplashWindowTest, DotsRestWhileTheSplashIsHiddenAndGoOnWhenShown) {
    ShowWindow(splash.handle(), SW_SHOWNOACTIVATE);
    EXPECT_EQ(splash.时钟1.period(), 10);
    splash.时钟1.fire();
    ShowWindow(splash.handle(), SW_HIDE);
    // Hiding stops the dot timer (period 0) and showing restarts it at 10 ms; the dots keep the
    // places from their last tick.
    EXPECT_EQ(splash.时钟1.period(), 0);
    ShowWindow(splash.handle(), SW_SHOWNOACTIVATE);
    EXPECT_EQ(splash.时钟1.period(), 10);
    EXPECT_EQ(splash.dotLefts(), (DotLefts{266, 242, 218, 194, 170}));
}

TEST_F(SplashWindowTest, EscBeforeTheHandOverHidesTheSplashAndEndsTheProgram) {
    ShowWindow(splash.handle(), SW_SHOWNOACTIVATE);
    splash.window().send(WM_KEYDOWN, VK_ESCAPE);
    EXPECT_FALSE(IsWindowVisible(splash.handle()));
    MSG message{};
    // PM_NOREMOVE leaves the quit message in the queue for the fixture's destructor to clear.
    EXPECT_TRUE(PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));
}
