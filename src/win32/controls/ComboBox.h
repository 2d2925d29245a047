#pragma once
// A combo box or drop-down list ("COMBOBOX"). Every item carries a stored number besides its
// text.

#include "win32/controls/Window.h"

class ComboBox : public Window {
public:
    using Window::Window;

    // `place` gives the closed box; the list drops down below it.
    static ComboBox create(const FormRect& place, HWND parent, int id,
                           DWORD style = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP,
                           int listHeight = 200) {
        FormRect withList = place;
        withList.height += listHeight;
        return ComboBox(
            Window::create("COMBOBOX", {}, WS_CHILD | WS_VISIBLE | style, 0, withList, parent, id)
                .handle());
    }

    int addItem(const Text& text) const {
        return static_cast<int>(send(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str())));
    }
    void setItemData(int index, LPARAM value) const { send(CB_SETITEMDATA, index, value); }
    LPARAM itemData(int index) const { return send(CB_GETITEMDATA, index); }
    int count() const { return static_cast<int>(send(CB_GETCOUNT)); }
    void clear() const { send(CB_RESETCONTENT); }
    // Selecting by program sends no notification.
    void setCurrent(int index) const { send(CB_SETCURSEL, index); }
    int current() const { return static_cast<int>(send(CB_GETCURSEL)); }
    Text itemText(int index) const;
};
