#include "core/common/PeriodicTimer.h"

namespace {

constexpr std::int64_t kNsPerMs = 1'000'000;
// Periods from which ticks may be moved to wake together with others.
constexpr int kCoarsePeriodMs = 1000;

} // namespace

void PeriodicTimer::setPeriod(int periodMs) {
    if (periodMs < 0) {
        periodMs = 0;
    }
    if (periodMs == period_) {
        return;
    }
    period_ = periodMs;
    cancelWakeUp();
    if (period_ > 0) {
        dueNs_ = monotonicNs() + period_ * kNsPerMs;
        arm();
    }
}

void PeriodicTimer::deliverTick() {
    if (handler_) {
        handler_();
    }
}

void PeriodicTimer::arm() {
    // The wake-up counts whole milliseconds from now: rounded up, a tick of a short period
    // never comes before its time, and since the next time is counted from the schedule, not
    // from this moment, the part of a millisecond never adds up from tick to tick.
    //
    // A timer of a second or more may be woken up to a twentieth of its period away from its
    // time, on a boundary it shares with the other timers of its kind: the clock line, the time
    // lists and the batch page of the main window then wake, and repaint, once a second
    // together instead of once each. The schedule still moves on by whole periods, so over time
    // no tick is lost or doubled.
    const std::int64_t wait = dueNs_ - monotonicNs();
    wakeUpAfter(wait > 0 ? (wait + kNsPerMs - 1) / kNsPerMs : 0, period_ >= kCoarsePeriodMs);
}

void PeriodicTimer::wokenUp() {
    if (period_ <= 0) {
        return;
    }
    // The schedule keeps its phase: a tick that comes late is followed by the next one at its
    // own time, at once when that time has come already. After a stall of a whole period or
    // more it resumes one period from now instead of delivering the missed ticks in a burst.
    // Arming before the handler runs is what lets a handler that waits be entered again by the
    // next tick.
    const std::int64_t period = period_ * kNsPerMs;
    dueNs_ += period;
    const std::int64_t now = monotonicNs();
    if (dueNs_ + period <= now) {
        dueNs_ = now + period;
    }
    arm();
    deliverTick();
}
