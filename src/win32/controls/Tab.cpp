/*
 * Reads a page caption through a 256-byte buffer; a failed read gives empty text.
 */
#include "win32/controls/Tab.h"

Text Tab::itemText(int index) const {
    char buffer[256] = {};
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = buffer;
    item.cchTextMax = sizeof buffer;
    if (!send(TCM_GETITEMA, index, reinterpret_cast<LPARAM>(&item))) {
        return {};
    }
    return item.pszText;
}
