#pragma once
// A popup menu: owns its menu handle, and each method is one menu call.

#include "core/common/Text.h"

#include <windows.h>

class PopupMenu {
public:
    PopupMenu() : menu_(CreatePopupMenu()) {}
    ~PopupMenu() {
        if (menu_) {
            DestroyMenu(menu_);
        }
    }
    PopupMenu(const PopupMenu&) = delete;
    PopupMenu& operator=(const PopupMenu&) = delete;

    HMENU handle() const { return menu_; }
    void appendItem(int id, const Text& text) const {
        AppendMenuA(menu_, MF_STRING, static_cast<UINT_PTR>(id), text.c_str());
    }
    int count() const { return GetMenuItemCount(menu_); }
    int itemId(int index) const { return static_cast<int>(GetMenuItemID(menu_, index)); }
    Text itemText(int index) const;

    // Shows the menu with its top left corner at the screen point, owned by `owner`, which gets
    // the chosen item as WM_COMMAND. Returns when the menu has closed.
    void popUp(int x, int y, HWND owner) const;
    // The same for a menu of a child window: returns the chosen item's id, 0 when none was
    // chosen, and sends no WM_COMMAND.
    int choose(int x, int y, HWND owner) const;

private:
    HMENU menu_ = nullptr;
};
