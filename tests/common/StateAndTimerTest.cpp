/*
 * Checks that ProgramState releases its texts and runs its clean-up actions once, and checks how
 * FormTimer's period controls its ticks on a real Qt event loop. runEventsFor spins a nested
 * QEventLoop for a fixed time so timers can fire inside a test. The timer tests ask for minimum
 * tick counts rather than exact ones, leaving room for delays on a busy machine. The last test
 * lets a tick handler wait with events running and shows that the next tick enters the handler
 * again.
 */
#include "core/common/ProgramState.h"
#include "qt/common/FormTimer.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ProgramState, ReleaseGlobalsClearsEverythingOnce) {
    ProgramState state;
    state.powerStatusText = "  x";
    state.alarmStatusText = "y";
    std::vector<int> cleanUps;
    state.addCleanUp([&cleanUps] { cleanUps.push_back(1); });
    state.addCleanUp([&cleanUps] { cleanUps.push_back(2); });
    EXPECT_FALSE(state.released());
    EXPECT_TRUE(cleanUps.empty());
    state.releaseGlobals();
    EXPECT_TRUE(state.released());
    EXPECT_TRUE(state.powerStatusText.empty());
    EXPECT_TRUE(state.alarmStatusText.empty());
    // The clean-ups run in reverse order of adding and both have run by the time releaseGlobals
    // returns.
    EXPECT_EQ(cleanUps, (std::vector<int>{2, 1})) << "the last added runs first";
    state.powerStatusText = "later";
    state.releaseGlobals(); // the second call has nothing to do
    EXPECT_EQ(state.powerStatusText, "later");
    // Fields written after the release are kept, and no clean-up runs a second time.
    EXPECT_EQ(cleanUps.size(), 2u);
}

void runEventsFor(int ms) {
    QEventLoop loop;
    // exec blocks until this single shot quits the loop. Other timers fire in the meantime.
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

TEST(FormTimer, PeriodRules) {
    QObject owner;
    // The constructor takes the object name, the starting period and the parent. A period of 0
    // gives a stopped timer.
    FormTimer timer("时钟2", 0, &owner);
    EXPECT_EQ(timer.objectName(), QString::fromUtf8("时钟2"));
    EXPECT_FALSE(timer.isRunning());
    timer.setPeriod(1000);
    EXPECT_TRUE(timer.isRunning());
    EXPECT_EQ(timer.period(), 1000);
    // A negative period is stored as 0 and stops the timer.
    timer.setPeriod(-5);
    EXPECT_EQ(timer.period(), 0);
    EXPECT_FALSE(timer.isRunning());
}

TEST(FormTimer, WritingTheSamePeriodDoesNotRestart) {
    QObject owner;
    FormTimer timer("t", 60, &owner);
    int ticks = 0;
    QObject::connect(&timer, &FormTimer::tick, [&] { ++ticks; });
    // Rewriting the period every 20 ms would starve a timer that restarts on each write.
    QTimer rewriter;
    QObject::connect(&rewriter, &QTimer::timeout, [&] { timer.setPeriod(60); });
    rewriter.start(20);
    runEventsFor(400);
    // A period of 60 ms over 400 ms gives about 6 ticks, and at least 3 are asked for. A timer
    // restarted every 20 ms would never reach 60 ms and would give none.
    EXPECT_GE(ticks, 3);
}

TEST(FormTimer, WritingAnotherPeriodRestartsAndZeroStops) {
    QObject owner;
    FormTimer timer("t", 30, &owner);
    int ticks = 0;
    QObject::connect(&timer, &FormTimer::tick, [&] { ++ticks; });
    timer.setPeriod(0);
    runEventsFor(120);
    // With the period at 0, nothing fires during the 120 ms.
    EXPECT_EQ(ticks, 0);
    timer.setPeriod(20);
    runEventsFor(150);
    // A period of 20 ms over 150 ms gives about 7 ticks, and at least 3 are asked for.
    EXPECT_GE(ticks, 3);
}

TEST(FormTimer, HandlerThatWaitsIsEnteredAgainByTheNextTick) {
    QObject owner;
    FormTimer timer("t", 5, &owner);
    int depth = 0;
    int deepest = 0;
    int entries = 0;
    QObject::connect(&timer, &FormTimer::tick, [&] {
        ++entries;
        ++depth;
        deepest = std::max(deepest, depth);
        // Entries 1 to 3 each wait 40 ms, eight periods, so the next tick arrives while the
        // handler is still running. The fourth entry stops the timer, which ends the nesting.
        if (entries < 4) {
            runEventsFor(40); // a wait that lets events run, as a message box does
        } else {
            timer.setPeriod(0);
        }
        --depth;
    });
    runEventsFor(400);
    // A depth of 2 or more shows that a tick entered the handler while an earlier call was still
    // waiting.
    EXPECT_GE(deepest, 2);
    EXPECT_FALSE(timer.isRunning());
}

} // namespace
