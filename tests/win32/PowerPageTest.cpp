// The power page on Windows: real controls on Wine's display, driven by their messages, with
// the fake dialogs, power service and sound player, timers ticked by hand on a fake clock.

#include "win32/power/PowerPage.h"

#include "FakeClock.h"
#include "FakeDialogs.h"
#include "FakeServices.h"
#include "RecordingTimerHost.h"
#include "core/common/GbkCodec.h"
#include "core/common/ProgramState.h"
#include "core/power/AlarmClock.h"
#include "core/power/PowerSchedule.h"
#include "win32/common/Win32Dialogs.h"
#include "win32/controls/Tab.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

// The page stands on a page control in a shown top-level window of the test's own: the notices
// find that window as the program's. The window is made once for the whole run, since showing
// and destroying a top-level window takes Wine's window manager a good part of a second.
class PowerPageTest : public ::testing::Test {
protected:
    // Runs before each suite, but every fixture below derives from this one and shares its static
    // members, so the null check on host makes the window and page control exactly once for the
    // whole run.
    static void SetUpTestSuite() {
        if (!host) {
            // No parent, menu or instance handle are given; WS_VISIBLE shows the window at once,
            // and its 520 by 340 size holds the 440 by 280 page control placed at its corner.
            host = CreateWindowExA(0, "STATIC", "host", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 520, 340,
                                   nullptr, nullptr, nullptr, nullptr);
            // Each test's page is made as a child of this control's handle, so every test reuses
            // the same control with its single item.
            pageControl = Tab::create({0, 0, 440, 280}, host, 1);
            pageControl.insertItem(0, "定时关机"_gbk);
        }
    }
    void SetUp() override {
        // The fake dialogs get the same clock the page reads, so both see one time.
        dialogs.clock = &clock;
        // A fresh page for each test, holding references to the fakes above; page is declared last
        // among the members, so it never outlives them.
        page = std::make_unique<PowerPage>(pageControl.handle(), nullptr, dialogs, clock, power,
                                           sound, state, timers);
        // SW_SHOWNA shows the page without activating it, so focus stays where it was.
        ShowWindow(page->handle(), SW_SHOWNA);
    }
    // Destroying the page here removes its child windows before the next test builds a new page on
    // the same page control.
    void TearDown() override { page.reset(); }

    // Sets the three lists by program only: no change notice reaches the page, so a following
    // timer keeps running, as the Follow test checks.
    static void select(const ComboBox& hour, const ComboBox& minute, const ComboBox& second, int h,
                       int m, int s) {
        hour.setCurrent(h);
        minute.setCurrent(m);
        second.setCurrent(s);
    }
    void selectPowerTime(int h, int m, int s) {
        select(page->组合框时, page->组合框分, page->组合框秒, h, m, s);
    }
    void selectAlarmTime(int h, int m, int s) {
        select(page->组合框时1, page->组合框分1, page->组合框秒1, h, m, s);
    }
    // Picks item `index` as a user does: the list tells its page the selection changed.
    void pick(const ComboBox& list, int index) {
        // Setting the selection by program sends no notice, so the WM_COMMAND that Windows would
        // send is sent to the page by hand: the list's id in the low word, CBN_SELCHANGE in the
        // high word, and the list's handle as lParam.
        list.setCurrent(index);
        SendMessageA(page->handle(), WM_COMMAND,
                     MAKEWPARAM(GetDlgCtrlID(list.handle()), CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(list.handle()));
    }
    // Moves the fake clock by exactly one timer period before ticking, e.g. 7:04:59 becomes
    // 7:05:00 for the alarm check.
    void tickAfterOneSecond(PeriodicTimer& timer) {
        clock.advanceMs(1'000);
        timer.fire();
    }
    // The native window of the shared host, which the tests compare with the owner recorded on
    // timed notices.
    NativeWindow* programWindow() const { return nativeWindowOf(host); }

    FakeClock clock;
    FakeDialogs dialogs;
    FakePowerService power;
    FakeSoundPlayer sound;
    // Holds powerStatusText and alarmStatusText, which the page writes and the tests read back.
    ProgramState state;
    // Records each period the page's timers ask for; TimersWakeThroughTheHost reads those records.
    RecordingTimerHost timers;
    // Shared by every fixture and never destroyed during the run.
    static inline HWND host = nullptr;
    static inline Tab pageControl;
    std::unique_ptr<PowerPage> page;
};

// Every control at its form place with its text.
struct ControlCase {
    const char* name;
    // Reaches into the page for one control and returns it as its Window base, so rows for buttons
    // and labels fit in one table.
    const Window& (*control)(const PowerPage&);
    // Left, top, width and height, compared whole with the control's place.
    FormRect place;
    const char* text;
};

class FormControls : public PowerPageTest, public ::testing::WithParamInterface<ControlCase> {};

// The expected text is turned from UTF-8 into GBK, the encoding the controls' text is compared in.
TEST_P(FormControls, StandsAtItsPlaceWithItsText) {
    const Window& control = GetParam().control(*page);
    EXPECT_EQ(control.place(), GetParam().place);
    EXPECT_EQ(control.text(), gbkFromUtf8(GetParam().text));
}

// A row of the table: the control by its name, where it stands and what it reads.
#define QV_CONTROL(member, l, t, w, h, text)                                                       \
    ControlCase {                                                                                  \
#member, [](const PowerPage& page) -> const Window& { return page.member; }, {l, t, w,     \
                                                                                      h },         \
                                                                                      text         \
    }

// The name generator uses the row index, so these fourteen tests are named 0 to 13 rather than by
// the name field.
INSTANTIATE_TEST_SUITE_P(Power, FormControls,
                         ::testing::Values(QV_CONTROL(标签5导航, 2, 10, 435, 24, "当前："),
                                           QV_CONTROL(按钮1, 0, 40, 80, 25, "关机"),
                                           QV_CONTROL(按钮2, 0, 72, 80, 25, "重启"),
                                           QV_CONTROL(按钮5, 0, 104, 80, 25, "注销"),
                                           QV_CONTROL(透明标签5, 200, 72, 20, 20, "时"),
                                           QV_CONTROL(透明标签6, 275, 72, 20, 20, "分"),
                                           QV_CONTROL(透明标签7, 350, 72, 20, 20, "秒"),
                                           QV_CONTROL(按钮7, 152, 115, 80, 25, "取消闹钟"),
                                           QV_CONTROL(按钮6, 280, 115, 80, 25, "设置闹钟"),
                                           QV_CONTROL(透明标签2, 200, 160, 20, 20, "时"),
                                           QV_CONTROL(透明标签3, 275, 160, 20, 20, "分"),
                                           QV_CONTROL(透明标签4, 350, 160, 20, 20, "秒"),
                                           QV_CONTROL(按钮3, 150, 208, 80, 25, "定时关机"),
                                           QV_CONTROL(按钮4, 280, 208, 80, 25, "定时重启")),
                         [](const auto& info) { return std::to_string(info.index); });

// The six time lists: their place, k items reading k and storing k, the current time shown.
struct ListCase {
    const char* name;
    // A pointer to one of the page's six list members, applied to the page in the test.
    const ComboBox PowerPage::*list;
    int left, top, count;
    // The item each list should show at 9:05:07: 9 for hours, 5 for minutes, 7 for seconds.
    int shows; // of the fake clock's 9:05:07
};

class TimeListForm : public PowerPageTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(TimeListForm, ItemsReadAndStoreTheirNumberAndShowTheTime) {
    const ListCase& row = GetParam();
    // Applies the row's pointer to member to this test's page.
    const ComboBox& list = (*page).*(row.list);
    EXPECT_EQ(list.place().left, row.left);
    EXPECT_EQ(list.place().top, row.top);
    EXPECT_EQ(list.place().width, 40);
    ASSERT_EQ(list.count(), row.count);
    // Item k reads k and stores k, e.g. the minute list runs 0 to 59, so a list's current index
    // equals the time value it shows.
    for (int k = 0; k < row.count; ++k) {
        EXPECT_EQ(list.itemText(k), decimal(k));
        EXPECT_EQ(list.itemData(k), k);
    }
    EXPECT_EQ(list.current(), row.shows);
}

// Alarm lists stand at top 72 and power lists at top 160, each at lefts 150, 225 and 300, just
// left of the 时, 分 and 秒 labels at 200, 275 and 350.
INSTANTIATE_TEST_SUITE_P(
    Power, TimeListForm,
    ::testing::Values(ListCase{"alarm_hour", &PowerPage::组合框时1, 150, 72, 24, 9},
                      ListCase{"alarm_minute", &PowerPage::组合框分1, 225, 72, 60, 5},
                      ListCase{"alarm_second", &PowerPage::组合框秒1, 300, 72, 60, 7},
                      ListCase{"power_hour", &PowerPage::组合框时, 150, 160, 24, 9},
                      ListCase{"power_minute", &PowerPage::组合框分, 225, 160, 60, 5},
                      ListCase{"power_second", &PowerPage::组合框秒, 300, 160, 60, 7}),
    [](const auto& info) { return std::string(info.param.name); });

// A period of 0 is a stopped timer: the two power check timers and the alarm check timer start
// stopped, while the two list followers start ticking every second.
TEST_F(PowerPageTest, TimersStartAsTheFormHasThem) {
    EXPECT_EQ(page->时钟2.period(), 0);
    EXPECT_EQ(page->时钟3.period(), 0);
    EXPECT_EQ(page->时钟4.period(), 0);
    EXPECT_EQ(page->时钟6.period(), 1000);
    EXPECT_EQ(page->时钟7.period(), 1000);
}

// Writing "x" straight into the label and then showing the same line again leaves "x", so the page
// compares against the line it last wrote, not against the label's current text.
TEST_F(PowerPageTest, ClockLineIsWrittenOnlyWhenItChanges) {
    page->showClockLine("当前：1"_gbk);
    EXPECT_EQ(page->标签5导航.text(), "当前：1"_gbk);
    SetWindowTextA(page->标签5导航.handle(), "x");
    page->showClockLine("当前：1"_gbk);
    EXPECT_EQ(page->标签5导航.text(), "x") << "the same line is not written again";
}

// With the fake service's default result, the three buttons make three requests in click order and
// raise no box, neither a question before nor a warning after.
TEST_F(PowerPageTest, ImmediateButtonsAskTheSystemWithoutAQuestion) {
    page->按钮1.click();
    page->按钮2.click();
    page->按钮5.click();
    EXPECT_EQ(power.requests,
              (std::vector{PowerMode::ShutDown, PowerMode::Restart, PowerMode::LogOff}));
    EXPECT_TRUE(dialogs.boxes().empty());
}

struct FailureCase {
    const char* name;
    PowerResult result;
    const char* reason;
};

// Each reason is joined to the action as action + "失败：" + reason, e.g. "关机失败：系统拒绝了请求".
const FailureCase kFailures[] = {
    {"refused", PowerResult::Refused, "系统拒绝了请求"},
    {"not_authorised", PowerResult::NotAuthorised, "没有得到系统的授权"},
    {"busy", PowerResult::Busy, "上一个请求还在等待回应"},
};

struct ActionCase {
    const char* name;
    int button;
    PowerMode mode;
    const char* action;
    const char* title;
};

// Combine crosses three buttons with three failures, giving nine cases.
class ImmediateFailure : public PowerPageTest,
                         public ::testing::WithParamInterface<std::tuple<ActionCase, FailureCase>> {
};

TEST_P(ImmediateFailure, WarningBoxSaysWhichActionFailedAndWhy) {
    const auto& [action, failure] = GetParam();
    power.result = failure.result;
    // The button is found by its id from PowerPageIds through GetDlgItem on the page, so the ids
    // are checked along with the behaviour.
    Button(GetDlgItem(page->handle(), action.button)).click();
    // A failed request is made once only, with no retry.
    EXPECT_EQ(power.requests, std::vector{action.mode});
    const auto boxes = dialogs.boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, DialogCall::Message);
    EXPECT_EQ(boxes[0].text,
              gbkFromUtf8(action.action) + "失败："_gbk + gbkFromUtf8(failure.reason));
    EXPECT_EQ(boxes[0].title, gbkFromUtf8(action.title));
    EXPECT_EQ(boxes[0].style, MessageStyle::Ok | MessageStyle::IconWarning);
}

INSTANTIATE_TEST_SUITE_P(
    Power, ImmediateFailure,
    ::testing::Combine(::testing::Values(ActionCase{"shutdown", PowerPageIds::按钮1,
                                                    PowerMode::ShutDown, "关机", "关机提示"},
                                         ActionCase{"restart", PowerPageIds::按钮2,
                                                    PowerMode::Restart, "重启", "重启提示"},
                                         ActionCase{"log_off", PowerPageIds::按钮5,
                                                    PowerMode::LogOff, "注销", "注销提示"}),
                       ::testing::ValuesIn(kFailures)),
    [](const auto& info) {
        // Names each case as action_failure, e.g. shutdown_refused.
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

struct ArmCase {
    const char* name;
    bool restart;
    const char* question;
    const char* status;
    const char* notice;
    const char* noticeTitle;
};

class Arm : public PowerPageTest, public ::testing::WithParamInterface<ArmCase> {
protected:
    // Shutdown arms with 按钮3 and checks on 时钟2; restart uses 按钮4 and 时钟3.
    const Button& armButton() const { return GetParam().restart ? page->按钮4 : page->按钮3; }
    PeriodicTimer& checkTimer() const { return GetParam().restart ? page->时钟3 : page->时钟2; }
    PeriodicTimer& otherTimer() const { return GetParam().restart ? page->时钟2 : page->时钟3; }
    PowerMode mode() const { return GetParam().restart ? PowerMode::Restart : PowerMode::ShutDown; }
};

TEST_P(Arm, AsksThenArmsShowsTheStatusAndConfirmsOwnedByTheProgramsWindow) {
    // Picking 23:59:59 lets the question, status and notice all carry those numbers.
    selectPowerTime(23, 59, 59);
    armButton().click();
    const auto boxes = dialogs.boxes();
    // Two boxes: the OkCancel question, passed with no answer queued, and then the timed notice of
    // 500 ms owned by the program's window.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, gbkFromUtf8(GetParam().question));
    EXPECT_EQ(boxes[0].title, "提示："_gbk);
    EXPECT_EQ(boxes[0].style, MessageStyle::OkCancel);
    EXPECT_EQ(checkTimer().period(), 1000);
    // Arming one kind stops the other kind's check timer, so only one power action is armed at a
    // time.
    EXPECT_EQ(otherTimer().period(), 0);
    // The shutdown status starts with two spaces and the restart status with one, as the rows
    // below give.
    EXPECT_EQ(state.powerStatusText, gbkFromUtf8(GetParam().status));
    EXPECT_EQ(boxes[1].kind, DialogCall::Timed);
    EXPECT_EQ(boxes[1].text, gbkFromUtf8(GetParam().notice));
    EXPECT_EQ(boxes[1].title, gbkFromUtf8(GetParam().noticeTitle));
    EXPECT_EQ(boxes[1].style, MessageStyle::Ok);
    EXPECT_EQ(boxes[1].timeoutMs, 500);
    EXPECT_EQ(boxes[1].owner, programWindow());
}

// Armed at 9:00:00 for 10:00:00, a check at 9:59:59 asks nothing, the tick to 10:00:00 asks once,
// and the tick to 10:00:01 asks nothing more; the timer keeps running, so 10:00:00 the next day
// asks again.
TEST_P(Arm, ComesDueAtTheTargetSecondOnlyAndAgainTheNextDay) {
    clock.set(2019, 1, 26, 9, 0, 0);
    selectPowerTime(10, 0, 0);
    armButton().click();
    clock.set(2019, 1, 26, 9, 59, 59);
    checkTimer().fire();
    EXPECT_TRUE(power.requests.empty());
    tickAfterOneSecond(checkTimer());
    EXPECT_EQ(power.requests, std::vector{mode()});
    tickAfterOneSecond(checkTimer());
    EXPECT_EQ(power.requests.size(), 1u);
    EXPECT_EQ(checkTimer().period(), 1000);
    clock.set(2019, 1, 27, 10, 0, 0);
    checkTimer().fire();
    EXPECT_EQ(power.requests, (std::vector{mode(), mode()}));
}

// Answering Cancel starts no timer and leaves the status as it was, yet the schedule's target
// already holds 6:07:08, so the target is stored before the question is asked.
TEST_P(Arm, CancelOnTheQuestionLeavesTimersAndStatusButMovesTheTarget) {
    state.powerStatusText = "before";
    selectPowerTime(6, 7, 8);
    dialogs.messageAnswers = {MessageAnswer::Cancel};
    armButton().click();
    EXPECT_EQ(checkTimer().period(), 0);
    EXPECT_EQ(state.powerStatusText, "before");
    EXPECT_EQ(page->schedule().target(), (TimeOfDay{6, 7, 8}));
}

// The calls made while arming are cleared, so the one box left after the check at 9:30:00 is the
// failure notice.
TEST_P(Arm, FailedTimedRequestSaysWhyAndDisarms) {
    power.result = PowerResult::Refused;
    clock.set(2019, 1, 26, 9, 0, 0);
    selectPowerTime(9, 30, 0);
    armButton().click();
    dialogs.calls.clear();
    clock.setTime(9, 30, 0);
    checkTimer().fire();
    EXPECT_EQ(state.powerStatusText, "");
    EXPECT_EQ(checkTimer().period(), 0);
    ASSERT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_EQ(dialogs.boxes()[0].text, "定时"_gbk +
                                           gbkFromUtf8(GetParam().restart ? "重启" : "关机") +
                                           "失败：系统拒绝了请求"_gbk);
}

INSTANTIATE_TEST_SUITE_P(
    Power, Arm,
    ::testing::Values(ArmCase{"shutdown", false, "是否设置在23时59分59秒 关机？",
                              "  关机23时59分59秒", "将于23时59分59秒 关机", "关机提示"},
                      ArmCase{"restart", true, "是否设置在23时59分59秒 重启？", " 重启23时59分59秒",
                              "将于23时59分59秒 重启", "重启提示"}),
    [](const auto& info) { return std::string(info.param.name); });

// Selecting -1 leaves the hour list without an item; the question then reads -1, and since no hour
// from 0 to 23 equals -1, no check at any :30:00 asks for shutdown.
TEST_F(PowerPageTest, ListWithoutSelectionReadsMinusOneAndNeverComesDue) {
    page->时钟7.setPeriod(0);
    selectPowerTime(-1, 30, 0);
    page->按钮3.click();
    EXPECT_EQ(dialogs.boxes().front().text, "是否设置在-1时30分0秒 关机？"_gbk);
    for (int hour = 0; hour < 24; ++hour) {
        clock.setTime(hour, 30, 0);
        page->时钟2.fire();
    }
    EXPECT_TRUE(power.requests.empty());
}

// Each group of three lists follows the clock on its own timer until the user picks an item in
// one of them; the other group keeps following.
struct FollowCase {
    const char* name;
    bool alarmLists;
};

class Follow : public PowerPageTest, public ::testing::WithParamInterface<FollowCase> {
protected:
    bool alarm() const { return GetParam().alarmLists; }
    const ComboBox& hour() const { return alarm() ? page->组合框时1 : page->组合框时; }
    const ComboBox& minute() const { return alarm() ? page->组合框分1 : page->组合框分; }
    const ComboBox& second() const { return alarm() ? page->组合框秒1 : page->组合框秒; }
    // The alarm lists follow on 时钟6 and the power lists on 时钟7.
    PeriodicTimer& follower() const { return alarm() ? page->时钟6 : page->时钟7; }
    PeriodicTimer& otherFollower() const { return alarm() ? page->时钟7 : page->时钟6; }
};

// At 13:14:15 one tick sets the lists to 13, 14 and 15; picking minute 15 stops only this group's
// follower, and a later tick of the other follower at 20:00:00 leaves this minute at 15.
TEST_P(Follow, ListsFollowTheClockUntilTheFirstPick) {
    clock.setTime(13, 14, 15);
    follower().fire();
    EXPECT_EQ(hour().current(), 13);
    EXPECT_EQ(minute().current(), 14);
    EXPECT_EQ(second().current(), 15);
    EXPECT_EQ(follower().period(), 1000); // selecting by program is no pick

    pick(minute(), 15);
    EXPECT_EQ(follower().period(), 0);
    EXPECT_EQ(otherFollower().period(), 1000);
    clock.setTime(20, 0, 0);
    otherFollower().fire();
    EXPECT_EQ(minute().current(), 15);
}

INSTANTIATE_TEST_SUITE_P(Lists, Follow,
                         ::testing::Values(FollowCase{"power_lists", false},
                                           FollowCase{"alarm_lists", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PowerPageTest, ListsMovingDuringTheQuestionDoNotChangeWhatIsArmed) {
    clock.setTime(8, 0, 0);
    page->时钟7.fire();
    // While the question box is up, the clock moves 2 s and the power follower ticks, so the
    // seconds list ends at 2.
    dialogs.duringCall = [this](const DialogCall& call) {
        if (call.kind == DialogCall::Message) {
            clock.advanceMs(2'000);
            page->时钟7.fire();
        }
    };
    // The target and status stay at 8:0:0, so the restart time is read from the lists before the
    // question is asked.
    page->按钮4.click();
    EXPECT_EQ(page->组合框秒.current(), 2);
    EXPECT_EQ(page->schedule().target(), (TimeOfDay{8, 0, 0}));
    EXPECT_EQ(state.powerStatusText, " 重启8时0分0秒"_gbk);
}

// The alarm ---------------------------------------------------------------------------------

TEST_F(PowerPageTest, AlarmSetRingsAndIsCancelled) {
    // Stopping the alarm follower means the lists are not following when the alarm is set, so the
    // picked 7:05:00 is used and not the time shown by a follower.
    clock.set(2019, 1, 26, 7, 0, 0);
    page->时钟6.setPeriod(0);
    selectAlarmTime(7, 5, 0);
    // The queued input answer becomes the reminder text shown when the alarm rings.
    dialogs.inputAnswers = {"起床"_gbk};
    page->按钮6.click();
    auto boxes = dialogs.boxes();
    // Three boxes in order: the question, the input for the reminder, and a 350 ms success notice
    // owned by the program's window.
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].text, "是否要设置定时铃声？"_gbk);
    EXPECT_EQ(boxes[1].kind, DialogCall::Input);
    EXPECT_EQ(boxes[1].text, "请输入提醒内容"_gbk);
    EXPECT_EQ(boxes[1].title, "提示闹钟"_gbk);
    EXPECT_EQ(boxes[2].text, "设置铃声成功"_gbk);
    EXPECT_EQ(boxes[2].title, "设置提醒："_gbk);
    EXPECT_EQ(boxes[2].style, MessageStyle::IconInformation);
    EXPECT_EQ(boxes[2].timeoutMs, 350);
    EXPECT_EQ(boxes[2].owner, programWindow());
    EXPECT_EQ(page->时钟4.period(), 1000);
    // The status uses full-width colons and no zero padding, so 7:05:00 reads 7：5：0.
    EXPECT_EQ(state.alarmStatusText, "铃声：7：5：0"_gbk);

    dialogs.calls.clear();
    // At 7:04:59 the check does not ring; one tick later, at 7:05:00, it plays kRingtoneClip and
    // shows the reminder.
    clock.setTime(7, 4, 59);
    page->时钟4.fire();
    EXPECT_FALSE(sound.playing);
    tickAfterOneSecond(page->时钟4);
    EXPECT_TRUE(sound.playing);
    EXPECT_EQ(sound.lastClip, kRingtoneClip);
    boxes = dialogs.boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "起床"_gbk);
    EXPECT_EQ(boxes[0].title, "提示信息："_gbk);

    dialogs.calls.clear();
    // Cancelling stops the sound and the alarm check, clears the status, and starts the alarm
    // follower again at 1000 ms though it was stopped above.
    page->按钮7.click();
    EXPECT_FALSE(sound.playing);
    EXPECT_EQ(page->时钟4.period(), 0);
    EXPECT_EQ(page->时钟6.period(), 1000);
    EXPECT_EQ(state.alarmStatusText, "");
    boxes = dialogs.boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, DialogCall::Timed);
    EXPECT_EQ(boxes[0].text, "取消铃声成功"_gbk);
    EXPECT_EQ(boxes[0].title, "取消提醒"_gbk);
    EXPECT_EQ(boxes[0].timeoutMs, 350);
}

// The follower shows 6:45:10 and the button is clicked 400 ms later; the shown time is armed, the
// tick to 6:45:11.4 does not ring, and the first ring comes at 6:45:10 the next day.
TEST_F(PowerPageTest, AlarmSetWhileFollowingSetsTheShownTimeFirstRingingNextDay) {
    clock.set(2019, 1, 26, 6, 45, 10);
    page->时钟6.fire();
    clock.advanceMs(400);
    page->按钮6.click();
    EXPECT_EQ(page->alarm().time(), (TimeOfDay{6, 45, 10}));
    tickAfterOneSecond(page->时钟4);
    EXPECT_FALSE(sound.playing);
    clock.set(2019, 1, 27, 6, 45, 10);
    page->时钟4.fire();
    EXPECT_TRUE(sound.playing);
}

// Each period change goes through the recording host; its last record reads 1000 after starting
// the timer and 0 after stopping it.
TEST_F(PowerPageTest, TimersWakeThroughTheHost) {
    timers.calls.clear();
    page->时钟2.setPeriod(1000);
    ASSERT_FALSE(timers.calls.empty());
    EXPECT_EQ(timers.calls.back().periodMs, 1000);
    page->时钟2.setPeriod(0);
    EXPECT_EQ(timers.calls.back().periodMs, 0);
}

} // namespace
