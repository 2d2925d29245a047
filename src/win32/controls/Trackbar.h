/*
 * A slider wrapper, each method being one trackbar message; create defaults to a horizontal slider
 * without ticks that is a Tab stop.
 */
#pragma once
// A slider ("msctls_trackbar32"). It tells its parent of every move with WM_HSCROLL.

#include "win32/controls/Window.h"

#include <commctrl.h>

class Trackbar : public Window {
public:
    using Window::Window;

    static Trackbar create(const FormRect& place, HWND parent, int id,
                           DWORD style = TBS_HORZ | TBS_NOTICKS | WS_TABSTOP) {
        return Trackbar(
            Window::create(TRACKBAR_CLASSA, {}, WS_CHILD | WS_VISIBLE | style, 0, place, parent, id)
                .handle());
    }

    void setRange(int minimum, int maximum) const {
        // TRUE redraws at once; the bounds travel as the low and high words of lParam, so 0 and
        // 100 give 0x00640000.
        send(TBM_SETRANGE, TRUE, MAKELPARAM(minimum, maximum));
    }
    int minimum() const { return static_cast<int>(send(TBM_GETRANGEMIN)); }
    int maximum() const { return static_cast<int>(send(TBM_GETRANGEMAX)); }
    // Moving by program tells the parent nothing.
    void setPosition(int position) const { send(TBM_SETPOS, TRUE, position); }
    int position() const { return static_cast<int>(send(TBM_GETPOS)); }
    // The page size is the step of a click on the track or Page Up/Down; the line size is that of
    // the arrow keys.
    void setPageSize(int size) const { send(TBM_SETPAGESIZE, 0, size); }
    int pageSize() const { return static_cast<int>(send(TBM_GETPAGESIZE)); }
    void setLineSize(int size) const { send(TBM_SETLINESIZE, 0, size); }
    int lineSize() const { return static_cast<int>(send(TBM_GETLINESIZE)); }
};
