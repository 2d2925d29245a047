// The form timers' schedule on a clock of the test's own: the wake-ups it asks for and the
// ticks it delivers, without waiting.

#include "core/common/PeriodicTimer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr std::int64_t kMs = 1'000'000;

// A timer whose platform is the test: the clock is set by hand and each wake-up asked for is
// recorded, to be delivered by the test.
class ManualTimer : public PeriodicTimer {
public:
    struct WakeUp {
        std::int64_t waitMs;
        bool coarse;
    };

    std::int64_t nowNs = 5'000 * kMs;
    std::vector<WakeUp> wakeUps;
    int cancels = 0;
    int ticks = 0;

    ManualTimer() {
        setTickHandler([this] { ++ticks; });
    }
    // The wake-up asked for last comes at `atNs`.
    void wakeAt(std::int64_t atNs) {
        nowNs = atNs;
        wokenUp();
    }

protected:
    std::int64_t monotonicNs() const override { return nowNs; }
    void wakeUpAfter(std::int64_t waitMs, bool coarse) override {
        wakeUps.push_back({waitMs, coarse});
    }
    void cancelWakeUp() override { ++cancels; }
};

TEST(PeriodicTimer, WritingTheSamePeriodChangesNothingAndZeroStops) {
    ManualTimer timer;
    timer.setPeriod(60);
    ASSERT_EQ(timer.wakeUps.size(), 1u);
    EXPECT_EQ(timer.wakeUps.back().waitMs, 60);
    EXPECT_FALSE(timer.wakeUps.back().coarse);
    timer.nowNs += 20 * kMs;
    timer.setPeriod(60);
    EXPECT_EQ(timer.wakeUps.size(), 1u) << "the same period does not restart";
    timer.setPeriod(-3);
    EXPECT_FALSE(timer.isRunning());
    EXPECT_EQ(timer.period(), 0);
    timer.wakeAt(timer.nowNs + 100 * kMs);
    EXPECT_EQ(timer.ticks, 0) << "a stopped timer delivers no tick";
}

TEST(PeriodicTimer, TicksKeepTheirPhaseAndAStallResumesOnePeriodFromNow) {
    ManualTimer timer;
    const std::int64_t start = timer.nowNs;
    timer.setPeriod(1000);
    EXPECT_TRUE(timer.wakeUps.back().coarse) << "a timer of a second or more may wake coarsely";
    // 300 ms late: the next tick still comes at its own time, 700 ms on.
    timer.wakeAt(start + 1300 * kMs);
    EXPECT_EQ(timer.ticks, 1);
    EXPECT_EQ(timer.wakeUps.back().waitMs, 700);
    // Part of a millisecond is rounded up, never early.
    timer.wakeAt(start + 2000 * kMs + 400'000);
    EXPECT_EQ(timer.wakeUps.back().waitMs, 1000);
    // A stall of more than a period: one tick, then one period from now, no burst.
    timer.wakeAt(start + 7500 * kMs);
    EXPECT_EQ(timer.ticks, 3);
    EXPECT_EQ(timer.wakeUps.back().waitMs, 1000);
}

TEST(PeriodicTimer, FireRunsTheHandlerWithoutMovingTheSchedule) {
    ManualTimer timer;
    timer.setPeriod(250);
    const std::size_t asked = timer.wakeUps.size();
    timer.fire();
    timer.fire();
    EXPECT_EQ(timer.ticks, 2);
    EXPECT_EQ(timer.wakeUps.size(), asked);
}

} // namespace
