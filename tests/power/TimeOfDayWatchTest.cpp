/*
 * Tests TimeOfDayWatch, which decides on each tick whether a wall-clock target time has come
 * round. Each row may arm the watch with a start moment. It then feeds one watch a run of ticks,
 * each a local time paired with a millisecond uptime counter, and checks comesDue against the
 * row's expected flag. The rows cover a target met in its own second and only once, late ticks
 * that skip that second, a stalled program and crossing midnight. They also cover arming inside
 * the target second, local time and counter disagreeing after sleep or a clock change, a watch
 * never started, and targets with a -1 field.
 */
#include "core/power/TimeOfDayWatch.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// One tick: the local time it reads (day of January 2019, hour, minute, second), the uptime
// counter at that moment, and whether the target must come due on it.
struct Tick {
    int day;
    int hour;
    int minute;
    int second;
    // The counter read at this tick; rows such as slept_over_the_target move the local time an
    // hour while this moves one second.
    std::int64_t uptimeMs;
    // The value comesDue must return for this tick.
    bool due;
};

struct WatchCase {
    const char* name;
    // Hour, minute and second; the last two rows put -1 in one field and expect the watch never to
    // come due.
    TimeOfDay target;
    std::optional<Tick> start; // the arming moment; its `due` is not used
    std::vector<Tick> ticks;
};

// Year and month are fixed to January 2019, so only the day field moves the date; day 26 to 27 is
// the midnight crossing in skipped_midnight_across_the_date.
LocalDateTime at(const Tick& tick) {
    return {2019, 1, tick.day, tick.hour, tick.minute, tick.second};
}

class TimeOfDayWatchTest : public ::testing::TestWithParam<WatchCase> {};

TEST_P(TimeOfDayWatchTest, ComesDueExactlyWhenTheTargetCameRound) {
    const WatchCase& row = GetParam();
    TimeOfDayWatch watch;
    // Rows without a start leave the watch unarmed, which
    // never_started_compares_the_current_second relies on.
    if (row.start) {
        watch.start(at(*row.start), row.start->uptimeMs);
    }
    // One watch sees all ticks in order, so what it keeps from one tick decides the next; for
    // example a second tick inside 7:05:00 must answer false after the first answered true.
    for (std::size_t i = 0; i < row.ticks.size(); ++i) {
        const Tick& tick = row.ticks[i];
        EXPECT_EQ(watch.comesDue(row.target, at(tick), tick.uptimeMs), tick.due)
            << "tick " << i << " at " << tick.hour << ":" << tick.minute << ":" << tick.second;
    }
}

// 24 × 60 × 60 × 1,000 ms; the day-later rows add it to the counter so counter and local time
// agree across the date change.
constexpr std::int64_t kDayMs = 86'400'000;

// Each row's name becomes the test name, so names must be unique and valid identifiers. In
// late_tick_catches_the_skipped_second the ticks read 7:04:59 at 1,998 ms and 7:05:01 at 3,003 ms.
// No tick reads 7:05:00, yet the second tick is due because the counter moved about a second, as
// the local time did, over the target. In clock_set_back_past_the_target the clock jumps back to
// 7:05:01, so the current second is not the target and nothing comes due.
INSTANTIATE_TEST_SUITE_P(
    Watch, TimeOfDayWatchTest,
    ::testing::Values(WatchCase{"in_its_own_second_and_not_the_next",
                                {7, 5, 0},
                                Tick{26, 7, 4, 58, 0, false},
                                {{26, 7, 4, 59, 1'000, false},
                                 {26, 7, 5, 0, 2'000, true},
                                 {26, 7, 5, 1, 3'000, false},
                                 {26, 7, 5, 2, 4'000, false}}},
                      WatchCase{"again_a_day_later",
                                {7, 5, 0},
                                Tick{26, 7, 4, 58, 0, false},
                                {{26, 7, 5, 0, 2'000, true},
                                 {27, 7, 4, 59, 2'000 + kDayMs - 1'000, false},
                                 {27, 7, 5, 0, 2'000 + kDayMs, true},
                                 {27, 7, 5, 1, 3'000 + kDayMs, false}}},
                      // A tick landed a few milliseconds late: no tick fell in 7:05:00.
                      WatchCase{"late_tick_catches_the_skipped_second",
                                {7, 5, 0},
                                Tick{26, 7, 4, 58, 0, false},
                                {{26, 7, 4, 59, 1'998, false},
                                 {26, 7, 5, 1, 3'003, true},
                                 {26, 7, 5, 2, 4'000, false}}},
                      // The late tick and the next one share a second: the target is met once.
                      WatchCase{"two_ticks_in_the_target_second_fire_once",
                                {7, 5, 0},
                                Tick{26, 7, 4, 58, 0, false},
                                {{26, 7, 4, 59, 1'000, false},
                                 {26, 7, 5, 0, 2'004, true},
                                 {26, 7, 5, 0, 2'998, false},
                                 {26, 7, 5, 1, 3'998, false}}},
                      WatchCase{"a_stalled_program_still_acts_late",
                                {7, 5, 0},
                                Tick{26, 7, 4, 50, 0, false},
                                {{26, 7, 4, 51, 1'000, false}, {26, 7, 5, 20, 30'000, true}}},
                      WatchCase{"skipped_midnight_across_the_date",
                                {0, 0, 0},
                                Tick{26, 23, 59, 57, 0, false},
                                {{26, 23, 59, 58, 1'000, false},
                                 {26, 23, 59, 59, 1'999, false},
                                 {27, 0, 0, 1, 3'010, true}}},
                      // Armed with the time the lists showed: already past, so due the next day.
                      WatchCase{"armed_in_the_target_second_waits_a_day",
                                {7, 5, 0},
                                Tick{26, 7, 5, 0, 0, false},
                                {{26, 7, 5, 1, 1'000, false},
                                 {27, 7, 4, 59, kDayMs - 1'000, false},
                                 {27, 7, 5, 0, kDayMs, true}}},
                      // The local time moved an hour while the counter moved a second: the machine
                      // slept or the clock was set. Only the current second counts then.
                      WatchCase{"slept_over_the_target",
                                {7, 5, 0},
                                Tick{26, 7, 0, 0, 0, false},
                                {{26, 8, 0, 0, 1'000, false}, {26, 8, 0, 1, 2'000, false}}},
                      WatchCase{"clock_set_back_onto_the_target",
                                {7, 5, 0},
                                Tick{26, 9, 5, 7, 0, false},
                                {{26, 7, 5, 0, 0, true}, {26, 7, 5, 1, 1'000, false}}},
                      WatchCase{"clock_set_back_past_the_target",
                                {7, 5, 0},
                                Tick{26, 9, 5, 7, 0, false},
                                {{26, 7, 5, 1, 1'000, false}}},
                      WatchCase{"never_started_compares_the_current_second",
                                {7, 5, 0},
                                std::nullopt,
                                {{26, 7, 5, 0, 0, true}, {26, 7, 5, 0, 500, false}}},
                      WatchCase{"list_without_selection_never_comes_due",
                                {-1, 5, 0},
                                Tick{26, 23, 59, 59, 0, false},
                                {{27, 0, 5, 0, 305'000, false}, {27, 7, 5, 0, 25'505'000, false}}},
                      WatchCase{"second_without_selection_never_comes_due",
                                {7, 5, -1},
                                Tick{26, 7, 4, 58, 0, false},
                                {{26, 7, 5, 0, 2'000, false}, {26, 7, 6, 0, 62'000, false}}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
