// Form timers: the period rules against a recording host, and real window-timer ticks.

#include "win32/common/FormTimer.h"
#include "RecordingTimerHost.h"
#include "win32/common/Win32Dialogs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// One row of the period table: the starting period given to the constructor, the periods written
// with setPeriod in order, the host calls those writes must cause, and the period the timer must
// report at the end.
struct PeriodCase {
    const char* name;
    int initial;
    std::vector<int> writes;
    std::vector<int> hostCalls; // each schedule's period, 0 for a cancel, after the construction
    int finalPeriod;
};

// Value-parameterised fixture; each PeriodCase row below runs the test once.
class PeriodRules : public ::testing::TestWithParam<PeriodCase> {};

} // namespace

TEST_P(PeriodRules, WritesReachTheHostOnlyWhenThePeriodChanges) {
    const PeriodCase& row = GetParam();
    RecordingTimerHost host;
    Win32FormTimer timer(host, row.initial);
    // Construction schedules on the host only for a positive initial period, so an initial 0
    // records no call. Noting the count here lets the loop below look only at calls caused by the
    // writes.
    const std::size_t afterConstruction = host.calls.size();
    EXPECT_EQ(afterConstruction, row.initial > 0 ? 1u : 0u);
    for (int period : row.writes) {
        timer.setPeriod(period);
    }
    std::vector<int> calls;
    // Each later call must name this timer, and its period is collected so the whole sequence can
    // be compared with the row in one check.
    for (std::size_t i = afterConstruction; i < host.calls.size(); ++i) {
        EXPECT_EQ(host.calls[i].timer, &timer);
        calls.push_back(host.calls[i].periodMs);
    }
    EXPECT_EQ(calls, row.hostCalls);
    EXPECT_EQ(timer.period(), row.finalPeriod);
    // Running is tied to the final period alone: positive means running, while 0 or a negative
    // write leaves the timer stopped with period 0.
    EXPECT_EQ(timer.isRunning(), row.finalPeriod > 0);
}

// A write equal to the current period makes no call, and any other write makes exactly one. In
// "changing_back_restarts_again" the timer starts at 1000 and gets 500 then 1000; each write
// differs from the period before it, so the host sees 500 and then 1000. The last argument names
// each generated test after its row.
INSTANTIATE_TEST_SUITE_P(
    FormTimer, PeriodRules,
    ::testing::Values(PeriodCase{"same_period_changes_nothing", 1000, {1000, 1000}, {}, 1000},
                      PeriodCase{"another_period_restarts", 1000, {500}, {500}, 500},
                      PeriodCase{
                          "changing_back_restarts_again", 1000, {500, 1000}, {500, 1000}, 1000},
                      PeriodCase{"zero_stops", 1000, {0}, {0}, 0},
                      PeriodCase{"negative_counts_as_zero", 1000, {-5}, {0}, 0},
                      PeriodCase{"stopped_stays_stopped", 0, {0, -1}, {}, 0},
                      PeriodCase{"stopped_timer_starts", 0, {10}, {10}, 10}),
    [](const ::testing::TestParamInfo<PeriodCase>& info) { return info.param.name; });

// fire runs the handler directly, without the host, so two fires give two ticks.
TEST(FormTimerTest, FireRunsTheHandlerAndDestructionCancels) {
    RecordingTimerHost host;
    int ticks = 0;
    {
        Win32FormTimer timer(host, 1000, [&] { ++ticks; });
        timer.fire();
        timer.fire();
        EXPECT_EQ(ticks, 2);
        // Drops the schedule made by construction, so the checks after the block see only what the
        // destructor records: a single cancel, period 0.
        host.calls.clear();
    }
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(host.calls[0].periodMs, 0);
}

namespace {

// Runs messages until `done` or `limitMs`, sleeping while none come.
template <class Done> void runMessagesUntil(Done done, DWORD limitMs) {
    // Elapsed time is an unsigned difference of tick counts, which stays correct when the counter
    // wraps around.
    const DWORD start = GetTickCount();
    MSG message{};
    while (!done() && GetTickCount() - start < limitMs) {
        // Sleeps at most 20 ms until input arrives, so the loop neither spins nor overruns the
        // limit by more than one wait; MWMO_INPUTAVAILABLE also wakes it for messages already
        // queued.
        MsgWaitForMultipleObjectsEx(0, nullptr, 20, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        // Every queued message is dispatched before `done` is checked again, which is how
        // window-timer ticks reach their handlers.
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageA(&message);
        }
    }
}

} // namespace

TEST(WindowTimerHostTest, TicksComeAsWindowTimersAndStopWithPeriodZero) {
    WindowTimerHost host;
    int ticks = 0;
    Win32FormTimer timer(host, 10, [&] { ++ticks; });
    runMessagesUntil([&] { return ticks >= 3; }, 3000);
    EXPECT_GE(ticks, 3);
    // After the stop, waitWithEvents dispatches messages for 60 ms, about six 10 ms periods, so
    // any tick still being delivered would raise the count.
    timer.setPeriod(0);
    const int stoppedAt = ticks;
    Win32Dialogs().waitWithEvents(60);
    EXPECT_EQ(ticks, stoppedAt);
}

TEST(WindowTimerHostTest, HandlerThatWaitsWithEventsIsEnteredAgainByTheNextTick) {
    WindowTimerHost host;
    Win32Dialogs dialogs;
    int depth = 0;
    int deepest = 0;
    int entries = 0;
    // Only the outer entry (depth 1) waits with events. A tick dispatched inside that wait enters
    // the handler again at depth 2, which does not wait, so nesting stops at two.
    Win32FormTimer timer(host, 10, [&] {
        ++entries;
        ++depth;
        deepest = std::max(deepest, depth);
        if (depth == 1) {
            dialogs.waitWithEvents(100);
        }
        --depth;
    });
    runMessagesUntil([&] { return deepest >= 2; }, 3000);
    timer.setPeriod(0);
    EXPECT_GE(deepest, 2) << "ticks are delivered inside a handler's wait";
}

TEST(WindowTimerHostTest, TimersOfOneHostTickIndependently) {
    WindowTimerHost host;
    int fast = 0;
    int slow = 0;
    // Five fast ticks need about 50 ms, far below the slow timer's 1000 ms, so a slow tick during
    // this wait would show the two timers are not kept apart.
    Win32FormTimer fastTimer(host, 10, [&] { ++fast; });
    Win32FormTimer slowTimer(host, 1000, [&] { ++slow; });
    runMessagesUntil([&] { return fast >= 5; }, 3000);
    EXPECT_GE(fast, 5);
    EXPECT_EQ(slow, 0);
}
