/*
 * Implements Clock from GetLocalTime and the 64-bit GetTickCount64 counter, which does not wrap
 * around.
 */
#include "win32/common/Win32Clock.h"

#include <windows.h>

LocalDateTime Win32Clock::now() const {
    SYSTEMTIME local{};
    GetLocalTime(&local);
    return {local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond};
}

std::int64_t Win32Clock::uptimeMs() const {
    return static_cast<std::int64_t>(GetTickCount64());
}
