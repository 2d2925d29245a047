#pragma once
// While it lives, every enabled top-level window of this thread is disabled, so a box with no
// owner is modal to all of the program's windows; they are enabled again when it ends.

#include <windows.h>

#include <vector>

class ThreadWindowsDisabled {
public:
    ThreadWindowsDisabled();
    ~ThreadWindowsDisabled();
    ThreadWindowsDisabled(const ThreadWindowsDisabled&) = delete;
    ThreadWindowsDisabled& operator=(const ThreadWindowsDisabled&) = delete;

private:
    static BOOL CALLBACK disableOne(HWND window, LPARAM self);
    std::vector<HWND> disabled_;
};
