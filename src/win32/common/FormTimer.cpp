/*
 * Win32FormTimer keeps its period and asks a FormTimerHost to schedule or cancel its ticks.
 * WindowTimerHost maps a fresh id per schedule to the timer, sets a system timer of that id on its
 * message-only window, and its window procedure calls fire() on the mapped timer. A timer holds a
 * reference to its host and cancels itself there when destroyed, so the host must outlive every
 * timer made on it.
 */
#include "win32/common/FormTimer.h"

#include <utility>

namespace {

constexpr const char* kHostClass = "QuorvellTimers";

} // namespace

Win32FormTimer::Win32FormTimer(FormTimerHost& host, int periodMs, std::function<void()> onTick)
    : host_(host), onTick_(std::move(onTick)) {
    // period_ starts at 0, so a period of 0 or less schedules nothing: -5 is clamped to 0, equals
    // period_ and returns.
    setPeriod(periodMs);
}

Win32FormTimer::~Win32FormTimer() {
    // Drops the host's pointer to this timer, so no later tick reaches a destroyed object.
    host_.cancel(*this);
}

void Win32FormTimer::setPeriod(int periodMs) {
    if (periodMs < 0) {
        periodMs = 0;
    }
    if (periodMs == period_) {
        return;
    }
    period_ = periodMs;
    if (period_ > 0) {
        host_.schedule(*this, period_);
    } else {
        host_.cancel(*this);
    }
}

WindowTimerHost::WindowTimerHost() {
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSEXA existing{};
    existing.cbSize = sizeof existing;
    // The class is registered only when the module has none yet; later hosts reuse it.
    if (!GetClassInfoExA(instance, kHostClass, &existing)) {
        WNDCLASSEXA windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = &WindowTimerHost::receive;
        windowClass.hInstance = instance;
        windowClass.lpszClassName = kHostClass;
        RegisterClassExA(&windowClass);
    }
    window_ =
        CreateWindowExA(0, kHostClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr);
    SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

WindowTimerHost::~WindowTimerHost() {
    if (window_) {
        // Cleared before destroying, so a message still arriving finds no host.
        SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
}

void WindowTimerHost::schedule(Win32FormTimer& timer, int periodMs) {
    // A timer holds at most one id; the old id's queued ticks then match nothing.
    cancel(timer);
    const UINT_PTR id = nextId_++;
    timers_[id] = &timer;
    SetTimer(window_, id, static_cast<UINT>(periodMs), nullptr);
}

void WindowTimerHost::cancel(Win32FormTimer& timer) {
    for (auto it = timers_.begin(); it != timers_.end();) {
        if (it->second == &timer) {
            // Erasing goes on through the whole map, removing every id of this timer.
            KillTimer(window_, it->first);
            it = timers_.erase(it);
        } else {
            ++it;
        }
    }
}

LRESULT CALLBACK WindowTimerHost::receive(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER) {
        auto* host = reinterpret_cast<WindowTimerHost*>(GetWindowLongPtrA(window, GWLP_USERDATA));
        if (host) {
            const auto found = host->timers_.find(static_cast<UINT_PTR>(wParam));
            if (found != host->timers_.end()) {
                found->second->fire();
            }
        }
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
