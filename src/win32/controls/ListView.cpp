#include "win32/controls/ListView.h"

#include <vector>

int ListView::insertColumn(int index, const Text& caption, int width) const {
    LVCOLUMNA column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    column.pszText = const_cast<char*>(caption.c_str());
    column.cx = width;
    column.iSubItem = index;
    return static_cast<int>(send(LVM_INSERTCOLUMNA, index, reinterpret_cast<LPARAM>(&column)));
}

int ListView::columnCount() const {
    const auto header = reinterpret_cast<HWND>(send(LVM_GETHEADER));
    return header ? static_cast<int>(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
}

int ListView::insertItem(int index, const Text& text) const {
    LVITEMA item{};
    item.mask = LVIF_TEXT;
    item.iItem = index;
    item.pszText = const_cast<char*>(text.c_str());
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
        if (copied + 1 < buffer.size()) {
            return Text(buffer.data(), copied);
        }
        buffer.resize(buffer.size() * 2);
    }
}
