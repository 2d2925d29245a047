#pragma once
// Shutting down, restarting or logging off at once, and the timed shutdown and restart: armed
// for a time of the day, then looked for once a second until the program ends. Arming has no
// undo; arming again, by either button, moves the one target both checks share.

#include "core/power/PowerService.h"
#include "core/power/TimeOfDay.h"
#include "core/power/TimeOfDayWatch.h"
#include "core/power/TimedNotice.h"

#include <optional>

class Clock;
class Dialogs;
class PeriodicTimer;

class PowerSchedule {
public:
    // `statusText` is the clock line's text of the pending timed action.
    PowerSchedule(Dialogs& dialogs, const Clock& clock, PowerService& power, Text& statusText,
                  NoticeOwnerFinder findOwner, PeriodicTimer& shutdownCheck,
                  PeriodicTimer& restartCheck, PeriodicTimer& listFollower);

    // 按钮1, 按钮2, 按钮5: asks the system at once, without a question. A request that is not
    // taken is reported in a warning box that names the action and the reason.
    void requestNow(PowerMode mode);

    // 按钮3 (ShutDown) and 按钮4 (Restart). `picked` is what the three lists hold at the click;
    // it becomes the target before the question, so Cancel still moves the target.
    void arm(PowerMode mode, const TimeOfDay& picked);

    // A tick of the check timer of `mode` (时钟2 ShutDown, 时钟3 Restart): asks for the action
    // when the target came round. The check goes on afterwards, so a target that came and went
    // comes round again the next day. A request that is not taken ends the timed action: its
    // check stops, the clock line no longer shows it, and a warning box says why.
    void check(PowerMode mode);

    // The user picked an item in one of the three lists: they stop following the clock, for
    // good.
    void listPickedByUser();

    const TimeOfDay& target() const { return target_; }

private:
    struct TimedCheck {
        PeriodicTimer& timer;
        TimeOfDayWatch watch;
    };
    TimedCheck* timedCheckOf(PowerMode mode);
    // "关机失败：…" and the like, `prefix` before the action's name.
    void reportFailure(const Text& prefix, PowerMode mode, PowerResult result);

    Dialogs& dialogs_;
    const Clock& clock_;
    PowerService& power_;
    Text& statusText_;
    NoticeOwnerFinder findOwner_;
    TimedCheck shutdown_;
    TimedCheck restart_;
    PeriodicTimer& listFollower_;
    TimeOfDay target_;                     // powerTargetHour, powerTargetMinute, powerTargetSecond
    std::optional<PowerMode> statusShows_; // the timed action statusText_ names
    int armings_ = 0;                      // confirmed armings so far
};
