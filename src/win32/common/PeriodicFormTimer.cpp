#include "win32/common/PeriodicFormTimer.h"

#include <algorithm>
#include <climits>

PeriodicFormTimer::PeriodicFormTimer(FormTimerHost& host, const Clock& clock, int periodMs)
    : clock_(clock), wakeUp_(host, 0, [this] {
          // One wake-up per schedule: the next one is asked for by the schedule itself.
          wakeUp_.setPeriod(0);
          wokenUp();
      }) {
    setPeriod(periodMs);
}

PeriodicFormTimer::~PeriodicFormTimer() {
    wakeUp_.setPeriod(0);
}

std::int64_t PeriodicFormTimer::monotonicNs() const {
    return clock_.uptimeMs() * 1'000'000;
}

void PeriodicFormTimer::wakeUpAfter(std::int64_t waitMs, bool) {
    // A window timer of the period it already has would not be restarted.
    wakeUp_.setPeriod(0);
    wakeUp_.setPeriod(static_cast<int>(std::clamp<std::int64_t>(waitMs, 1, INT_MAX)));
}

void PeriodicFormTimer::cancelWakeUp() {
    wakeUp_.setPeriod(0);
}
