// The power actions and the timed shutdown and restart, on fakes: the dialogs, the power
// service, timers ticked by hand and a clock of the test's choice.

#include "core/power/PowerSchedule.h"

#include "FakeClock.h"
#include "FakeDialogs.h"
#include "FakeServices.h"
#include "FakeTimer.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

// A fixed address that the test compares against the owner of the timed notice; it is only ever
// compared, as a pointer value.
NativeWindow* const kProgramWindow = reinterpret_cast<NativeWindow*>(0x1000);

class PowerScheduleTest : public ::testing::Test {
protected:
    // Restart maps to restartCheck; every other mode, LogOff included, maps to shutdownCheck.
    FakeTimer& checkOf(PowerMode mode) {
        return mode == PowerMode::Restart ? restartCheck : shutdownCheck;
    }

    FakeClock clock;
    FakeDialogs dialogs;
    FakePowerService power;
    Text status;
    // Both check timers and the follower tick on the shared fake clock, so moving the clock is
    // what makes a tick due.
    FakeTimer shutdownCheck{clock};
    FakeTimer restartCheck{clock};
    // Unlike the two checks, the follower is created already running with a 1000 ms period;
    // UserPickStopsTheListsFollowingTheClockForGood depends on that.
    FakeTimer follower{clock, 1000};
    // Declared last so every fake it holds is constructed before it and destroyed after it. The
    // lambda supplies the program window that the timed notice must be owned by.
    PowerSchedule schedule{
        dialogs,       clock,        power,   status, [] { return kProgramWindow; },
        shutdownCheck, restartCheck, follower};
};

struct FailureCase {
    const char* name;
    PowerResult result;
    const char* reason;
};

// Pairs each failing PowerResult with the reason expected after the colon in the warning text.
const FailureCase kFailures[] = {
    {"refused", PowerResult::Refused, "系统拒绝了请求"},
    {"not_authorised", PowerResult::NotAuthorised, "没有得到系统的授权"},
    {"no_login_manager", PowerResult::NoLoginManager, "找不到登录管理器"},
    {"no_session_manager", PowerResult::NoSessionManager, "找不到会话管理器"},
    {"no_answer", PowerResult::NoAnswer, "系统没有回应"},
    {"busy", PowerResult::Busy, "上一个请求还在等待回应"},
};

struct ActionCase {
    const char* name;
    PowerMode mode;
    const char* action;
    const char* title;
};

// Log off is last, so the timed suites can take only the first two rows with ValuesIn(kActions,
// kActions + 2).
const ActionCase kActions[] = {
    {"shutdown", PowerMode::ShutDown, "关机", "关机提示"},
    {"restart", PowerMode::Restart, "重启", "重启提示"},
    {"log_off", PowerMode::LogOff, "注销", "注销提示"},
};

// With power.result left untouched, the request goes through and the schedule stays silent.
TEST_F(PowerScheduleTest, TakenRequestNowShowsNothing) {
    schedule.requestNow(PowerMode::LogOff);
    EXPECT_EQ(power.requests, std::vector{PowerMode::LogOff});
    EXPECT_TRUE(dialogs.boxes().empty());
}

class RequestNowFailure
    : public PowerScheduleTest,
      public ::testing::WithParamInterface<std::tuple<ActionCase, FailureCase>> {};

// 3 actions × 6 failures gives 18 cases. The text is built as action, the failure phrase, then the
// reason, for example restart with no_answer.
TEST_P(RequestNowFailure, WarningBoxSaysWhichActionFailedAndWhy) {
    const auto& [action, failure] = GetParam();
    power.result = failure.result;
    schedule.requestNow(action.mode);
    EXPECT_EQ(power.requests, std::vector{action.mode});
    const auto boxes = dialogs.boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, DialogCall::Message);
    EXPECT_EQ(boxes[0].text,
              gbkFromUtf8(action.action) + "失败："_gbk + gbkFromUtf8(failure.reason));
    EXPECT_EQ(boxes[0].title, gbkFromUtf8(action.title));
    EXPECT_EQ(boxes[0].style, MessageStyle::Ok | MessageStyle::IconWarning);
}

INSTANTIATE_TEST_SUITE_P(Power, RequestNowFailure,
                         ::testing::Combine(::testing::ValuesIn(kActions),
                                            ::testing::ValuesIn(kFailures)),
                         [](const auto& info) {
                             // Names each case action_failure, such as log_off_busy, so a failing
                             // combination can be read straight from the test name.
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

struct ArmCase {
    const char* name;
    PowerMode mode;
    const char* question;
    const char* status;
    const char* notice;
    const char* noticeTitle;
};

class Arm : public PowerScheduleTest, public ::testing::WithParamInterface<ArmCase> {};

// No answer is queued, so the question's default answer lets arming go ahead. The question box
// comes first and the notice second; the notice closes by itself after 500 ms.
TEST_P(Arm, AsksThenArmsShowsTheStatusAndConfirmsOwnedByTheProgram) {
    const ArmCase& row = GetParam();
    schedule.arm(row.mode, {23, 59, 59});
    const auto boxes = dialogs.boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].kind, DialogCall::Message);
    EXPECT_EQ(boxes[0].text, gbkFromUtf8(row.question));
    EXPECT_EQ(boxes[0].title, "提示："_gbk);
    EXPECT_EQ(boxes[0].style, MessageStyle::OkCancel);
    EXPECT_EQ(checkOf(row.mode).period(), 1000);
    EXPECT_EQ(status, gbkFromUtf8(row.status));
    EXPECT_EQ(boxes[1].kind, DialogCall::Timed);
    EXPECT_EQ(boxes[1].text, gbkFromUtf8(row.notice));
    EXPECT_EQ(boxes[1].title, gbkFromUtf8(row.noticeTitle));
    EXPECT_EQ(boxes[1].style, MessageStyle::Ok);
    EXPECT_EQ(boxes[1].timeoutMs, 500);
    EXPECT_EQ(boxes[1].owner, kProgramWindow);
}

// Armed at 9:00:00 for 10:00:00. The tick at 9:59:59 does nothing and the tick at 10:00:00
// requests once. The tick at 10:00:01 adds nothing. The next day at 10:00:00 a second request
// follows, so the check keeps running after it has fired.
TEST_P(Arm, ComesDueAtTheTargetSecondOnlyAndAgainTheNextDay) {
    const PowerMode mode = GetParam().mode;
    clock.set(2019, 1, 26, 9, 0, 0);
    schedule.arm(mode, {10, 0, 0});
    clock.set(2019, 1, 26, 9, 59, 59);
    schedule.check(mode);
    EXPECT_TRUE(power.requests.empty());
    clock.advanceMs(1000);
    schedule.check(mode);
    EXPECT_EQ(power.requests, std::vector{mode});
    clock.advanceMs(1000);
    schedule.check(mode);
    EXPECT_EQ(power.requests.size(), 1u);
    clock.set(2019, 1, 27, 10, 0, 0);
    schedule.check(mode);
    EXPECT_EQ(power.requests, (std::vector{mode, mode}));
}

// The target is stored even when the user cancels, but the timer stays at period 0 and the status
// text is left alone.
TEST_P(Arm, CancelOnTheQuestionLeavesTimerAndStatusButMovesTheTarget) {
    status = "before";
    dialogs.messageAnswers = {MessageAnswer::Cancel};
    schedule.arm(GetParam().mode, {6, 7, 8});
    EXPECT_EQ(checkOf(GetParam().mode).period(), 0);
    EXPECT_EQ(status, "before");
    EXPECT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_EQ(schedule.target(), (TimeOfDay{6, 7, 8}));
}

// The expected status strings differ in leading spaces: two before the shutdown text, one before
// the restart text.
INSTANTIATE_TEST_SUITE_P(
    Power, Arm,
    ::testing::Values(ArmCase{"shutdown", PowerMode::ShutDown, "是否设置在23时59分59秒 关机？",
                              "  关机23时59分59秒", "将于23时59分59秒 关机", "关机提示"},
                      ArmCase{"restart", PowerMode::Restart, "是否设置在23时59分59秒 重启？",
                              " 重启23时59分59秒", "将于23时59分59秒 重启", "重启提示"}),
    [](const auto& info) { return std::string(info.param.name); });

// Arming log off opens no dialog and writes no status.
TEST_F(PowerScheduleTest, LogOffIsNeverArmed) {
    schedule.arm(PowerMode::LogOff, {1, 2, 3});
    EXPECT_TRUE(dialogs.boxes().empty());
    EXPECT_EQ(status, "");
}

class TimedFailure : public PowerScheduleTest,
                     public ::testing::WithParamInterface<std::tuple<ActionCase, FailureCase>> {};

TEST_P(TimedFailure, SaysWhyClearsTheStatusAndDisarms) {
    const auto& [action, failure] = GetParam();
    power.result = failure.result;
    clock.set(2019, 1, 26, 9, 0, 0);
    schedule.arm(action.mode, {9, 30, 0});
    dialogs.calls.clear();
    clock.setTime(9, 30, 0);
    schedule.check(action.mode);
    EXPECT_EQ(power.requests, std::vector{action.mode});
    EXPECT_EQ(status, "");
    EXPECT_EQ(checkOf(action.mode).period(), 0);
    const auto boxes = dialogs.boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
              "定时"_gbk + gbkFromUtf8(action.action) + "失败："_gbk + gbkFromUtf8(failure.reason));
    EXPECT_EQ(boxes[0].title, gbkFromUtf8(action.title));
    EXPECT_EQ(boxes[0].style, MessageStyle::Ok | MessageStyle::IconWarning);
    clock.set(2019, 1, 27, 9, 30, 0);
    schedule.check(action.mode);
    EXPECT_EQ(power.requests.size(), 1u);
}

// Only shutdown and restart can be timed, so 2 × 6 = 12 cases.
INSTANTIATE_TEST_SUITE_P(Power, TimedFailure,
                         ::testing::Combine(::testing::ValuesIn(kActions, kActions + 2),
                                            ::testing::ValuesIn(kFailures)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

// Both checks compare against one shared target. After re-arming for 11:00, neither check fires at
// 10:00 and both fire at 11:00; the status shows only the newest arm.
TEST_F(PowerScheduleTest, ArmingAgainMovesBothChecksToTheNewestTarget) {
    clock.set(2019, 1, 26, 9, 0, 0);
    schedule.arm(PowerMode::ShutDown, {10, 0, 0});
    schedule.arm(PowerMode::Restart, {11, 0, 0});
    EXPECT_EQ(status, " 重启11时0分0秒"_gbk);
    clock.setTime(10, 0, 0);
    schedule.check(PowerMode::ShutDown);
    schedule.check(PowerMode::Restart);
    EXPECT_TRUE(power.requests.empty());
    clock.setTime(11, 0, 0);
    schedule.check(PowerMode::ShutDown);
    schedule.check(PowerMode::Restart);
    EXPECT_EQ(power.requests, (std::vector{PowerMode::ShutDown, PowerMode::Restart}));
}

// The hook runs while the failure box is open. Its first tick, at 9:30:00.400, still falls within
// the target second, and a later tick follows 700 ms after it. Neither tick may send a request or
// open a box.
TEST_F(PowerScheduleTest, TicksWhileTheFailureBoxIsOpenAskNoMore) {
    power.result = PowerResult::Refused;
    clock.set(2019, 1, 26, 9, 0, 0);
    schedule.arm(PowerMode::ShutDown, {9, 30, 0});
    dialogs.calls.clear();
    dialogs.duringCall = [this](const DialogCall& call) {
        if (call.kind == DialogCall::Message) {
            clock.advanceMs(400);
            schedule.check(PowerMode::ShutDown);
            clock.advanceMs(700);
            schedule.check(PowerMode::ShutDown);
        }
    };
    clock.setTime(9, 30, 0);
    schedule.check(PowerMode::ShutDown);
    EXPECT_EQ(power.requests.size(), 1u);
    EXPECT_EQ(dialogs.boxes().size(), 1u);
}

// The re-arm happens inside the failing request. Clearing the hook first keeps it from running
// again. Handling the failure afterwards must not stop the timer or clear the status that the
// re-arm set.
TEST_F(PowerScheduleTest, ArmingWhileTheFailedRequestAwaitedItsAnswerStaysArmed) {
    clock.set(2019, 1, 26, 9, 0, 0);
    schedule.arm(PowerMode::ShutDown, {9, 30, 0});
    power.result = PowerResult::NoAnswer;
    power.duringRequest = [this] {
        power.duringRequest = nullptr;
        schedule.arm(PowerMode::ShutDown, {10, 0, 0});
    };
    clock.setTime(9, 30, 0);
    schedule.check(PowerMode::ShutDown);
    EXPECT_EQ(status, "  关机10时0分0秒"_gbk);
    EXPECT_EQ(shutdownCheck.period(), 1000);
    EXPECT_EQ(dialogs.boxes().back().text, "定时关机失败：系统没有回应"_gbk);
}

// With the shared target at 11:00, the shutdown check fails first. It stops only its own timer and
// leaves the restart status. The restart failure then clears the status.
TEST_F(PowerScheduleTest, FailedTimedActionLeavesTheStatusOfTheOtherOne) {
    power.result = PowerResult::Refused;
    clock.set(2019, 1, 26, 9, 0, 0);
    schedule.arm(PowerMode::ShutDown, {10, 0, 0});
    schedule.arm(PowerMode::Restart, {11, 0, 0});
    clock.setTime(11, 0, 0);
    schedule.check(PowerMode::ShutDown);
    EXPECT_EQ(status, " 重启11时0分0秒"_gbk);
    EXPECT_EQ(shutdownCheck.period(), 0);
    EXPECT_EQ(restartCheck.period(), 1000);
    schedule.check(PowerMode::Restart);
    EXPECT_EQ(status, "");
    EXPECT_EQ(restartCheck.period(), 0);
}

// The Cancel answer is queued after arming, so the shutdown arm went through. At the target second
// the next day, the restart check, which was never armed, still sends nothing.
TEST_F(PowerScheduleTest, TickOfAStoppedCheckLooksForNothing) {
    clock.set(2019, 1, 26, 9, 30, 0);
    schedule.arm(PowerMode::ShutDown, {9, 30, 0});
    dialogs.messageAnswers = {MessageAnswer::Cancel};
    clock.set(2019, 1, 27, 9, 30, 0);
    schedule.check(PowerMode::Restart); // never armed
    EXPECT_TRUE(power.requests.empty());
}

// Arming afterwards does not start the follower again.
TEST_F(PowerScheduleTest, UserPickStopsTheListsFollowingTheClockForGood) {
    schedule.listPickedByUser();
    EXPECT_EQ(follower.period(), 0);
    schedule.arm(PowerMode::ShutDown, {1, 0, 0});
    EXPECT_EQ(follower.period(), 0);
}

} // namespace
