/*
 * Sets and reads a window's layered-window opacity, and minimises or centres a window, acting only
 * on visible windows.
 */
#include "win32/common/WindowPlacement.h"

void setWindowAlpha(HWND window, int alpha) {
    // An out-of-range value becomes fully opaque: for example, both 300 and -1 become 255.
    if (alpha < 0 || alpha > 255) {
        alpha = 255;
    }
    const LONG exStyle = GetWindowLongA(window, GWL_EXSTYLE);
    // SetLayeredWindowAttributes needs WS_EX_LAYERED, so the style is added once and then left on.
    if (!(exStyle & WS_EX_LAYERED)) {
        SetWindowLongA(window, GWL_EXSTYLE, exStyle | WS_EX_LAYERED);
    }
    SetLayeredWindowAttributes(window, 0, static_cast<BYTE>(alpha), LWA_ALPHA);
}

int windowAlpha(HWND window) {
    BYTE alpha = 255;
    DWORD flags = 0;
    // A window that is not layered, a failed query, or a layered window without an alpha setting
    // all report full opacity.
    if (!(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_LAYERED) ||
        !GetLayeredWindowAttributes(window, nullptr, &alpha, &flags) || !(flags & LWA_ALPHA)) {
        return 255;
    }
    return alpha;
}

void placeMinimised(HWND window) {
    if (IsWindowVisible(window)) {
        ShowWindow(window, SW_MINIMIZE);
    }
}

void placeCentred(HWND window) {
    if (!IsWindowVisible(window)) {
        return;
    }
    if (IsIconic(window) || IsZoomed(window)) {
        ShowWindow(window, SW_RESTORE);
    }
    RECT rect{};
    GetWindowRect(window, &rect);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    // The window is centred on the primary screen: a 400-pixel-wide window on a 1920-pixel screen
    // goes to x = 760.
    SetWindowPos(window, nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                 (GetSystemMetrics(SM_CYSCREEN) - height) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
