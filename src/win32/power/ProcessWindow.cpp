/*
 * Polls the desktop's top-level windows for one of the given process that is visible and neither a
 * menu nor a tool tip. Between rounds it waits kSearchIntervalMs with events running, until a
 * window is found or kSearchLimitMs of uptime has passed.
 */
#include "win32/power/ProcessWindow.h"

#include "core/common/Clock.h"
#include "core/common/Dialogs.h"

#include <cstdint>

namespace {

constexpr std::int64_t kSearchLimitMs = 31'536'000;
// Between two searches the wait sleeps with events running; a window that appears is found
// within this time, and the processor stays idle meanwhile.
constexpr int kSearchIntervalMs = 50;

struct Search {
    DWORD processId;
    HWND found = nullptr;
};

bool canOwn(HWND window) {
    if (!IsWindowVisible(window)) {
        return false;
    }
    char className[32] = {};
    GetClassNameA(window, className, sizeof className);
    // A class name longer than the buffer is cut short; menus and tool tips are rejected by their
    // class names.
    return lstrcmpA(className, "#32768") != 0 && lstrcmpiA(className, "tooltips_class32") != 0;
}

BOOL CALLBACK lookAt(HWND window, LPARAM lParam) {
    auto& search = *reinterpret_cast<Search*>(lParam);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    if (processId == search.processId && canOwn(window)) {
        search.found = window;
        // Returning FALSE ends EnumWindows at the first match, so the highest qualifying window in
        // the stacking order wins.
        return FALSE;
    }
    return TRUE;
}

} // namespace

HWND findProcessWindow(DWORD processId, Dialogs& dialogs, const Clock& clock) {
    const std::int64_t start = clock.uptimeMs();
    for (;;) {
        if (clock.uptimeMs() - start >= kSearchLimitMs) {
            return nullptr;
        }
        Search search{processId};
        EnumWindows(&lookAt, reinterpret_cast<LPARAM>(&search));
        if (search.found) {
            return search.found;
        }
        dialogs.waitWithEvents(kSearchIntervalMs);
    }
}
