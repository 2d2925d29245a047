/*
 * Disables the thread's visible, enabled top-level windows for the object's lifetime and, when it
 * is destroyed, enables again only those windows it disabled itself.
 */
#include "win32/common/ThreadWindowsDisabled.h"

ThreadWindowsDisabled::ThreadWindowsDisabled() {
    EnumThreadWindows(GetCurrentThreadId(), &ThreadWindowsDisabled::disableOne,
                      reinterpret_cast<LPARAM>(this));
}

ThreadWindowsDisabled::~ThreadWindowsDisabled() {
    for (HWND window : disabled_) {
        if (IsWindow(window)) {
            EnableWindow(window, TRUE);
        }
    }
}

// Returning TRUE keeps the enumeration going; hidden or already disabled windows are not recorded,
// so the destructor leaves them as they were.
BOOL CALLBACK ThreadWindowsDisabled::disableOne(HWND window, LPARAM self) {
    if (IsWindowVisible(window) && IsWindowEnabled(window)) {
        EnableWindow(window, FALSE);
        reinterpret_cast<ThreadWindowsDisabled*>(self)->disabled_.push_back(window);
    }
    return TRUE;
}
