#pragma once
// A timer of a window form on Windows. Its period is in milliseconds and 0 means stopped.
// Writing the period it already has changes nothing; writing another one restarts it from that
// moment. Ticks come as window-timer messages, so a handler that waits with events running is
// entered again by the next due tick, as the forms expect.

#include <windows.h>

#include <functional>
#include <map>

class Win32FormTimer;

// Where the ticks come from: the system's window timers, or a test's hand.
class FormTimerHost {
public:
    virtual ~FormTimerHost() = default;
    // Ticks `timer` every `periodMs` from now on, replacing the schedule it had.
    virtual void schedule(Win32FormTimer& timer, int periodMs) = 0;
    // No more ticks for `timer`.
    virtual void cancel(Win32FormTimer& timer) = 0;
};

class Win32FormTimer {
public:
    Win32FormTimer(FormTimerHost& host, int periodMs, std::function<void()> onTick = {});
    ~Win32FormTimer();
    Win32FormTimer(const Win32FormTimer&) = delete;
    Win32FormTimer& operator=(const Win32FormTimer&) = delete;

    void setPeriod(int periodMs);
    int period() const { return period_; }
    bool isRunning() const { return period_ > 0; }
    void setHandler(std::function<void()> onTick) { onTick_ = std::move(onTick); }

    // Runs the handler once, as a tick does. Tests call it with a clock of their choice.
    void fire() const {
        if (onTick_) {
            onTick_();
        }
    }

private:
    FormTimerHost& host_;
    int period_ = 0;
    std::function<void()> onTick_;
};

// The system's window timers, on a hidden message-only window of the calling thread.
class WindowTimerHost final : public FormTimerHost {
public:
    WindowTimerHost();
    ~WindowTimerHost() override;
    WindowTimerHost(const WindowTimerHost&) = delete;
    WindowTimerHost& operator=(const WindowTimerHost&) = delete;

    void schedule(Win32FormTimer& timer, int periodMs) override;
    void cancel(Win32FormTimer& timer) override;

private:
    static LRESULT CALLBACK receive(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND window_ = nullptr;
    UINT_PTR nextId_ = 1;
    // Ids are never reused, so a tick already on its way for a cancelled timer finds nothing.
    std::map<UINT_PTR, Win32FormTimer*> timers_;
};
