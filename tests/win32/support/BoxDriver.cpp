/*
 * Drives a modal dialog or popup menu from inside its own message loop. A thread timer polls every
 * USER_TIMER_MINIMUM ms for a visible window of class "#32770" (dialogs) or "#32768" (menus) on
 * the calling thread and hands the first one found to the action, just once. If none appears
 * within giveUpMs, it records a test failure, then ends the active dialog and any menu so the test
 * is not left blocked. The timer callback gets no user pointer, so the constructor registers the
 * driver under its timer id in a shared map and the destructor removes it.
 */
#include "BoxDriver.h"

#include "win32/controls/Window.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Maps each thread-timer id to its driver, since the timer callback receives only the id; the
// function-local static is built on first use.
std::map<UINT_PTR, BoxDriver*>& drivers() {
    static std::map<UINT_PTR, BoxDriver*> all;
    return all;
}

struct ThreadWindowSearch {
    const char* className;
    HWND found = nullptr;
};

BOOL CALLBACK matchClass(HWND window, LPARAM search) {
    auto& wanted = *reinterpret_cast<ThreadWindowSearch*>(search);
    char className[32] = {};
    GetClassNameA(window, className, sizeof className);
    // Class names must match exactly and only visible windows count, so a hidden or closing box is
    // passed over.
    if (IsWindowVisible(window) && lstrcmpA(className, wanted.className) == 0) {
        // Windows are listed topmost first: the first match is the one shown last.
        wanted.found = window;
        return FALSE;
    }
    return TRUE;
}

HWND findThreadWindow(const char* className) {
    ThreadWindowSearch search{className};
    EnumThreadWindows(GetCurrentThreadId(), &matchClass, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

struct ChildSearch {
    const Text& text;
    HWND found = nullptr;
};

BOOL CALLBACK matchText(HWND child, LPARAM search) {
    auto& wanted = *reinterpret_cast<ChildSearch*>(search);
    // The whole text must match; descendants are searched too, and the first match in enumeration
    // order wins.
    if (Window(child).text() == wanted.text) {
        wanted.found = child;
        return FALSE;
    }
    return TRUE;
}

} // namespace

BoxDriver::BoxDriver(std::function<void(HWND)> action, DWORD giveUpMs)
    : action_(std::move(action)), startTick_(GetTickCount()), giveUpMs_(giveUpMs) {
    // With no window, the timer fires only when this thread's message loop dispatches WM_TIMER, as
    // the loop of a modal box does.
    timer_ = SetTimer(nullptr, 0, USER_TIMER_MINIMUM, &BoxDriver::poll);
    drivers()[timer_] = this;
}

BoxDriver::~BoxDriver() {
    // poll ignores ids missing from the map, so a tick still queued after this finds nothing to
    // call.
    KillTimer(nullptr, timer_);
    drivers().erase(timer_);
}

void CALLBACK BoxDriver::poll(HWND, UINT, UINT_PTR timerId, DWORD) {
    const auto found = drivers().find(timerId);
    if (found != drivers().end()) {
        found->second->pollOnce();
    }
}

void BoxDriver::pollOnce() {
    // acted_ limits the driver to one action or one give-up; it is set before action_ runs, so a
    // poll arriving while the action is inside a nested loop returns here.
    if (acted_) {
        return;
    }
    // Dialogs are tried before menus.
    HWND box = findThreadDialog();
    if (!box) {
        box = findThreadMenu();
    }
    if (box) {
        acted_ = true;
        box_ = box;
        action_(box);
        return;
    }
    // Unsigned subtraction keeps the elapsed time right even when GetTickCount wraps.
    if (GetTickCount() - startTick_ > giveUpMs_) {
        acted_ = true;
        ADD_FAILURE() << "no box came within " << giveUpMs_ << " ms";
        // Ending the active dialog and any menu lets the blocked call in the test return instead
        // of hanging.
        if (HWND active = GetActiveWindow()) {
            EndDialog(active, 0);
        }
        EndMenu();
    }
}

HWND findThreadDialog() {
    return findThreadWindow("#32770");
}

HWND findThreadMenu() {
    return findThreadWindow("#32768");
}

Text childText(HWND dialog, int id) {
    return Window(GetDlgItem(dialog, id)).text();
}

HWND childWithText(HWND dialog, const Text& text) {
    ChildSearch search{text};
    EnumChildWindows(dialog, &matchText, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

void clickChild(HWND dialog, int id) {
    // BM_CLICK presses and releases the button as a mouse click would, and SendMessageA returns
    // only after the button has handled it.
    SendMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}
