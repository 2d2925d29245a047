/*
 * Reads an item's text into a buffer sized from the item's reported length.
 */
#include "win32/controls/ComboBox.h"

Text ComboBox::itemText(int index) const {
    const LRESULT length = send(CB_GETLBTEXTLEN, index);
    if (length == CB_ERR || length <= 0) {
        return {};
    }
    Text text(static_cast<std::size_t>(length) + 1, '\0');
    const LRESULT copied = send(CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()));
    // Trimming to the copied count drops the null terminator; a failed copy gives empty text.
    text.resize(copied > 0 ? static_cast<std::size_t>(copied) : 0);
    return text;
}
