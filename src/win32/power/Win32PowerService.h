#pragma once
// Shutting down, restarting and logging off on Windows: the process's shutdown privilege is
// enabled, then the system is asked with ExitWindowsEx, never forced. Only WinMain makes one.

#include "core/power/PowerService.h"

#include <windows.h>

// The ExitWindowsEx flags of `mode`: power off, reboot or log off.
UINT exitWindowsFlagsOf(PowerMode mode);

// What a system error of the privilege step or of the request means to the user.
PowerResult powerResultOfError(DWORD error);

class Win32PowerService final : public PowerService {
public:
    PowerResult performPowerAction(PowerMode mode) override;
};
