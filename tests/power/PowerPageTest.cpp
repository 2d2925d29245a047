/*
 * Drives the power page through its buttons, its hour, minute and second lists and its form
 * timers, with fake dialogs, clock, power service, sound and state from the WidgetTest fixture.
 * Tests move the clock and then fire a timer by hand, so each check runs at a chosen second. Lists
 * are set by program, which the page does not treat as a user pick. Assertions read the power
 * requests sent, the dialog boxes recorded in order, timer periods, the status texts and the
 * targets of the schedule and the alarm. Parameterised suites repeat cases for shutdown and
 * restart, or for both groups of lists, and cross each action with each failure result.
 */
#include "qt/power/PowerPage.h"

#include "WidgetTest.h"
#include "core/power/AlarmClock.h"
#include "core/power/PowerSchedule.h"
#include "qt/common/Codec.h"
#include "qt/common/FormTimer.h"
#include "qt/common/QtNativeWindow.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include <tuple>

namespace {

// Turns UTF-8 literals into the encoding the page's texts use, so expected strings compare like
// for like with what the fakes record.
Text g(const char* utf8) {
    return gbkFromUtf8(utf8);
}

// The page under test is shown, so the notices find it as the program's window.
class PowerPageTest : public WidgetTest {
protected:
    // The base is set up first, since the page is built on references to its fakes. The page has
    // no parent, so the unique_ptr alone owns it.
    void SetUp() override {
        WidgetTest::SetUp();
        page = std::make_unique<PowerPage>(dialogs, clock, power, sound, state, nullptr);
        page->show();
    }
    // The page goes before the base is torn down, because it holds references to the base's fakes.
    void TearDown() override {
        page.reset();
        WidgetTest::TearDown();
    }

    // Selects by program, as the lists following the clock do (no item-selected event).
    static void select(QComboBox* hour, QComboBox* minute, QComboBox* second, int h, int m, int s) {
        // Index equals value here: FollowTest shows hour 13 at index 13. An index of -1 leaves a
        // list with no selection, which the page reads as -1.
        hour->setCurrentIndex(h);
        minute->setCurrentIndex(m);
        second->setCurrentIndex(s);
    }
    // Sets the lists that schedule shutdown and restart; selectAlarmTime below sets the alarm's
    // group.
    void selectPowerTime(int h, int m, int s) {
        select(page->组合框时, page->组合框分, page->组合框秒, h, m, s);
    }
    void selectAlarmTime(int h, int m, int s) {
        select(page->组合框时1, page->组合框分1, page->组合框秒1, h, m, s);
    }
    // A tick one second after the previous one.
    void tickAfterOneSecond(FormTimer* timer) {
        // The clock moves first and the tick comes after, so the page sees exactly one second
        // later.
        clock.advanceMs(1'000);
        timer->fire();
    }

    std::unique_ptr<PowerPage> page;
};

// Each button sends its request at once, in click order, with no question and no box at all.
TEST_F(PowerPageTest, ImmediateButtonsAskTheSystemWithoutAQuestion) {
    page->按钮1->click();
    page->按钮2->click();
    page->按钮5->click();
    EXPECT_EQ(power.requests,
              (std::vector{PowerMode::ShutDown, PowerMode::Restart, PowerMode::LogOff}));
    EXPECT_TRUE(dialogs.boxes().empty());
}

// A request the system does not take is reported in a warning box that names the action and
// the reason; one box per request.
struct FailureCase {
    const char* name;
    PowerResult result;
    const char* reason;
};

// Shared by both failure suites. Each result's reason is appended to the warning text, so changing
// one affects every test crossed with it.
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
    // action is the word inside the warning text; title is the warning box's title.
    const char* action;
    const char* title;
};

class ImmediateFailureTest
    : public PowerPageTest,
      public ::testing::WithParamInterface<std::tuple<ActionCase, FailureCase>> {
protected:
    // LogOff breaks out of the switch to the return below, and any other value also gets 按钮5.
    QPushButton* buttonOf(PowerMode mode) const {
        switch (mode) {
        case PowerMode::ShutDown:
            return page->按钮1;
        case PowerMode::Restart:
            return page->按钮2;
        case PowerMode::LogOff:
            break;
        }
        return page->按钮5;
    }
};

// The expected text joins encoded parts: the action, then the 失败： prefix, then the reason. For
// example, shutdown refused gives 关机失败：系统拒绝了请求.
TEST_P(ImmediateFailureTest, WarningBoxSaysWhichActionFailedAndWhy) {
    const auto& [action, failure] = GetParam();
    power.result = failure.result;
    buttonOf(action.mode)->click();
    EXPECT_EQ(power.requests, std::vector{action.mode});
    const auto boxes = dialogs.boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, DialogCall::Message);
    EXPECT_EQ(boxes[0].text, g(action.action) + g("失败：") + g(failure.reason));
    EXPECT_EQ(boxes[0].title, g(action.title));
    EXPECT_EQ(boxes[0].style, MessageStyle::Ok | MessageStyle::IconWarning);
}

// 3 actions times 6 failures give 18 tests, named like shutdown_refused.
INSTANTIATE_TEST_SUITE_P(
    Power, ImmediateFailureTest,
    ::testing::Combine(
        ::testing::Values(ActionCase{"shutdown", PowerMode::ShutDown, "关机", "关机提示"},
                          ActionCase{"restart", PowerMode::Restart, "重启", "重启提示"},
                          ActionCase{"log_off", PowerMode::LogOff, "注销", "注销提示"}),
        ::testing::ValuesIn(kFailures)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

struct ArmCase {
    const char* name;
    bool restart;
    const char* question;
    // The expected status texts differ in their leading spaces, two for shutdown and one for
    // restart, and are compared exactly.
    const char* status;
    const char* notice;
    const char* noticeTitle;
};

class ArmTest : public PowerPageTest, public ::testing::WithParamInterface<ArmCase> {
protected:
    // Restart maps to 按钮4 and 时钟3, shutdown to 按钮3 and 时钟2. otherTimer lets a test check that
    // arming one leaves the other stopped.
    QPushButton* armButton() const { return GetParam().restart ? page->按钮4 : page->按钮3; }
    FormTimer* checkTimer() const { return GetParam().restart ? page->时钟3 : page->时钟2; }
    FormTimer* otherTimer() const { return GetParam().restart ? page->时钟2 : page->时钟3; }
    PowerMode mode() const { return GetParam().restart ? PowerMode::Restart : PowerMode::ShutDown; }
};

// Two boxes come in order: the OK/Cancel question, then a 500 ms notice owned by the page's native
// window.
TEST_P(ArmTest, AsksThenArmsShowsTheStatusAndConfirms) {
    selectPowerTime(23, 59, 59);
    armButton()->click();

    const auto boxes = dialogs.boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].kind, DialogCall::Message);
    EXPECT_EQ(boxes[0].text, g(GetParam().question));
    EXPECT_EQ(boxes[0].title, g("提示："));
    EXPECT_EQ(boxes[0].style, MessageStyle::OkCancel);
    EXPECT_EQ(checkTimer()->period(), 1000);
    EXPECT_EQ(otherTimer()->period(), 0);
    EXPECT_EQ(state.powerStatusText, g(GetParam().status));
    EXPECT_EQ(boxes[1].kind, DialogCall::Timed);
    EXPECT_EQ(boxes[1].text, g(GetParam().notice));
    EXPECT_EQ(boxes[1].title, g(GetParam().noticeTitle));
    EXPECT_EQ(boxes[1].style, MessageStyle::Ok);
    EXPECT_EQ(boxes[1].timeoutMs, 500);
    EXPECT_EQ(boxes[1].owner, nativeWindowOf(page.get()));
}

// The action is armed for 10:00:00 at 9:00. The tick at 9:59:59 sends nothing, 10:00:00 sends one
// request and 10:00:01 sends no more. The timer keeps running, so the next day's 10:00:00 sends a
// second request.
TEST_P(ArmTest, ComesDueAtTheTargetSecondOnlyAndAgainTheNextDay) {
    clock.set(2019, 1, 26, 9, 0, 0);
    selectPowerTime(10, 0, 0);
    armButton()->click();
    clock.set(2019, 1, 26, 9, 59, 59);
    checkTimer()->fire();
    EXPECT_TRUE(power.requests.empty());
    tickAfterOneSecond(checkTimer());
    EXPECT_EQ(power.requests, std::vector{mode()});
    tickAfterOneSecond(checkTimer());
    EXPECT_EQ(power.requests.size(), 1u);
    EXPECT_EQ(checkTimer()->period(), 1000); // never stopped

    clock.set(2019, 1, 27, 10, 0, 0);
    checkTimer()->fire();
    EXPECT_EQ(power.requests, (std::vector{mode(), mode()}));
}

// Answering Cancel leaves the timers stopped and the status as it was, yet schedule().target()
// already reads 6:7:8, so the target moves whatever the answer.
TEST_P(ArmTest, CancelOnTheQuestionLeavesTimersAndStatusButMovesTheTarget) {
    state.powerStatusText = "before";
    selectPowerTime(6, 7, 8);
    dialogs.messageAnswers = {MessageAnswer::Cancel};
    armButton()->click();
    EXPECT_EQ(checkTimer()->period(), 0);
    EXPECT_EQ(state.powerStatusText, "before");
    EXPECT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_EQ(page->schedule().target(), (TimeOfDay{6, 7, 8}));
}

INSTANTIATE_TEST_SUITE_P(
    Power, ArmTest,
    ::testing::Values(ArmCase{"shutdown", false, "是否设置在23时59分59秒 关机？",
                              "  关机23时59分59秒", "将于23时59分59秒 关机", "关机提示"},
                      ArmCase{"restart", true, "是否设置在23时59分59秒 重启？", " 重启23时59分59秒",
                              "将于23时59分59秒 重启", "重启提示"}),
    [](const auto& info) { return std::string(info.param.name); });

// Shutdown is armed for 10:00, then restart for 11:00. Both checks follow the newest target, so at
// 10:00 neither fires and at 11:00 both send, in the order their timers fired.
TEST_F(PowerPageTest, ArmingAgainMovesBothChecksToTheNewestTarget) {
    clock.set(2019, 1, 26, 9, 0, 0);
    selectPowerTime(10, 0, 0);
    page->按钮3->click();
    selectPowerTime(11, 0, 0);
    page->按钮4->click();
    EXPECT_EQ(page->时钟2->period(), 1000);
    EXPECT_EQ(page->时钟3->period(), 1000);
    EXPECT_EQ(state.powerStatusText, g(" 重启11时0分0秒"));

    clock.set(2019, 1, 26, 10, 0, 0);
    page->时钟2->fire();
    page->时钟3->fire();
    EXPECT_TRUE(power.requests.empty());
    clock.set(2019, 1, 26, 11, 0, 0);
    page->时钟2->fire();
    page->时钟3->fire();
    EXPECT_EQ(power.requests, (std::vector{PowerMode::ShutDown, PowerMode::Restart}));
}

// A restart question answered Cancel still moves the armed shutdown from 10:00 to 12:00. The
// status keeps 10 and 时钟3 never starts.
TEST_F(PowerPageTest, CancelledQuestionStillRetargetsAnArmedAction) {
    clock.set(2019, 1, 26, 9, 0, 0);
    selectPowerTime(10, 0, 0);
    page->按钮3->click();
    selectPowerTime(12, 0, 0);
    dialogs.messageAnswers = {MessageAnswer::Cancel};
    page->按钮4->click();
    EXPECT_EQ(state.powerStatusText, g("  关机10时0分0秒")); // the status still says 10
    clock.set(2019, 1, 26, 10, 0, 0);
    page->时钟2->fire();
    EXPECT_TRUE(power.requests.empty());
    clock.set(2019, 1, 26, 12, 0, 0);
    page->时钟2->fire();
    EXPECT_EQ(power.requests, std::vector{PowerMode::ShutDown});
    EXPECT_EQ(page->时钟3->period(), 0);
}

TEST_F(PowerPageTest, ListWithoutSelectionReadsMinusOneAndNeverComesDue) {
    // Stopping 时钟7 keeps a follow tick from replacing the -1 selection. No hour from 0 to 23
    // equals -1, so no tick comes due.
    page->时钟7->setPeriod(0);
    selectPowerTime(-1, 30, 0);
    page->按钮3->click();
    EXPECT_EQ(dialogs.boxes().front().text, g("是否设置在-1时30分0秒 关机？"));
    EXPECT_EQ(state.powerStatusText, g("  关机-1时30分0秒"));
    for (int hour = 0; hour < 24; ++hour) {
        clock.setTime(hour, 30, 0);
        page->时钟2->fire();
    }
    EXPECT_TRUE(power.requests.empty());
}

// A timed action whose request is not taken ends: a warning box says why, the clock line no
// longer shows it, and it does not come round again.
struct TimedCase {
    const char* name;
    bool restart;
    const char* action;
    const char* title;
};

class TimedFailureTest : public PowerPageTest,
                         public ::testing::WithParamInterface<std::tuple<TimedCase, FailureCase>> {
protected:
    // Same mapping as ArmTest, read from the first element of the tuple.
    const TimedCase& arming() const { return std::get<0>(GetParam()); }
    QPushButton* armButton() const { return arming().restart ? page->按钮4 : page->按钮3; }
    FormTimer* checkTimer() const { return arming().restart ? page->时钟3 : page->时钟2; }
    PowerMode mode() const { return arming().restart ? PowerMode::Restart : PowerMode::ShutDown; }
};

// Armed for 9:30:00, the request at 9:30:00 fails. The status is cleared, the timer's period drops
// to 0, and one warning prefixed 定时 names the action and the reason. Firing the timer by hand at
// 9:30:00 the next day still sends nothing, so the action itself is disarmed, not only its timer
// stopped.
TEST_P(TimedFailureTest, SaysWhyClearsTheStatusAndDisarms) {
    const FailureCase& failure = std::get<1>(GetParam());
    power.result = failure.result;
    clock.set(2019, 1, 26, 9, 0, 0);
    selectPowerTime(9, 30, 0);
    armButton()->click();
    // Drops the question and notice from arming, leaving only the boxes from the due tick.
    dialogs.calls.clear();

    clock.setTime(9, 30, 0);
    checkTimer()->fire();
    EXPECT_EQ(power.requests, std::vector{mode()});
    EXPECT_EQ(state.powerStatusText, "");
    EXPECT_EQ(checkTimer()->period(), 0);
    const auto boxes = dialogs.boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, DialogCall::Message);
    EXPECT_EQ(boxes[0].text, g("定时") + g(arming().action) + g("失败：") + g(failure.reason));
    EXPECT_EQ(boxes[0].title, g(arming().title));
    EXPECT_EQ(boxes[0].style, MessageStyle::Ok | MessageStyle::IconWarning);

    clock.set(2019, 1, 27, 9, 30, 0);
    checkTimer()->fire();
    EXPECT_EQ(power.requests.size(), 1u);
}

// 2 actions times 6 failures give 12 tests.
INSTANTIATE_TEST_SUITE_P(
    Power, TimedFailureTest,
    ::testing::Combine(::testing::Values(TimedCase{"shutdown", false, "关机", "关机提示"},
                                         TimedCase{"restart", true, "重启", "重启提示"}),
                       ::testing::ValuesIn(kFailures)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

TEST_F(PowerPageTest, TicksWhileTheFailureBoxIsOpenAskNoMore) {
    power.result = PowerResult::Refused;
    clock.set(2019, 1, 26, 9, 0, 0);
    selectPowerTime(9, 30, 0);
    page->按钮3->click();
    dialogs.calls.clear();
    // While the failure box is open, two ticks come at 9:30:00.4 and 9:30:01.1. The first still
    // lies within the due second, yet neither tick sends a request or opens a box.
    dialogs.duringCall = [this](const DialogCall& call) {
        if (call.kind == DialogCall::Message) {
            clock.advanceMs(400);
            page->时钟2->fire(); // the box stays open past further ticks
            clock.advanceMs(700);
            page->时钟2->fire();
        }
    };
    clock.setTime(9, 30, 0);
    page->时钟2->fire();
    EXPECT_EQ(power.requests.size(), 1u);
    EXPECT_EQ(dialogs.boxes().size(), 1u);
}

TEST_F(PowerPageTest, ArmingWhileTheFailedRequestAwaitedItsAnswerStaysArmed) {
    clock.set(2019, 1, 26, 9, 0, 0);
    selectPowerTime(9, 30, 0);
    page->按钮3->click();
    power.result = PowerResult::NoAnswer;
    // Runs once: it clears itself before clicking, so later requests do not re-enter it. The
    // re-arm for 10:00 happens while the 9:30 request awaits its answer.
    power.duringRequest = [this] {
        power.duringRequest = nullptr;
        selectPowerTime(10, 0, 0);
        page->按钮3->click();
    };
    clock.setTime(9, 30, 0);
    page->时钟2->fire();
    // The older request's failure leaves the newer arming intact: its status and running timer
    // remain, and the warning is still shown.
    EXPECT_EQ(state.powerStatusText, g("  关机10时0分0秒"));
    EXPECT_EQ(page->时钟2->period(), 1000);
    EXPECT_EQ(dialogs.boxes().back().text, g("定时关机失败：系统没有回应"));
}

TEST_F(PowerPageTest, FailedTimedActionLeavesTheStatusOfTheOtherOne) {
    power.result = PowerResult::NotAuthorised;
    clock.set(2019, 1, 26, 9, 0, 0);
    selectPowerTime(10, 0, 0);
    page->按钮3->click();
    selectPowerTime(11, 0, 0);
    page->按钮4->click(); // both now wait for 11:00; the status names the restart
    power.result = PowerResult::Refused;

    clock.setTime(11, 0, 0);
    page->时钟2->fire(); // the shutdown fails
    // The status names the restart, so the shutdown's failure leaves it in place; only 时钟2 stops.
    EXPECT_EQ(state.powerStatusText, g(" 重启11时0分0秒"));
    EXPECT_EQ(page->时钟2->period(), 0);
    EXPECT_EQ(page->时钟3->period(), 1000);

    page->时钟3->fire(); // so does the restart
    // Now the failure is the restart's own, so its status is cleared.
    EXPECT_EQ(state.powerStatusText, "");
    EXPECT_EQ(page->时钟3->period(), 0);
}

// A taken request shows no box, keeps the status and leaves the timer running for the next day.
TEST_F(PowerPageTest, TakenTimedRequestShowsNothingAndStaysArmed) {
    clock.set(2019, 1, 26, 9, 0, 0);
    selectPowerTime(9, 30, 0);
    page->按钮3->click();
    dialogs.calls.clear();
    clock.setTime(9, 30, 0);
    page->时钟2->fire();
    EXPECT_EQ(power.requests, std::vector{PowerMode::ShutDown});
    EXPECT_TRUE(dialogs.boxes().empty());
    EXPECT_EQ(state.powerStatusText, g("  关机9时30分0秒"));
    EXPECT_EQ(page->时钟2->period(), 1000);
}

// Each group of three lists follows the clock on its own timer until the user picks an item
// in one of them; the other group keeps following.
struct FollowCase {
    const char* name;
    bool alarmLists;
};

class FollowTest : public PowerPageTest, public ::testing::WithParamInterface<FollowCase> {
protected:
    // The alarm lists use the combo boxes ending in 1 and 时钟6; the power lists use the plain ones
    // and 时钟7.
    bool alarm() const { return GetParam().alarmLists; }
    QComboBox* hour() const { return alarm() ? page->组合框时1 : page->组合框时; }
    QComboBox* minute() const { return alarm() ? page->组合框分1 : page->组合框分; }
    QComboBox* second() const { return alarm() ? page->组合框秒1 : page->组合框秒; }
    FormTimer* follower() const { return alarm() ? page->时钟6 : page->时钟7; }
    FormTimer* otherFollower() const { return alarm() ? page->时钟7 : page->时钟6; }
};

TEST_P(FollowTest, ListsFollowTheClockUntilTheFirstPick) {
    clock.setTime(13, 14, 15);
    follower()->fire();
    EXPECT_EQ(hour()->currentIndex(), 13);
    EXPECT_EQ(minute()->currentIndex(), 14);
    EXPECT_EQ(second()->currentIndex(), 15);
    EXPECT_EQ(follower()->period(), 1000); // selecting by program is no pick

    // Key_Down moves the minute from 14 to 15 as a user action, which stops only this group's
    // follower. The other follower's tick at 20:00:00 must leave this minute at 15.
    QTest::keyClick(minute(), Qt::Key_Down); // the user picks 15 minutes
    EXPECT_EQ(follower()->period(), 0);
    EXPECT_EQ(otherFollower()->period(), 1000);
    EXPECT_EQ(minute()->currentData().toInt(), 15);
    clock.setTime(20, 0, 0);
    otherFollower()->fire();
    EXPECT_EQ(minute()->currentIndex(), 15);
}

INSTANTIATE_TEST_SUITE_P(Lists, FollowTest,
                         ::testing::Values(FollowCase{"power_lists", false},
                                           FollowCase{"alarm_lists", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The follower shows 13:14:15, and arming 300 ms later takes that shown time. The next tick, at
// 13:14:16.3, is past it, so nothing is sent until 13:14:15 the next day.
TEST_F(PowerPageTest, ArmingWhileFollowingArmsTheShownTimeWhichIsAlreadyPast) {
    clock.set(2019, 1, 26, 13, 14, 15);
    page->时钟7->fire();
    clock.advanceMs(300);
    page->按钮3->click();
    EXPECT_EQ(page->schedule().target(), (TimeOfDay{13, 14, 15}));
    tickAfterOneSecond(page->时钟2);
    EXPECT_TRUE(power.requests.empty());
    clock.set(2019, 1, 27, 13, 14, 15);
    page->时钟2->fire();
    EXPECT_EQ(power.requests, std::vector{PowerMode::ShutDown});
}

TEST_F(PowerPageTest, ListsMovingDuringTheQuestionDoNotChangeWhatIsArmed) {
    clock.setTime(8, 0, 0);
    page->时钟7->fire();
    // While the question is open, the clock moves two seconds and 时钟7 moves the seconds list to 2.
    // The target and status still keep 8:0:0, the time shown when the button was clicked.
    dialogs.duringCall = [this](const DialogCall& call) {
        if (call.kind == DialogCall::Message) {
            clock.advanceMs(2'000);
            page->时钟7->fire(); // ticks while the question is open
        }
    };
    page->按钮4->click();
    EXPECT_EQ(page->组合框秒->currentIndex(), 2);
    EXPECT_EQ(page->schedule().target(), (TimeOfDay{8, 0, 0}));
    EXPECT_EQ(state.powerStatusText, g(" 重启8时0分0秒"));
}

// The alarm ---------------------------------------------------------------------------------

class AlarmTest : public PowerPageTest {
protected:
    // Sets the alarm for h:m:s with the reminder `text`, all boxes answered OK.
    void setAlarm(int h, int m, int s, const char* text) {
        // Stops 时钟6 so no follow tick replaces the chosen time. The input answer is queued, and
        // the recorded calls are cleared afterwards.
        page->时钟6->setPeriod(0);
        selectAlarmTime(h, m, s);
        dialogs.inputAnswers = {g(text)};
        page->按钮6->click();
        dialogs.calls.clear();
    }
    std::vector<DialogCall> reminders() const {
        std::vector<DialogCall> result;
        for (const DialogCall& call : dialogs.callsOf(DialogCall::Message)) {
            // Reminders are told apart from the other message boxes by this title alone.
            if (call.title == g("提示信息：")) {
                result.push_back(call);
            }
        }
        return result;
    }
};

// Three boxes come in order: the question, the input for the reminder text, then a 350 ms notice
// owned by the page. 时钟4 starts at 1000 ms.
TEST_F(AlarmTest, SettingAsksForTheReminderConfirmsAndShowsTheStatus) {
    selectAlarmTime(7, 5, 0);
    dialogs.inputAnswers = {g("起床")};
    page->按钮6->click();

    const auto boxes = dialogs.boxes();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].text, g("是否要设置定时铃声？"));
    EXPECT_EQ(boxes[0].title, g("提示："));
    EXPECT_EQ(boxes[0].style, MessageStyle::OkCancel);
    EXPECT_EQ(boxes[1].kind, DialogCall::Input);
    EXPECT_EQ(boxes[1].text, g("请输入提醒内容"));
    EXPECT_EQ(boxes[1].title, g("提示闹钟"));
    EXPECT_EQ(boxes[2].kind, DialogCall::Timed);
    EXPECT_EQ(boxes[2].text, g("设置铃声成功"));
    EXPECT_EQ(boxes[2].title, g("设置提醒："));
    EXPECT_EQ(boxes[2].style, MessageStyle::IconInformation);
    EXPECT_EQ(boxes[2].timeoutMs, 350);
    EXPECT_EQ(boxes[2].owner, nativeWindowOf(page.get()));
    EXPECT_EQ(page->时钟4->period(), 1000);
    EXPECT_EQ(page->时钟6->period(), 1000); // setting does not stop the lists
    EXPECT_EQ(state.alarmStatusText, g("铃声：7：5：0"));
    EXPECT_EQ(page->alarm().reminderText(), g("起床"));
}

// An empty reminder text gives a reminder box with empty text. 按钮7 at the end stops the ringing,
// which is still going.
TEST_F(AlarmTest, RingsAtItsSecondOnlyKeepsRingingAndRingsAgainNextDay) {
    clock.set(2019, 1, 26, 7, 0, 0);
    setAlarm(7, 5, 0, "");
    clock.setTime(7, 4, 59);
    page->时钟4->fire();
    EXPECT_FALSE(sound.playing);

    tickAfterOneSecond(page->时钟4); // 7:05:00
    EXPECT_TRUE(sound.playing);
    EXPECT_EQ(sound.lastClip, kRingtoneClip);
    ASSERT_EQ(reminders().size(), 1u);
    EXPECT_EQ(reminders()[0].text, "");
    EXPECT_EQ(reminders()[0].style, MessageStyle::Ok);

    tickAfterOneSecond(page->时钟4); // 7:05:01: the box is closed, the ringing goes on
    EXPECT_EQ(reminders().size(), 1u);
    EXPECT_EQ(sound.starts, 1);
    EXPECT_TRUE(sound.playing);

    clock.set(2019, 1, 27, 7, 5, 0);
    page->时钟4->fire();
    EXPECT_EQ(reminders().size(), 2u);
    EXPECT_EQ(sound.starts, 2);

    page->按钮7->click();
    EXPECT_FALSE(sound.playing);
}

TEST_F(AlarmTest, ReminderShowsTheEnteredText) {
    clock.set(2019, 1, 26, 6, 0, 0);
    setAlarm(6, 30, 0, "开会");
    clock.setTime(6, 30, 0);
    page->时钟4->fire();
    ASSERT_EQ(reminders().size(), 1u);
    EXPECT_EQ(reminders()[0].text, g("开会"));
}

TEST_F(AlarmTest, TickWhileTheReminderIsOpenDoesNotRingAgain) {
    clock.set(2019, 1, 26, 7, 4, 59);
    setAlarm(7, 5, 0, "x");
    int nested = 0;
    dialogs.duringCall = [&](const DialogCall& call) {
        // At most three nested ticks, so the recursion through duringCall ends. Each lands at a
        // later second while the reminder is open.
        if (call.kind == DialogCall::Message && nested++ < 3) {
            tickAfterOneSecond(page->时钟4); // the reminder stays open for seconds
        }
    };
    tickAfterOneSecond(page->时钟4);
    EXPECT_EQ(reminders().size(), 1u);
    EXPECT_EQ(sound.starts, 1);
}

TEST_F(AlarmTest, CancelSilencesClearsTheStatusAndFollowsTheClockAgain) {
    clock.set(2019, 1, 26, 7, 0, 0);
    setAlarm(7, 0, 1, "x");
    // 7:00:01 is due, so the ringing is on before the cancel.
    tickAfterOneSecond(page->时钟4);
    ASSERT_TRUE(sound.playing);
    dialogs.calls.clear();

    page->按钮7->click();
    EXPECT_FALSE(sound.playing);
    EXPECT_EQ(page->时钟4->period(), 0);
    EXPECT_EQ(page->时钟6->period(), 1000);
    EXPECT_EQ(state.alarmStatusText, "");
    const auto boxes = dialogs.boxes();
    ASSERT_EQ(boxes.size(), 1u); // no question
    EXPECT_EQ(boxes[0].kind, DialogCall::Timed);
    EXPECT_EQ(boxes[0].text, g("取消铃声成功"));
    EXPECT_EQ(boxes[0].title, g("取消提醒"));
    EXPECT_EQ(boxes[0].style, MessageStyle::Ok);
    EXPECT_EQ(boxes[0].timeoutMs, 350);

    // A follow tick at 13:14:15 sets the alarm lists again, which shows that cancel restarted
    // following.
    clock.setTime(13, 14, 15);
    page->时钟6->fire();
    EXPECT_EQ(page->组合框时1->currentIndex(), 13);
    EXPECT_EQ(page->组合框秒1->currentIndex(), 15);
}

// Cancel needs no armed alarm: it stops the sound once, clears even a stale status and still
// confirms.
TEST_F(AlarmTest, CancelWithoutAnAlarmStillConfirms) {
    state.alarmStatusText = "stale";
    page->按钮7->click();
    EXPECT_EQ(state.alarmStatusText, "");
    EXPECT_EQ(sound.stops, 1);
    ASSERT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_EQ(dialogs.boxes()[0].text, g("取消铃声成功"));
}

// Only the question is shown, and the alarm time stays 0:0:0.
TEST_F(AlarmTest, CancelOnTheQuestionChangesNothing) {
    selectAlarmTime(7, 5, 0);
    dialogs.messageAnswers = {MessageAnswer::Cancel};
    page->按钮6->click();
    EXPECT_EQ(page->时钟4->period(), 0);
    EXPECT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_EQ(state.alarmStatusText, "");
    EXPECT_EQ(page->alarm().time(), (TimeOfDay{0, 0, 0}));
}

TEST_F(AlarmTest, CancelInTheInputBoxKeepsThePreviousTextAndTheAlarmSet) {
    setAlarm(7, 5, 0, "old");
    selectAlarmTime(8, 0, 0);
    // An empty optional is the cancelled input box. The time moves to 8:0:0 and stays checked, but
    // the old reminder text is kept.
    dialogs.inputAnswers = {std::nullopt};
    page->按钮6->click();
    EXPECT_EQ(page->alarm().reminderText(), "old");
    EXPECT_EQ(page->alarm().time(), (TimeOfDay{8, 0, 0}));
    EXPECT_EQ(page->时钟4->period(), 1000);
    EXPECT_EQ(state.alarmStatusText, g("铃声：8：0：0"));
}

// Set 400 ms after the follow tick, the alarm takes the shown 6:45:10. The tick at 6:45:11.4 is
// past it, so the first ring is the next day's.
TEST_F(AlarmTest, SettingWhileFollowingSetsTheShownTimeFirstRingingNextDay) {
    clock.set(2019, 1, 26, 6, 45, 10);
    page->时钟6->fire();
    clock.advanceMs(400);
    page->按钮6->click();
    EXPECT_EQ(page->alarm().time(), (TimeOfDay{6, 45, 10}));
    tickAfterOneSecond(page->时钟4);
    EXPECT_FALSE(sound.playing);
    clock.set(2019, 1, 27, 6, 45, 10);
    page->时钟4->fire();
    EXPECT_TRUE(sound.playing);
}

TEST_F(AlarmTest, ListWithoutSelectionShowsMinusOneAndNeverRings) {
    // Stopping 时钟6 keeps the -1 minute in place, and no minute from 0 to 59 matches it.
    page->时钟6->setPeriod(0);
    selectAlarmTime(7, -1, 0);
    page->按钮6->click();
    EXPECT_EQ(state.alarmStatusText, g("铃声：7：-1：0"));
    for (int minute = 0; minute < 60; ++minute) {
        clock.setTime(7, minute, 0);
        page->时钟4->fire();
    }
    EXPECT_FALSE(sound.playing);
}

} // namespace
