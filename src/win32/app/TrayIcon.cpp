/*
 * Puts the program's icon in the notification area and takes it out again on destruction, and
 * turns the shell's mouse callbacks into tray events. show adds the icon the first time and
 * modifies it after that, and the destructor deletes it only if it was shown.
 */
#include "win32/app/TrayIcon.h"

#include <shellapi.h>

#include <algorithm>

namespace {

// The shell knows the icon by owner window and this id, so show and the destructor must use the
// same value.
constexpr UINT kIconId = 1;

} // namespace

TrayEvent trayEventFor(LPARAM mouseMessage) {
    switch (static_cast<UINT>(mouseMessage)) {
    case WM_LBUTTONUP:
        return TrayEvent::Click;
    case WM_LBUTTONDBLCLK:
        return TrayEvent::DoubleClick;
    case WM_RBUTTONUP:
    case WM_CONTEXTMENU:
        return TrayEvent::Context;
    default:
        return TrayEvent::None;
    }
}

TrayIcon::TrayIcon(HWND owner, UINT callbackMessage, HICON icon, const Text& tip)
    : owner_(owner), callbackMessage_(callbackMessage), icon_(icon), tip_(tip) {
    show();
}

TrayIcon::~TrayIcon() {
    if (shown_) {
        NOTIFYICONDATAA data{};
        data.cbSize = sizeof data;
        data.hWnd = owner_;
        data.uID = kIconId;
        Shell_NotifyIconA(NIM_DELETE, &data);
    }
}

void TrayIcon::show() {
    NOTIFYICONDATAA data{};
    data.cbSize = sizeof data;
    data.hWnd = owner_;
    data.uID = kIconId;
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = callbackMessage_;
    data.hIcon = icon_;
    // The tip is cut to one byte less than szTip, so the zeroed last byte still ends the string.
    const std::size_t tipLength = std::min(tip_.size(), sizeof data.szTip - 1);
    std::copy_n(tip_.begin(), tipLength, data.szTip);
    // Once the icon is shown, a failed modify leaves shown_ true.
    shown_ = Shell_NotifyIconA(shown_ ? NIM_MODIFY : NIM_ADD, &data) != FALSE || shown_;
}
