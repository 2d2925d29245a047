#pragma once
// Page 0, "定时关机": power buttons, timed shutdown and restart, the daily alarm, and the
// clock line at its top.

#include "core/common/Text.h"
#include "win32/common/PeriodicFormTimer.h"
#include "win32/controls/Button.h"
#include "win32/controls/ComboBox.h"
#include "win32/controls/FormPage.h"
#include "win32/controls/GroupBox.h"
#include "win32/controls/Label.h"

#include <memory>

class AlarmClock;
class Clock;
class Dialogs;
class FormTimerHost;
class PowerSchedule;
class PowerService;
class ProgramState;
class SoundPlayer;

// Control ids of the page, for whoever drives it by its messages.
namespace PowerPageIds {
constexpr int 按钮1 = 302;
constexpr int 按钮2 = 303;
constexpr int 按钮5 = 304;
constexpr int 组合框时1 = 305;
constexpr int 组合框分1 = 306;
constexpr int 组合框秒1 = 307;
constexpr int 按钮7 = 308;
constexpr int 按钮6 = 309;
constexpr int 组合框时 = 310;
constexpr int 组合框分 = 311;
constexpr int 组合框秒 = 312;
constexpr int 按钮3 = 313;
constexpr int 按钮4 = 314;
constexpr int FirstUnitLabel = 320; // 透明标签5, 6, 7, 2, 3, 4
} // namespace PowerPageIds

class PowerPage : public FormPage {
public:
    // The page writes the two status texts of `state`: the timed power action's and the
    // alarm's. Its timers tick on `timers` by the uptime of `clock`.
    PowerPage(HWND pageControl, HFONT font, Dialogs& dialogs, const Clock& clock,
              PowerService& power, SoundPlayer& sound, ProgramState& state, FormTimerHost& timers);
    ~PowerPage() override;

    // The clock line's text, as the main window's 时钟1 writes it; the line it already shows is
    // not written again, so an idle tick repaints nothing.
    void showClockLine(const Text& line);

    PowerSchedule& schedule() { return *schedule_; }
    AlarmClock& alarm() { return *alarm_; }

    GroupBox 分组框2;
    Label 标签5导航; // the clock line
    Button 按钮1;
    Button 按钮2;
    Button 按钮5;
    ComboBox 组合框时1;
    Label 透明标签5;
    ComboBox 组合框分1;
    Label 透明标签6;
    ComboBox 组合框秒1;
    Label 透明标签7;
    Button 按钮7;
    Button 按钮6;
    ComboBox 组合框时;
    Label 透明标签2;
    ComboBox 组合框分;
    Label 透明标签3;
    ComboBox 组合框秒;
    Label 透明标签4;
    Button 按钮3;
    Button 按钮4;

    PeriodicFormTimer 时钟2; // timed-shutdown check
    PeriodicFormTimer 时钟3; // timed-restart check
    PeriodicFormTimer 时钟4; // alarm check
    PeriodicFormTimer 时钟6; // alarm lists follow the clock
    PeriodicFormTimer 时钟7; // power lists follow the clock

protected:
    bool handleControl(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    const Clock& clock_;
    Text clockLineShown_;
    std::unique_ptr<PowerSchedule> schedule_;
    std::unique_ptr<AlarmClock> alarm_;
};
