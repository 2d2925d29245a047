#pragma once
// A page control ("SysTabControl32"): it keeps which page is current; the pages themselves are
// windows that the owner shows and hides.

#include "win32/controls/Window.h"

#include <commctrl.h>

class Tab : public Window {
public:
    using Window::Window;

    static Tab create(const FormRect& place, HWND parent, int id) {
        return Tab(Window::create(WC_TABCONTROLA, {},
                                  WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0,
                                  place, parent, id)
                       .handle());
    }

    int insertItem(int index, const Text& caption) const {
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<char*>(caption.c_str());
        return static_cast<int>(send(TCM_INSERTITEMA, index, reinterpret_cast<LPARAM>(&item)));
    }
    Text itemText(int index) const;
    int count() const { return static_cast<int>(send(TCM_GETITEMCOUNT)); }
    void setCurrent(int index) const { send(TCM_SETCURSEL, index); }
    int current() const { return static_cast<int>(send(TCM_GETCURSEL)); }
};
