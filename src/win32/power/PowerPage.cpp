/*
 * Builds the power page and routes its events to two core objects: a PowerSchedule for immediate
 * and timed shutdown, restart and log-off, and an AlarmClock for the daily alarm. Both get some of
 * the page's timers and a finder for the window that owns their notices. The constructor then
 * fills the six time lists and sets each timer's tick handler; the handlers call into schedule_ or
 * alarm_, so those two must exist before any tick. A button click requests, arms, sets or cancels
 * with times read from the lists, and a user's pick in a list is reported to the object that owns
 * that row of lists.
 */
#include "win32/power/PowerPage.h"

#include "core/common/Clock.h"
#include "core/common/GbkCodec.h"
#include "core/common/ProgramState.h"
#include "core/power/AlarmClock.h"
#include "core/power/PowerSchedule.h"
#include "win32/app/FormPictures.h"
#include "win32/common/Win32Dialogs.h"
#include "win32/power/ProcessWindow.h"

#include <commctrl.h>

#include <array>
#include <utility>

namespace {

constexpr int kPowerPageIndex = 0;
// An open list shows up to 20 rows of 16 pixels, so timeList asks for a drop height of 20 × 16 =
// 320 pixels.
constexpr int kTimeListRows = 20;
constexpr int kTimeListRowHeight = 16;

// References to one row of hour, minute and second lists; the boxes are page members, so a copy
// captured in a tick handler refers to lists that live as long as the page.
struct TimeLists {
    const ComboBox& hour;
    const ComboBox& minute;
    const ComboBox& second;
};

// A time list whose item k reads k and stores k, with nothing selected. It opens below the
// box, at most kTimeListRows rows high.
ComboBox timeList(HWND page, HFONT font, int id, int left, int top, int count) {
    // Each list is 40 × 20 at (left, top); count is 24 for hours (items 0 to 23) and 60 for
    // minutes and seconds (items 0 to 59).
    const ComboBox list =
        ComboBox::create({left, top, 40, 20}, page, id, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP,
                         kTimeListRows * kTimeListRowHeight);
    list.setFont(font);
    for (int k = 0; k < count; ++k) {
        const int index = list.addItem(decimal(k));
        list.setItemData(index, k);
    }
    // CB_SETMINVISIBLE lets the open list show 20 items before it scrolls, matching the drop
    // height given at creation.
    list.send(CB_SETMINVISIBLE, kTimeListRows);
    list.setCurrent(-1);
    return list;
}

Label unitLabel(HWND page, HFONT font, int id, int left, int top, const char* caption) {
    const Label label = Label::create(gbkFromUtf8(caption), {left, top, 20, 20}, page, id);
    label.setFont(font);
    return label;
}

Button button(HWND page, HFONT font, int id, int left, int top, const char* caption) {
    const Button made = Button::create(gbkFromUtf8(caption), {left, top, 80, 25}, page, id);
    made.setFont(font);
    return made;
}

// The stored value of the selected item, -1 when none is selected.
int selectedValue(const ComboBox& list) {
    const int index = list.current();
    return index < 0 ? -1 : static_cast<int>(list.itemData(index));
}

// An unselected list gives -1 in its field, e.g. {-1, 30, 0} when a minute and a second were
// picked but no hour.
TimeOfDay readTime(const TimeLists& lists) {
    return {selectedValue(lists.hour), selectedValue(lists.minute), selectedValue(lists.second)};
}

// Item index and stored value agree, so selecting by index shows and holds the time. Selecting
// by program sends no notification, so it is no user's pick. A list already showing its value
// is not written.
void showTime(const TimeLists& lists, const LocalDateTime& now) {
    // At 14:05:09 the hour, minute and second lists go to indices 14, 5 and 9, which hold the
    // values 14, 5 and 9.
    const std::pair<const ComboBox*, int> shown[] = {
        {&lists.hour, now.hour}, {&lists.minute, now.minute}, {&lists.second, now.second}};
    for (const auto& [list, value] : shown) {
        if (list->current() != value) {
            list->setCurrent(value);
        }
    }
}

} // namespace

// 时钟2, 时钟3 and 时钟4 are built with period 0 and handed to the schedule and the alarm; 时钟6 and 时钟7
// get a period of 1000 so the two rows of lists follow the clock.
PowerPage::PowerPage(HWND pageControl, HFONT font, Dialogs& dialogs, const Clock& clock,
                     PowerService& power, SoundPlayer& sound, ProgramState& state,
                     FormTimerHost& timers)
    : FormPage(pageControl, kPowerPageIndex, kPageColour), 时钟2(timers, clock, 0),
      时钟3(timers, clock, 0), 时钟4(timers, clock, 0), 时钟6(timers, clock, 1000),
      时钟7(timers, clock, 1000), clock_(clock) {
    const HWND page = handle();
    分组框2 = GroupBox::create({}, {0, 0, 500, 260}, page, 300);
    标签5导航 = Label::create("当前："_gbk, {2, 10, 435, 24}, page, 301);
    分组框2.setFont(font);
    标签5导航.setFont(font);
    按钮1 = button(page, font, PowerPageIds::按钮1, 0, 40, "关机");
    按钮2 = button(page, font, PowerPageIds::按钮2, 0, 72, "重启");
    按钮5 = button(page, font, PowerPageIds::按钮5, 0, 104, "注销");
    // The alarm row of lists sits at top 72 and the power row at top 160; each list's unit label
    // stands 50 pixels to its right.
    组合框时1 = timeList(page, font, PowerPageIds::组合框时1, 150, 72, 24);
    透明标签5 = unitLabel(page, font, PowerPageIds::FirstUnitLabel, 200, 72, "时");
    组合框分1 = timeList(page, font, PowerPageIds::组合框分1, 225, 72, 60);
    透明标签6 = unitLabel(page, font, PowerPageIds::FirstUnitLabel + 1, 275, 72, "分");
    组合框秒1 = timeList(page, font, PowerPageIds::组合框秒1, 300, 72, 60);
    透明标签7 = unitLabel(page, font, PowerPageIds::FirstUnitLabel + 2, 350, 72, "秒");
    按钮7 = button(page, font, PowerPageIds::按钮7, 152, 115, "取消闹钟");
    按钮6 = button(page, font, PowerPageIds::按钮6, 280, 115, "设置闹钟");
    组合框时 = timeList(page, font, PowerPageIds::组合框时, 150, 160, 24);
    透明标签2 = unitLabel(page, font, PowerPageIds::FirstUnitLabel + 3, 200, 160, "时");
    组合框分 = timeList(page, font, PowerPageIds::组合框分, 225, 160, 60);
    透明标签3 = unitLabel(page, font, PowerPageIds::FirstUnitLabel + 4, 275, 160, "分");
    组合框秒 = timeList(page, font, PowerPageIds::组合框秒, 300, 160, 60);
    透明标签4 = unitLabel(page, font, PowerPageIds::FirstUnitLabel + 5, 350, 160, "秒");
    按钮3 = button(page, font, PowerPageIds::按钮3, 150, 208, "定时关机");
    按钮4 = button(page, font, PowerPageIds::按钮4, 280, 208, "定时重启");

    // The finder is a callable, so the search for the process's window runs only when the schedule
    // or the alarm invokes it, not while the page is built; it may wait with events running until
    // a window appears.
    const NoticeOwnerFinder findOwner = [&dialogs, &clock] {
        return nativeWindowOf(findProcessWindow(GetCurrentProcessId(), dialogs, clock));
    };
    // The schedule gets the shutdown and restart check timers and 时钟7; the alarm gets its check
    // timer 时钟4 and 时钟6. Each is given its own status text of `state`.
    schedule_ = std::make_unique<PowerSchedule>(dialogs, clock, power, state.powerStatusText,
                                                findOwner, 时钟2, 时钟3, 时钟7);
    alarm_ = std::make_unique<AlarmClock>(dialogs, clock, sound, state.alarmStatusText, findOwner,
                                          时钟4, 时钟6);

    const TimeLists powerLists{组合框时, 组合框分, 组合框秒};
    const TimeLists alarmLists{组合框时1, 组合框分1, 组合框秒1};
    // The lists show the time from the start rather than stand empty until the first tick.
    showTime(powerLists, clock_.now());
    showTime(alarmLists, clock_.now());
    // The handlers are set only after schedule_ and alarm_ exist, because each one dereferences
    // them.
    时钟2.setTickHandler([this] { schedule_->check(PowerMode::ShutDown); });
    时钟3.setTickHandler([this] { schedule_->check(PowerMode::Restart); });
    时钟4.setTickHandler([this] { alarm_->check(); });
    时钟6.setTickHandler([this, alarmLists] { showTime(alarmLists, clock_.now()); });
    时钟7.setTickHandler([this, powerLists] { showTime(powerLists, clock_.now()); });
}

PowerPage::~PowerPage() = default;

void PowerPage::showClockLine(const Text& line) {
    if (line != clockLineShown_) {
        标签5导航.setText(line);
        clockLineShown_ = line;
    }
}

// Non-command messages go to FormPage; commands are split by notification code into button clicks
// and list picks, and any other code or unknown id returns false.
bool PowerPage::handleControl(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_COMMAND) {
        return FormPage::handleControl(message, wParam, lParam);
    }
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    if (code == BN_CLICKED) {
        const TimeLists powerLists{组合框时, 组合框分, 组合框秒};
        const TimeLists alarmLists{组合框时1, 组合框分1, 组合框秒1};
        switch (id) {
        case PowerPageIds::按钮1:
            schedule_->requestNow(PowerMode::ShutDown);
            return true;
        case PowerPageIds::按钮2:
            schedule_->requestNow(PowerMode::Restart);
            return true;
        case PowerPageIds::按钮5:
            schedule_->requestNow(PowerMode::LogOff);
            return true;
        // Timed shutdown and restart read the power row at the moment of the click, so a list with
        // nothing selected passes -1 in its field to arm.
        case PowerPageIds::按钮3:
            schedule_->arm(PowerMode::ShutDown, readTime(powerLists));
            return true;
        case PowerPageIds::按钮4:
            schedule_->arm(PowerMode::Restart, readTime(powerLists));
            return true;
        case PowerPageIds::按钮6:
            // The alarm receives a reader rather than a time and reads the alarm row whenever it
            // calls it; the captured lists are members declared before alarm_, so they outlive it.
            alarm_->set([alarmLists] { return readTime(alarmLists); });
            return true;
        case PowerPageIds::按钮7:
            alarm_->cancel();
            return true;
        default:
            return false;
        }
    }
    // A user's pick in a list: chosen from the open list, or moved to with the keys while it
    // is closed. Selecting by program sends neither.
    if (code == CBN_SELENDOK || code == CBN_SELCHANGE) {
        switch (id) {
        case PowerPageIds::组合框时:
        case PowerPageIds::组合框分:
        case PowerPageIds::组合框秒:
            // Any of the three power lists counts as a pick of that row; the schedule learns only
            // that a pick happened, not which list or value.
            schedule_->listPickedByUser();
            return true;
        case PowerPageIds::组合框时1:
        case PowerPageIds::组合框分1:
        case PowerPageIds::组合框秒1:
            alarm_->listPickedByUser();
            return true;
        default:
            return false;
        }
    }
    return false;
}
