#pragma once
// A report-style list ("SysListView32").

#include "win32/controls/Window.h"

#include <commctrl.h>

class ListView : public Window {
public:
    using Window::Window;

    static ListView create(const FormRect& place, HWND parent, int id,
                           DWORD style = LVS_REPORT | LVS_SHOWSELALWAYS | WS_TABSTOP) {
        return ListView(Window::create(WC_LISTVIEWA, {}, WS_CHILD | WS_VISIBLE | style,
                                       WS_EX_CLIENTEDGE, place, parent, id)
                            .handle());
    }

    void setExtendedStyle(DWORD style) const { send(LVM_SETEXTENDEDLISTVIEWSTYLE, style, style); }
    int insertColumn(int index, const Text& caption, int width) const;
    int columnCount() const;
    // Adds a row at `index` whose first cell reads `text`; returns its index.
    int insertItem(int index, const Text& text) const;
    void setItemText(int item, int column, const Text& text) const;
    Text itemText(int item, int column) const;
    int itemCount() const { return static_cast<int>(send(LVM_GETITEMCOUNT)); }
    void deleteItem(int item) const { send(LVM_DELETEITEM, item); }
    void deleteAllItems() const { send(LVM_DELETEALLITEMS); }
    int selectedItem() const {
        return static_cast<int>(send(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    }
};
