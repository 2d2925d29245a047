// The daily alarm on fakes: the dialogs, the sound player, timers ticked by hand and a clock
// of the test's choice.

#include "core/power/AlarmClock.h"

#include "FakeClock.h"
#include "FakeDialogs.h"
#include "FakeServices.h"
#include "FakeTimer.h"

#include <gtest/gtest.h>

namespace {

// Returned by the owner finder the alarm is given; the tests only compare it with the owner
// recorded on timed boxes, and nothing here dereferences it.
NativeWindow* const kProgramWindow = reinterpret_cast<NativeWindow*>(0x1000);

// Each test gets fresh fakes. The alarm is declared after every fake and timer it takes, because
// members are built in declaration order and it needs them to exist first.
class AlarmClockTest : public ::testing::Test {
protected:
    // Arms the alarm through its whole dialog sequence with one queued reminder answer. It then
    // clears the recorded calls, so later checks see only what follows the setting.
    void setAlarm(TimeOfDay time, const char* text) {
        lists = time;
        dialogs.inputAnswers = {gbkFromUtf8(text)};
        // The lambda reads lists each time the alarm calls it, not when it is made, so whatever
        // lists holds at that call is what gets armed.
        alarm.set([this] { return lists; });
        dialogs.calls.clear();
    }
    // Only message boxes with the reminder title count, so the question and the timed
    // confirmations are left out.
    std::vector<DialogCall> reminders() const {
        std::vector<DialogCall> result;
        for (const DialogCall& call : dialogs.callsOf(DialogCall::Message)) {
            if (call.title == "提示信息："_gbk) {
                result.push_back(call);
            }
        }
        return result;
    }
    // The clock moves before the check, as when a one-second timer fires. For example, from
    // 7:04:59 the check sees 7:05:00.
    void tickAfterOneSecond() {
        clock.advanceMs(1000);
        alarm.check();
    }

    FakeClock clock;
    FakeDialogs dialogs;
    FakeSoundPlayer sound;
    Text status;
    FakeTimer check{clock};
    // The follower starts with a 1000 ms period, so the lists follow the clock before any test
    // acts.
    FakeTimer follower{clock, 1000};
    TimeOfDay lists;
    AlarmClock alarm{dialogs, clock, sound, status, [] { return kProgramWindow; }, check, follower};
};

TEST_F(AlarmClockTest, SettingAsksForTheReminderConfirmsAndShowsTheStatus) {
    lists = {7, 5, 0};
    dialogs.inputAnswers = {"起床"_gbk};
    alarm.set([this] { return lists; });
    const auto boxes = dialogs.boxes();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].text, "是否要设置定时铃声？"_gbk);
    EXPECT_EQ(boxes[0].title, "提示："_gbk);
    EXPECT_EQ(boxes[0].style, MessageStyle::OkCancel);
    EXPECT_EQ(boxes[1].kind, DialogCall::Input);
    EXPECT_EQ(boxes[1].text, "请输入提醒内容"_gbk);
    EXPECT_EQ(boxes[1].title, "提示闹钟"_gbk);
    EXPECT_EQ(boxes[2].kind, DialogCall::Timed);
    EXPECT_EQ(boxes[2].text, "设置铃声成功"_gbk);
    EXPECT_EQ(boxes[2].title, "设置提醒："_gbk);
    EXPECT_EQ(boxes[2].style, MessageStyle::IconInformation);
    EXPECT_EQ(boxes[2].timeoutMs, 350);
    EXPECT_EQ(boxes[2].owner, kProgramWindow);
    EXPECT_EQ(check.period(), 1000);
    EXPECT_EQ(follower.period(), 1000);
    EXPECT_EQ(status, "铃声：7：5：0"_gbk);
    EXPECT_EQ(alarm.reminderText(), "起床"_gbk);
}

// The question's handler moves lists to 2:2:2 while the box is open. The alarm arms 2:2:2, so the
// time is read only after the answer.
TEST_F(AlarmClockTest, ListsAreReadAfterTheQuestion) {
    lists = {1, 1, 1};
    dialogs.duringCall = [this](const DialogCall& call) {
        if (call.kind == DialogCall::Message) {
            lists = {2, 2, 2}; // the lists followed the clock while the question was open
        }
    };
    alarm.set([this] { return lists; });
    EXPECT_EQ(alarm.time(), (TimeOfDay{2, 2, 2}));
}

// At 7:04:59 nothing rings. At 7:05:00 the ringtone starts with one reminder. At 7:05:01 no second
// reminder or start follows. At 7:05:00 on the next day both come again.
TEST_F(AlarmClockTest, RingsAtItsSecondOnlyKeepsRingingAndRingsAgainNextDay) {
    clock.set(2019, 1, 26, 7, 0, 0);
    setAlarm({7, 5, 0}, "");
    clock.setTime(7, 4, 59);
    alarm.check();
    EXPECT_FALSE(sound.playing);
    tickAfterOneSecond();
    EXPECT_TRUE(sound.playing);
    EXPECT_EQ(sound.lastClip, kRingtoneClip);
    ASSERT_EQ(reminders().size(), 1u);
    EXPECT_EQ(reminders()[0].style, MessageStyle::Ok);
    tickAfterOneSecond();
    EXPECT_EQ(reminders().size(), 1u);
    EXPECT_EQ(sound.starts, 1);
    clock.set(2019, 1, 27, 7, 5, 0);
    alarm.check();
    EXPECT_EQ(reminders().size(), 2u);
    EXPECT_EQ(sound.starts, 2);
}

TEST_F(AlarmClockTest, TickWhileTheReminderIsOpenDoesNotRingAgain) {
    clock.set(2019, 1, 26, 7, 4, 59);
    setAlarm({7, 5, 0}, "x");
    // Each reminder box ticks once more from inside itself, at most three times so the nesting
    // ends. Those ticks, from 7:05:01 on, must neither ring nor show another box.
    int nested = 0;
    dialogs.duringCall = [&](const DialogCall& call) {
        if (call.kind == DialogCall::Message && nested++ < 3) {
            tickAfterOneSecond();
        }
    };
    tickAfterOneSecond();
    EXPECT_EQ(reminders().size(), 1u);
    EXPECT_EQ(reminders()[0].text, "x");
    EXPECT_EQ(sound.starts, 1);
}

TEST_F(AlarmClockTest, CancelSilencesClearsTheStatusAndFollowsTheClockAgain) {
    clock.set(2019, 1, 26, 7, 0, 0);
    setAlarm({7, 0, 1}, "x");
    // A user pick stops the follower; the cancel below must start it again at 1000 ms.
    alarm.listPickedByUser();
    EXPECT_EQ(follower.period(), 0);
    tickAfterOneSecond();
    ASSERT_TRUE(sound.playing);
    dialogs.calls.clear();
    alarm.cancel();
    EXPECT_FALSE(sound.playing);
    EXPECT_EQ(check.period(), 0);
    EXPECT_EQ(follower.period(), 1000);
    EXPECT_EQ(status, "");
    const auto boxes = dialogs.boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, DialogCall::Timed);
    EXPECT_EQ(boxes[0].text, "取消铃声成功"_gbk);
    EXPECT_EQ(boxes[0].title, "取消提醒"_gbk);
    EXPECT_EQ(boxes[0].style, MessageStyle::Ok);
    EXPECT_EQ(boxes[0].timeoutMs, 350);
    EXPECT_EQ(boxes[0].owner, kProgramWindow);
}

// Only the question is shown, nothing starts, and the alarm time stays 0:0:0, as before any
// setting.
TEST_F(AlarmClockTest, CancelOnTheQuestionChangesNothing) {
    lists = {7, 5, 0};
    dialogs.messageAnswers = {MessageAnswer::Cancel};
    alarm.set([this] { return lists; });
    EXPECT_EQ(check.period(), 0);
    EXPECT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_EQ(status, "");
    EXPECT_EQ(alarm.time(), (TimeOfDay{0, 0, 0}));
}

TEST_F(AlarmClockTest, CancelInTheInputBoxKeepsThePreviousTextAndTheAlarmSet) {
    setAlarm({7, 5, 0}, "old");
    lists = {8, 0, 0};
    // An empty optional is the cancelled input box. The time still moves to 8:00:00 and the alarm
    // stays checked, but the earlier reminder text is kept.
    dialogs.inputAnswers = {std::nullopt};
    alarm.set([this] { return lists; });
    EXPECT_EQ(alarm.reminderText(), "old");
    EXPECT_EQ(alarm.time(), (TimeOfDay{8, 0, 0}));
    EXPECT_EQ(check.period(), 1000);
    EXPECT_EQ(status, "铃声：8：0：0"_gbk);
}

TEST_F(AlarmClockTest, ListWithoutSelectionShowsMinusOneAndNeverRings) {
    setAlarm({7, -1, 0}, "");
    EXPECT_EQ(status, "铃声：7：-1：0"_gbk);
    // No minute from 0 to 59 equals -1, so the alarm never comes due.
    for (int minute = 0; minute < 60; ++minute) {
        clock.setTime(7, minute, 0);
        alarm.check();
    }
    EXPECT_FALSE(sound.playing);
}

} // namespace
