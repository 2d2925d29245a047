#pragma once
// A form timer that never wakes by itself: its schedule runs on the test's clock and its
// ticks come only from fire().

#include "core/common/Clock.h"
#include "core/common/PeriodicTimer.h"

class FakeTimer final : public PeriodicTimer {
public:
    explicit FakeTimer(const Clock& clock, int periodMs = 0) : clock_(clock) {
        setPeriod(periodMs);
    }

protected:
    std::int64_t monotonicNs() const override { return clock_.uptimeMs() * 1'000'000; }
    void wakeUpAfter(std::int64_t, bool) override {}
    void cancelWakeUp() override {}

private:
    const Clock& clock_;
};
