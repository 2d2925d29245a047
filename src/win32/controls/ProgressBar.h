/*
 * A progress bar wrapper, each method being one message to the control.
 */
#pragma once
// A progress bar ("msctls_progress32").

#include "win32/controls/Window.h"

#include <commctrl.h>

class ProgressBar : public Window {
public:
    using Window::Window;

    // It has no text and is visible at once.
    static ProgressBar create(const FormRect& place, HWND parent, int id) {
        return ProgressBar(
            Window::create(PROGRESS_CLASSA, {}, WS_CHILD | WS_VISIBLE, 0, place, parent, id)
                .handle());
    }

    // PBM_SETRANGE32 takes full int bounds.
    void setRange(int minimum, int maximum) const { send(PBM_SETRANGE32, minimum, maximum); }
    void setPosition(int position) const { send(PBM_SETPOS, position); }
    int position() const { return static_cast<int>(send(PBM_GETPOS)); }
};
