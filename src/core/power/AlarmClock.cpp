/*
 * Runs the daily alarm. set asks first, then reads the target from the lists, takes the reminder
 * text and writes the clock line. Each tick of the check timer asks the watch whether the target
 * came round, then loops the ringtone and shows the reminder. cancel stops the timer, the watch
 * and the sound, clears the clock line, and lets the lists follow the clock again.
 */
#include "core/power/AlarmClock.h"

#include "core/common/Clock.h"
#include "core/common/PeriodicTimer.h"
#include "core/power/SoundPlayer.h"

namespace {
constexpr int kCheckPeriodMs = 1'000;
constexpr int kFollowPeriodMs = 1'000;
constexpr int kConfirmationMs = 350;
} // namespace

AlarmClock::AlarmClock(Dialogs& dialogs, const Clock& clock, SoundPlayer& sound, Text& statusText,
                       NoticeOwnerFinder findOwner, PeriodicTimer& alarmCheck,
                       PeriodicTimer& listFollower)
    : dialogs_(dialogs), clock_(clock), sound_(sound), statusText_(statusText),
      findOwner_(std::move(findOwner)), check_(alarmCheck), listFollower_(listFollower) {}

void AlarmClock::set(const std::function<TimeOfDay()>& readLists) {
    if (dialogs_.messageBox("是否要设置定时铃声？"_gbk, "提示："_gbk, MessageStyle::OkCancel) !=
        MessageAnswer::Ok) {
        return;
    }
    // A check already running keeps its watch; only a stopped one starts afresh from the current
    // time and uptime.
    if (!check_.isRunning()) {
        watch_.start(clock_.now(), clock_.uptimeMs());
    }
    check_.setPeriod(kCheckPeriodMs);
    time_ = readLists();
    dialogs_.inputBox("请输入提醒内容"_gbk, "提示闹钟"_gbk, reminderText_);
    showTimedNotice(dialogs_, findOwner_, "设置铃声成功"_gbk,
                    {.style = MessageStyle::IconInformation,
                     .title = "设置提醒："_gbk,
                     .timeoutMs = kConfirmationMs});
    statusText_ = "铃声："_gbk + decimal(time_.hour) + "："_gbk + decimal(time_.minute) + "："_gbk +
                  decimal(time_.second);
}

void AlarmClock::cancel() {
    // A period of 0 stops the check, so no further tick looks for the alarm.
    check_.setPeriod(0);
    watch_.stop();
    // This undoes listPickedByUser: the lists follow the clock again.
    listFollower_.setPeriod(kFollowPeriodMs);
    sound_.stop();
    statusText_.clear();
    showTimedNotice(dialogs_, findOwner_, "取消铃声成功"_gbk,
                    {.title = "取消提醒"_gbk, .timeoutMs = kConfirmationMs});
}

void AlarmClock::check() {
    // The clock is read once for hour, minute and second (see PowerSchedule::check).
    if (!watch_.comesDue(time_, clock_.now(), clock_.uptimeMs())) {
        return;
    }
    // The ringtone starts before the box, so it sounds while the reminder is open and keeps
    // looping after the box is closed.
    sound_.playLooped(kRingtoneClip);
    dialogs_.messageBox(reminderText_, "提示信息："_gbk, MessageStyle::Ok);
}

void AlarmClock::listPickedByUser() {
    listFollower_.setPeriod(0);
}
