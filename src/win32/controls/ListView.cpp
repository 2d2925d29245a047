/*
 * Thin wrappers over ANSI list-view messages for columns, rows, cell text, selection and geometry.
 * Every call goes through the control's own messages, except the column count, which comes from
 * its header.
 */
#include "win32/controls/ListView.h"

#include <vector>

int ListView::insertColumn(int index, const Text& caption, int width) const {
    LVCOLUMNA column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    column.pszText = const_cast<char*>(caption.c_str());
    column.cx = width;
    // LVCF_SUBITEM ties the column to sub-item `index`, so cell text set for that column appears
    // in it.
    column.iSubItem = index;
    return static_cast<int>(send(LVM_INSERTCOLUMNA, index, reinterpret_cast<LPARAM>(&column)));
}

int ListView::columnCount() const {
    const auto header = reinterpret_cast<HWND>(send(LVM_GETHEADER));
    // A list without a header reports 0 columns.
    return header ? static_cast<int>(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
}

int ListView::insertItem(int index, const Text& text) const {
    LVITEMA item{};
    item.mask = LVIF_TEXT;
    item.iItem = index;
    item.pszText = const_cast<char*>(text.c_str());
    // The returned index can differ from `index`, for example in a sorted list, and is -1 on
    // failure.
    return static_cast<int>(send(LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
}

void ListView::setItemText(int row, int column, const Text& text) const {
    LVITEMA item{};
    item.iSubItem = column;
    item.pszText = const_cast<char*>(text.c_str());
    send(LVM_SETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
}

Text ListView::itemText(int row, int column) const {
    // The control copies at most the buffer's size and says how much it copied; a cell that
    // filled the buffer may hold more, so the buffer grows until one is left over.
    std::vector<char> buffer(256);
    for (;;) {
        LVITEMA item{};
        item.iSubItem = column;
        item.pszText = buffer.data();
        item.cchTextMax = static_cast<int>(buffer.size());
        const auto copied =
            static_cast<std::size_t>(send(LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item)));
        // For a 300-character cell, the 256-byte buffer copies 255 characters, and 255 + 1 is not
        // less than 256, so the buffer grows to 512. The next call copies 300 characters and
        // returns them.
        if (copied + 1 < buffer.size()) {
            return Text(buffer.data(), copied);
        }
        buffer.resize(buffer.size() * 2);
    }
}

void ListView::selectItem(int row) const {
    // Clearing first makes this row the only selected one, even in a multi-select list.
    clearSelection();
    LVITEMA item{};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    send(LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&item));
}

void ListView::clearSelection() const {
    LVITEMA item{};
    item.stateMask = LVIS_SELECTED;
    // Row -1 stands for every row.
    send(LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&item));
}

Text ListView::columnCaption(int index) const {
    char buffer[256] = {};
    LVCOLUMNA column{};
    column.mask = LVCF_TEXT;
    column.pszText = buffer;
    // Captions of 256 bytes or more come back cut to 255.
    column.cchTextMax = sizeof buffer;
    if (!send(LVM_GETCOLUMNA, index, reinterpret_cast<LPARAM>(&column))) {
        return {};
    }
    return Text(buffer);
}

int ListView::columnFormat(int index) const {
    LVCOLUMNA column{};
    column.mask = LVCF_FMT;
    // The result is not checked: if the call fails, fmt stays 0, which is LVCFMT_LEFT.
    send(LVM_GETCOLUMNA, index, reinterpret_cast<LPARAM>(&column));
    // Only the alignment bits are kept; image and other format flags are dropped.
    return column.fmt & LVCFMT_JUSTIFYMASK;
}

POINT ListView::itemPosition(int item) const {
    POINT corner{};
    send(LVM_GETITEMPOSITION, item, reinterpret_cast<LPARAM>(&corner));
    return corner;
}

RECT ListView::itemRect(int item, int part) const {
    RECT area{};
    // LVM_GETITEMRECT reads the wanted part (LVIR_BOUNDS, LVIR_LABEL, …) from `left` before it
    // fills in the rectangle.
    area.left = part;
    send(LVM_GETITEMRECT, item, reinterpret_cast<LPARAM>(&area));
    return area;
}
