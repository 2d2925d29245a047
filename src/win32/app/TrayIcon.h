#pragma once
// The program's icon in the notification area. The shell reports the mouse on it as a
// message of the owner's choosing whose lParam is the mouse message; trayEventFor numbers
// those as the program does.

#include "core/app/TrayEvents.h"
#include "core/common/Text.h"

#include <windows.h>

// Left button released: Click; left double click: DoubleClick; right button released or the
// context-menu key: Context; anything else: None.
TrayEvent trayEventFor(LPARAM mouseMessage);

class TrayIcon {
public:
    // Adds the icon at once; without a notification area there is simply no icon.
    TrayIcon(HWND owner, UINT callbackMessage, HICON icon, const Text& tip);
    ~TrayIcon();
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;

    bool isShown() const { return shown_; }
    // Adds the icon again, as after the notification area was restarted.
    void show();

private:
    HWND owner_;
    UINT callbackMessage_;
    HICON icon_;
    Text tip_;
    bool shown_ = false;
};
