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
    // Selects the row alone, as a click on it does.
    void selectItem(int item) const;
    // No row stays selected.
    void clearSelection() const;

    int columnWidth(int column) const { return static_cast<int>(send(LVM_GETCOLUMNWIDTH, column)); }
    Text columnCaption(int column) const;
    // The LVCFMT_… alignment of a column.
    int columnFormat(int column) const;
    HWND header() const { return reinterpret_cast<HWND>(send(LVM_GETHEADER)); }

    // Fills the row and column under `hit.pt` (client coordinates); the row is -1 when no row
    // lies there. Returns the row.
    int subItemHitTest(LVHITTESTINFO& hit) const {
        return static_cast<int>(send(LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    }
    // The upper-left corner of a row in client coordinates, following the scrolling.
    POINT itemPosition(int item) const;
    // A row's rectangle (LVIR_BOUNDS, …) in client coordinates.
    RECT itemRect(int item, int part = LVIR_BOUNDS) const;
    void ensureVisible(int item) const { send(LVM_ENSUREVISIBLE, item, FALSE); }
    // Scrolls by pixels sideways and by rows' worth of pixels down.
    void scroll(int dx, int dy) const { send(LVM_SCROLL, dx, dy); }
    int topIndex() const { return static_cast<int>(send(LVM_GETTOPINDEX)); }
};
