#pragma once
// The owner of an auto-closing notice on Windows: the first visible top-level window of a
// process.

#include <windows.h>

class Clock;
class Dialogs;

// Returns the first visible top-level window of the process `processId`, from the top of the
// desktop's stacking order down, waiting with events running while it has none, for at most
// 31,536,000 ms by the clock's uptime; then none. Menus and tool tips are not owners.
HWND findProcessWindow(DWORD processId, Dialogs& dialogs, const Clock& clock);
