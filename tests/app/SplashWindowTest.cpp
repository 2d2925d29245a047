/*
 * Drives SplashWindow through WidgetTest's dialogs object, which records every Wait call with its
 * timeout. Its duringCall hook lets a test run code inside a wait, standing in for timer ticks
 * delivered there. A test can call a routine such as fadeTitle directly and then read the recorded
 * waits and the widget state. The tests cover the loaded form, the 78-step fade, the five status
 * texts that end in the hand-over callback, re-entrant fade runs, and the dot timer, which stops
 * while the splash is hidden.
 */
#include "qt/app/SplashWindow.h"

#include "qt/app/ShapeBox.h"

#include "WidgetTest.h"
#include "qt/common/Codec.h"
#include "qt/common/FormTimer.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

class SplashWindowTest : public WidgetTest {
protected:
    // Counts how often the splash calls its hand-over callback, which opens the main window.
    int mainWindowOpened = 0;
    SplashWindow splash{dialogs, [this] { ++mainWindowOpened; }};

    // The timeouts of all recorded Wait calls, in order: one per fade step or per status text.
    std::vector<int> waitTimes() const {
        std::vector<int> times;
        for (const DialogCall& call : dialogs.callsOf(DialogCall::Wait)) {
            times.push_back(call.timeoutMs);
        }
        return times;
    }

    // The end state of the fade: level 253, the title's green and blue at 253, full opacity, and
    // the start-up timer stopped, with a period of 0.
    void expectFadeFinished() {
        EXPECT_EQ(splash.fadeLevel, 253);
        EXPECT_EQ(splash.titleColour(), QColor(255, 253, 253));
        EXPECT_DOUBLE_EQ(splash.windowOpacity(), 1.0);
        EXPECT_EQ(splash._初始化时钟->period(), 0);
    }
};

TEST_F(SplashWindowTest, IsLoadedHiddenWithItsFormAndRunningTimers) {
    EXPECT_FALSE(splash.isVisible());
    EXPECT_EQ(splash.size(), QSize(448, 252));
    EXPECT_EQ(splash.时钟1->period(), 10);
    EXPECT_EQ(splash._初始化时钟->period(), 1);
    EXPECT_EQ(splash.dotLefts(), (DotLefts{264, 240, 216, 192, 168}));
    EXPECT_EQ(splash.透明标签2->text(), QString::fromUtf8("正在验证..."));
    EXPECT_EQ(splash.透明标签2->geometry(), QRect(16, 224, 424, 16));
    EXPECT_EQ(splash.透明标签1->text(), "LOVE YOU");
    EXPECT_EQ(splash.透明标签1->geometry(), QRect(88, 72, 288, 78));
}

// One call runs the whole fade itself: 78 waits of 10 ms each, matching the 78 steps of
// nextFadeLevel.
TEST_F(SplashWindowTest, FadeShowsTheWindowAndEndsWhiteAfter78Waits) {
    splash.fadeTitle();
    EXPECT_TRUE(splash.isVisible());
    EXPECT_EQ(waitTimes(), std::vector<int>(78, 10));
    expectFadeFinished();
}

TEST_F(SplashWindowTest, NestedFadeRunsGiveTheSameEndState) {
    int nested = 0;
    dialogs.duringCall = [&](const DialogCall& call) {
        // A tick delivered during the waits enters the routine again, several levels deep.
        if (call.kind == DialogCall::Wait && nested < 3) {
            ++nested;
            splash.fadeTitle();
        }
    };
    splash.fadeTitle();
    EXPECT_EQ(nested, 3);
    EXPECT_EQ(waitTimes().size(), 78u) << "the shared level is never stepped twice";
    expectFadeFinished();
    // A late tick after the end changes nothing.
    splash.fadeTitle();
    EXPECT_EQ(waitTimes().size(), 78u);
    expectFadeFinished();
}

// The hook records the label at each wait: five texts, one 10 ms wait each, after which the splash
// hides and the callback runs exactly once.
TEST_F(SplashWindowTest, StatusTextsStepThenTheMainWindowOpens) {
    splash.show();
    std::vector<QString> shown;
    dialogs.duringCall = [&](const DialogCall& call) {
        if (call.kind == DialogCall::Wait) {
            shown.push_back(splash.透明标签2->text());
        }
    };
    splash.showStatusTexts();
    const std::vector<QString> expected{
        QString::fromUtf8("正在验证..."), QString::fromUtf8("正在启动..."),
        QString::fromUtf8("正在读取..."), QString::fromUtf8("正在初始化..."),
        QString::fromUtf8("准备就绪。")};
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(waitTimes(), std::vector<int>(5, 10));
    EXPECT_FALSE(splash.isVisible());
    EXPECT_EQ(mainWindowOpened, 1);
}

// The callback records how many waits came before the hand-over and runs one fade tick there, as
// the main window's loop would deliver it.
TEST_F(SplashWindowTest, FadeTicksWaitWhileTheStatusTextsStepAndTheFadeEndsAfterTheHandOver) {
    int waitsBeforeHandOver = -1;
    SplashWindow stepping{dialogs, [&] {
                              waitsBeforeHandOver = static_cast<int>(waitTimes().size());
                              // The first tick delivered inside the main window's loop.
                              stepping.fadeTitle();
                          }};
    // As after the first fade tick: the title is red, the splash shown, the fade under way.
    stepping.fadeLevel = 12;
    stepping.show();
    int ticksDuringStatus = 0;
    // Until the hand-over, each status wait delivers one fade tick; a count of 5 before the
    // hand-over shows those ticks returned without waiting themselves, and the tick after the
    // hand-over still finishes the fade.
    dialogs.duringCall = [&](const DialogCall& call) {
        if (call.kind == DialogCall::Wait && waitsBeforeHandOver < 0) {
            ++ticksDuringStatus;
            stepping.fadeTitle();
        }
    };
    stepping.showStatusTexts();
    EXPECT_EQ(ticksDuringStatus, 5);
    EXPECT_EQ(waitsBeforeHandOver, 5) << "no fade run held a status wait";
    EXPECT_EQ(stepping.fadeLevel, 253);
    EXPECT_EQ(stepping.titleColour(), QColor(255, 253, 253));
    EXPECT_EQ(stepping._初始化时钟->period(), 0);
}

// Changing the label during the last wait keeps the splash shown and skips the hand-over, so the
// hand-over depends on the label still holding the final text.
TEST_F(SplashWindowTest, ChangedStatusTextOpensNothing) {
    splash.show();
    dialogs.duringCall = [&](const DialogCall& call) {
        if (call.kind == DialogCall::Wait &&
            splash.透明标签2->text() == QString::fromUtf8("准备就绪。")) {
            splash.透明标签2->setText("x");
        }
    };
    splash.showStatusTexts();
    EXPECT_TRUE(splash.isVisible());
    EXPECT_EQ(mainWindowOpened, 0);
}

// The first show starts the status routine through the real event loop, within 3 s; showing and
// activating the splash again must not start it a second time.
TEST_F(SplashWindowTest, FirstShowRunsTheStatusRoutineOnce) {
    splash.fadeTitle(); // shows the window, as the first fade tick does
    QTRY_COMPARE_WITH_TIMEOUT(mainWindowOpened, 1, 3000);
    splash.show();
    splash.activateWindow();
    // Once the splash is the active window again, its activation has been handled.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&splash));
    EXPECT_EQ(mainWindowOpened, 1);
}

TEST_F(SplashWindowTest, DotTimerMovesTheShapeBoxes) {
    // One tick moves every dot 2 pixels right, from 264, 240, … to 266, 242, ….
    splash.时钟1->fire();
    EXPECT_EQ(splash.dotLefts(), (DotLefts{266, 242, 218, 194, 170}));
    EXPECT_EQ(splash.外形框3->y(), 172) << "only the left edges change";
}

// Hiding sets the dot timer's period to 0 and showing sets it back to 10; the dots keep the place
// they reached.
TEST_F(SplashWindowTest, DotsRestWhileTheSplashIsHiddenAndGoOnWhenShown) {
    splash.show();
    EXPECT_EQ(splash.时钟1->period(), 10);
    splash.时钟1->fire();
    splash.hide();
    EXPECT_EQ(splash.时钟1->period(), 0);
    splash.show();
    EXPECT_EQ(splash.时钟1->period(), 10);
    EXPECT_EQ(splash.dotLefts(), (DotLefts{266, 242, 218, 194, 170}));
}

TEST_F(SplashWindowTest, EscClosesTheSplash) {
    splash.show();
    QTest::keyClick(&splash, Qt::Key_Escape);
    EXPECT_FALSE(splash.isVisible());
}
