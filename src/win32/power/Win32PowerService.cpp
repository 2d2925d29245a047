/*
 * Carries out power actions: the shutdown privilege is enabled first, then ExitWindowsEx is asked
 * with the flags of the mode. A failure of either step is turned into a PowerResult by
 * powerResultOfError.
 */
#include "win32/power/Win32PowerService.h"

namespace {

// Enables SeShutdownPrivilege in the process's token; the system error when it could not.
DWORD enableShutdownPrivilege() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token)) {
        return GetLastError();
    }
    TOKEN_PRIVILEGES privileges{};
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    DWORD error = ERROR_SUCCESS;
    if (!LookupPrivilegeValueA(nullptr, "SeShutdownPrivilege", &privileges.Privileges[0].Luid)) {
        error = GetLastError();
    } else {
        // Success with the privilege not granted sets ERROR_NOT_ALL_ASSIGNED; only a last
        // error of zero means the privilege is now held.
        AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr);
        error = GetLastError();
    }
    CloseHandle(token);
    return error;
}

} // namespace

UINT exitWindowsFlagsOf(PowerMode mode) {
    switch (mode) {
    case PowerMode::ShutDown:
        return EWX_POWEROFF;
    case PowerMode::Restart:
        return EWX_REBOOT;
    case PowerMode::LogOff:
        break;
    }
    // LogOff, and any value outside the three named modes, ends here with EWX_LOGOFF.
    return EWX_LOGOFF;
}

// Access denied, privilege not held and not all assigned mean NotAuthorised; a shutdown already
// under way means Busy; every other nonzero error means Refused.
PowerResult powerResultOfError(DWORD error) {
    switch (error) {
    case ERROR_SUCCESS:
        return PowerResult::Accepted;
    case ERROR_ACCESS_DENIED:
    case ERROR_PRIVILEGE_NOT_HELD:
    case ERROR_NOT_ALL_ASSIGNED:
        return PowerResult::NotAuthorised;
    case ERROR_SHUTDOWN_IN_PROGRESS:
        return PowerResult::Busy;
    default:
        break;
    }
    return PowerResult::Refused;
}

PowerResult Win32PowerService::performPowerAction(PowerMode mode) {
    const DWORD privilegeError = enableShutdownPrivilege();
    // A privilege failure stops here, so ExitWindowsEx is never called without the privilege held.
    if (privilegeError != ERROR_SUCCESS) {
        return powerResultOfError(privilegeError);
    }
    if (!ExitWindowsEx(exitWindowsFlagsOf(mode), 0)) {
        const DWORD error = GetLastError();
        // A failure with no last error would map to Accepted, so it is reported as Refused
        // instead.
        return error == ERROR_SUCCESS ? PowerResult::Refused : powerResultOfError(error);
    }
    return PowerResult::Accepted;
}
