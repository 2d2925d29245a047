#include "win32/common/TimedMessageBox.h"

#include "core/common/Dialogs.h"
#include "core/common/GbkCodec.h"

#include <vector>

namespace {

constexpr UINT_PTR kEndTimerId = 0x5145;

// One box waiting to be created: its time-out counts from the call.
struct TimedBox {
    DWORD startTick = 0;
    int timeoutMs = 0;
    HWND box = nullptr;
};

// Boxes called for on this thread whose window is not made yet; a box shown from a handler
// that runs while another box is open stacks on top.
thread_local std::vector<TimedBox*> waitingBoxes;

void CALLBACK endTimedBox(HWND box, UINT, UINT_PTR timerId, DWORD) {
    KillTimer(box, timerId);
    EndDialog(box, TimedAnswer::TimedOut);
}

bool isDialogWindow(HWND window) {
    char className[16] = {};
    GetClassNameA(window, className, sizeof className);
    return lstrcmpA(className, "#32770") == 0;
}

// The first dialog window made on this thread after the call is the message box itself: it
// gets the timer that ends it.
LRESULT CALLBACK watchCreation(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND && !waitingBoxes.empty() && !waitingBoxes.back()->box) {
        const auto window = reinterpret_cast<HWND>(wParam);
        if (isDialogWindow(window)) {
            TimedBox& timed = *waitingBoxes.back();
            timed.box = window;
            const int elapsed = static_cast<int>(GetTickCount() - timed.startTick);
            const int remaining = timed.timeoutMs > elapsed ? timed.timeoutMs - elapsed : 0;
            SetTimer(window, kEndTimerId, static_cast<UINT>(remaining), &endTimedBox);
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

} // namespace

int showTimedMessageBox(HWND owner, const Text& text, const Text& title, int style, int timeoutMs) {
    TimedBox timed{GetTickCount(), timeoutMs, nullptr};
    HHOOK hook = nullptr;
    if (timeoutMs > 0) {
        waitingBoxes.push_back(&timed);
        hook = SetWindowsHookExA(WH_CBT, &watchCreation, nullptr, GetCurrentThreadId());
    }
    const int answer =
        MessageBoxA(owner, text.c_str(), (title.empty() ? "信息："_gbk : title).c_str(),
                    static_cast<UINT>(style));
    if (hook) {
        UnhookWindowsHookEx(hook);
    }
    if (timeoutMs > 0) {
        std::erase(waitingBoxes, &timed);
    }
    return answer;
}
