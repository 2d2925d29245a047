/*
 * Runs showTimedNotice with real Qt widgets, but with WidgetTest's fake dialogs and clock standing
 * in for the platform box and for time. The owner comes from findProcessWindow for this process's
 * pid; finder turns the QWidget it finds into a native window. The tests check the default box,
 * the answer mapping and that a given owner skips the search. They also check that the search
 * skips hidden windows and menus, and that it waits through dialog Wait calls until a window shows
 * or a time limit runs out.
 */
#include "core/power/TimedNotice.h"
#include "qt/power/ProcessWindow.h"

#include "WidgetTest.h"
#include "qt/common/Codec.h"
#include "qt/common/QtNativeWindow.h"

#include <QCoreApplication>
#include <QMenu>
#include <QWidget>

namespace {

Text g(const char* utf8) {
    return gbkFromUtf8(utf8);
}

class TimedNoticeTest : public WidgetTest {
protected:
    // Every call adds to ownerSearches, so a test can prove that a given owner bypassed the
    // search.
    QWidget* findOwner() {
        ++ownerSearches;
        return findProcessWindow(QCoreApplication::applicationPid(), dialogs, clock);
    }
    NoticeOwnerFinder finder() {
        return [this] { return nativeWindowOf(findOwner()); };
    }
    int ownerSearches = 0;
};

TEST_F(TimedNoticeTest, DefaultsAreAnOkBoxFriendlyReminderFiveSecondsOwnedByTheProgram) {
    QWidget window;
    window.show();
    const int answer = showTimedNotice(dialogs, finder(), g("你好"));
    ASSERT_EQ(dialogs.boxes().size(), 1u);
    const DialogCall notice = dialogs.boxes()[0];
    EXPECT_EQ(notice.kind, DialogCall::Timed);
    EXPECT_EQ(notice.text, g("你好"));
    EXPECT_EQ(notice.title, g("友情提醒"));
    EXPECT_EQ(notice.style, MessageStyle::Ok);
    EXPECT_EQ(notice.timeoutMs, 5000);
    EXPECT_EQ(notice.owner, nativeWindowOf(&window));
    EXPECT_EQ(answer, TimedAnswer::TimedOut - 1);
}

TEST_F(TimedNoticeTest, AnsweredNoticeGivesTheButtonAsAMessageBoxAnswer) {
    QWidget window;
    window.show();
    dialogs.timedAnswers = {MessageAnswer::Ok + 1};
    EXPECT_EQ(showTimedNotice(dialogs, finder(), "x"), MessageAnswer::Ok);
}

TEST_F(TimedNoticeTest, GivenOwnerEvenNoneIsUsedWithoutSearching) {
    QWidget window;
    window.show();
    // An explicit nullptr counts as given, so the shown window must not be used.
    showTimedNotice(dialogs, finder(), "x", {.owner = nullptr});
    EXPECT_EQ(ownerSearches, 0);
    EXPECT_EQ(dialogs.boxes()[0].owner, nullptr);
}

TEST_F(TimedNoticeTest, SearchSkipsHiddenWindowsAndMenus) {
    QWidget hidden;
    QMenu menu;
    menu.addAction("a");
    // The menu is popped up so it is a visible window that the search must still pass over.
    menu.popup(QPoint(10, 10));
    QWidget shown;
    shown.show();
    EXPECT_EQ(findOwner(), &shown);
    menu.close();
}

TEST_F(TimedNoticeTest, SearchWaitsWithEventsUntilAWindowIsShown) {
    QWidget window;
    int waits = 0;
    dialogs.duringCall = [&](const DialogCall& call) {
        ASSERT_EQ(call.kind, DialogCall::Wait); // never a bare pump, which would spin
        EXPECT_GT(call.timeoutMs, 0);
        // The window is shown during the third wait, so the search must take exactly three waits
        // to find it.
        if (++waits == 3) {
            window.show();
        }
    };
    EXPECT_EQ(findOwner(), &window);
    EXPECT_EQ(waits, 3);
}

TEST_F(TimedNoticeTest, WithoutAWindowTheNoticeIsShownUnownedAfterTheLimit) {
    const std::int64_t start = clock.uptimeMs();
    dialogs.duringCall = [&](const DialogCall& call) {
        if (call.kind == DialogCall::Wait) {
            // Every wait moves the fake clock 1,000,000 ms, so the limit is reached after about 32
            // waits without any real delay.
            clock.advanceMs(1'000'000);
        }
    };
    showTimedNotice(dialogs, finder(), "x", {.timeoutMs = 350});
    const auto notices = dialogs.callsOf(DialogCall::Timed);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].owner, nullptr);
    // 31,536,000 ms and not one wait less.
    EXPECT_GE(clock.uptimeMs() - start, 31'536'000);
    // Accepts 32 or 33 waits of 1,000,000 ms; a search that stopped early or kept waiting fails
    // one of the two bounds.
    EXPECT_LT(clock.uptimeMs() - start, 31'536'000 + 2'000'000);
}

} // namespace
