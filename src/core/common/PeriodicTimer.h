#pragma once
// A timer of a window form, on any platform. Its period is in milliseconds and 0 means stopped.
// Writing the period it already has changes nothing; writing another one restarts it from that
// moment. Ticks keep to their schedule; those of a timer of a second or more may come up to a
// twentieth of the period early or late, so that such timers wake the program together.
//
// The rules of the schedule live here; a front end gives the clock and the wake-ups (FormTimer
// on Qt). Ticks are delivered re-entrantly, as the forms expect: while a handler waits with
// events running (a message box, a wait), the next due tick runs the handler again.

#include <cstdint>
#include <functional>

class PeriodicTimer {
public:
    virtual ~PeriodicTimer() = default;
    PeriodicTimer(const PeriodicTimer&) = delete;
    PeriodicTimer& operator=(const PeriodicTimer&) = delete;

    void setPeriod(int periodMs);
    int period() const { return period_; }
    bool isRunning() const { return period_ > 0; }

    // Runs the tick's handlers once, as a tick would. Tests use it with a clock of their choice.
    void fire() { deliverTick(); }

    // What each tick runs; replaces the handler set before.
    void setTickHandler(std::function<void()> handler) { handler_ = std::move(handler); }

protected:
    PeriodicTimer() = default;

    // The platform's monotonic clock, in nanoseconds.
    virtual std::int64_t monotonicNs() const = 0;
    // Calls wokenUp() once, `waitMs` milliseconds from now (0: as soon as events run),
    // replacing any wake-up still pending. A coarse wake-up may come up to a twentieth of the
    // period early or late, on a boundary shared with the other coarse timers.
    virtual void wakeUpAfter(std::int64_t waitMs, bool coarse) = 0;
    virtual void cancelWakeUp() = 0;
    // Runs the handlers of one tick.
    virtual void deliverTick();

    // The wake-up asked for has come.
    void wokenUp();

private:
    void arm();

    int period_ = 0;
    std::int64_t dueNs_ = 0; // the next tick's time on the monotonic clock
    std::function<void()> handler_;
};
