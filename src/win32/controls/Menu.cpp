#include "win32/controls/Menu.h"

Text PopupMenu::itemText(int index) const {
    char buffer[256] = {};
    const int copied =
        GetMenuStringA(menu_, static_cast<UINT>(index), buffer, sizeof buffer, MF_BYPOSITION);
    return Text(buffer, copied > 0 ? static_cast<std::size_t>(copied) : 0);
}

void PopupMenu::popUp(int x, int y, HWND owner) const {
    // A menu of a window that is not in the foreground would stay open after a click
    // elsewhere; the null message afterwards lets it close at the next click, as the system's
    // own notification-area menus do.
    SetForegroundWindow(owner);
    TrackPopupMenu(menu_, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, x, y, 0, owner, nullptr);
    PostMessageA(owner, WM_NULL, 0, 0);
}

int PopupMenu::choose(int x, int y, HWND owner) const {
    const HWND topLevel = GetAncestor(owner, GA_ROOT);
    SetForegroundWindow(topLevel ? topLevel : owner);
    const BOOL chosen =
        TrackPopupMenu(menu_, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, x, y,
                       0, owner, nullptr);
    PostMessageA(topLevel ? topLevel : owner, WM_NULL, 0, 0);
    return static_cast<int>(chosen);
}
