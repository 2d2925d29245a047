#pragma once
// A timer of a window form for the core's logic on Windows: the schedule of PeriodicTimer on
// the monotonic counter of a clock, woken by a one-shot timer of a FormTimerHost. Tests give a
// clock of their choice and a recording host, and tick it by hand with fire().

#include "core/common/Clock.h"
#include "core/common/PeriodicTimer.h"
#include "win32/common/FormTimer.h"

class PeriodicFormTimer final : public PeriodicTimer {
public:
    PeriodicFormTimer(FormTimerHost& host, const Clock& clock, int periodMs);
    ~PeriodicFormTimer() override;

protected:
    std::int64_t monotonicNs() const override;
    // The system's window timers are coarse already: every wake-up is one.
    void wakeUpAfter(std::int64_t waitMs, bool coarse) override;
    void cancelWakeUp() override;

private:
    const Clock& clock_;
    Win32FormTimer wakeUp_;
};
