#include "core/power/PowerSchedule.h"

#include "core/common/Clock.h"
#include "core/common/PeriodicTimer.h"

namespace {

struct TimedActionTexts {
    const Text& questionEnding;
    const Text& statusPrefix;
    const Text& noticeEnding;
    const Text& noticeTitle;
};

TimedActionTexts textsOf(PowerMode mode) {
    if (mode == PowerMode::Restart) {
        return {"秒 重启？"_gbk, " 重启"_gbk, "秒 重启"_gbk, "重启提示"_gbk};
    }
    return {"秒 关机？"_gbk, "  关机"_gbk, "秒 关机"_gbk, "关机提示"_gbk};
}

// H时M分S, each a plain decimal number ("-1" for a list without a selection).
Text hourMinuteSecond(const TimeOfDay& time) {
    return decimal(time.hour) + "时"_gbk + decimal(time.minute) + "分"_gbk + decimal(time.second);
}

// What a user reads when a request was not taken: which action, and why.
Text actionName(PowerMode mode) {
    switch (mode) {
    case PowerMode::ShutDown:
        return "关机"_gbk;
    case PowerMode::Restart:
        return "重启"_gbk;
    case PowerMode::LogOff:
        break;
    }
    return "注销"_gbk;
}

Text reasonOf(PowerResult result) {
    switch (result) {
    case PowerResult::Accepted:
    case PowerResult::Refused:
        break;
    case PowerResult::NotAuthorised:
        return "没有得到系统的授权"_gbk;
    case PowerResult::NoLoginManager:
        return "找不到登录管理器"_gbk;
    case PowerResult::NoSessionManager:
        return "找不到会话管理器"_gbk;
    case PowerResult::NoAnswer:
        return "系统没有回应"_gbk;
    case PowerResult::Busy:
        return "上一个请求还在等待回应"_gbk;
    }
    return "系统拒绝了请求"_gbk;
}

constexpr int kCheckPeriodMs = 1'000;
constexpr int kConfirmationMs = 500;

} // namespace

PowerSchedule::PowerSchedule(Dialogs& dialogs, const Clock& clock, PowerService& power,
                             Text& statusText, NoticeOwnerFinder findOwner,
                             PeriodicTimer& shutdownCheck, PeriodicTimer& restartCheck,
                             PeriodicTimer& listFollower)
    : dialogs_(dialogs), clock_(clock), power_(power), statusText_(statusText),
      findOwner_(std::move(findOwner)), shutdown_{shutdownCheck, {}}, restart_{restartCheck, {}},
      listFollower_(listFollower) {}

PowerSchedule::TimedCheck* PowerSchedule::timedCheckOf(PowerMode mode) {
    switch (mode) {
    case PowerMode::ShutDown:
        return &shutdown_;
    case PowerMode::Restart:
        return &restart_;
    case PowerMode::LogOff:
        break;
    }
    return nullptr;
}

void PowerSchedule::requestNow(PowerMode mode) {
    const PowerResult result = power_.performPowerAction(mode);
    if (result != PowerResult::Accepted) {
        reportFailure(Text(), mode, result);
    }
}

void PowerSchedule::reportFailure(const Text& prefix, PowerMode mode, PowerResult result) {
    const Text action = actionName(mode);
    dialogs_.messageBox(prefix + action + "失败："_gbk + reasonOf(result), action + "提示"_gbk,
                        MessageStyle::Ok | MessageStyle::IconWarning);
}

void PowerSchedule::arm(PowerMode mode, const TimeOfDay& picked) {
    TimedCheck* timed = timedCheckOf(mode);
    if (!timed) {
        return;
    }
    const TimedActionTexts texts = textsOf(mode);
    target_ = picked;
    const Text time = hourMinuteSecond(target_);
    if (dialogs_.messageBox("是否设置在"_gbk + time + texts.questionEnding, "提示："_gbk,
                            MessageStyle::OkCancel) != MessageAnswer::Ok) {
        return;
    }
    if (!timed->timer.isRunning()) {
        timed->watch.start(clock_.now(), clock_.uptimeMs());
    }
    timed->timer.setPeriod(kCheckPeriodMs);
    statusText_ = texts.statusPrefix + time + "秒"_gbk;
    statusShows_ = mode;
    ++armings_;
    showTimedNotice(dialogs_, findOwner_, "将于"_gbk + time + texts.noticeEnding,
                    {.title = texts.noticeTitle, .timeoutMs = kConfirmationMs});
}

void PowerSchedule::check(PowerMode mode) {
    TimedCheck* timed = timedCheckOf(mode);
    // A tick that was on its way when the check stopped looks for nothing.
    if (!timed || !timed->timer.isRunning()) {
        return;
    }
    // One reading of the clock for hour, minute and second: reading it anew for each field
    // could pair the hour of 9:59:59 with the minute and second of 10:00:00.
    if (!timed->watch.comesDue(target_, clock_.now(), clock_.uptimeMs())) {
        return;
    }
    const int armingsBefore = armings_;
    const PowerResult result = power_.performPowerAction(mode);
    if (result == PowerResult::Accepted) {
        return;
    }
    // The action is over: it is no longer armed, and the clock line stops saying it is, before
    // the box that says why (further ticks run while it is open). An arming made while the
    // answer was awaited (events run meanwhile) is a new action and stays.
    if (armings_ == armingsBefore) {
        timed->timer.setPeriod(0);
        timed->watch.stop();
        if (statusShows_ == mode) {
            statusText_.clear();
            statusShows_.reset();
        }
    }
    reportFailure("定时"_gbk, mode, result);
}

void PowerSchedule::listPickedByUser() {
    listFollower_.setPeriod(0);
}
