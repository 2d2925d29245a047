#pragma once
// A group box: a frame with a caption around other controls. It takes no clicks.

#include "win32/controls/Window.h"

class GroupBox : public Window {
public:
    using Window::Window;

    static GroupBox create(const Text& caption, const FormRect& place, HWND parent, int id) {
        return GroupBox(Window::create("BUTTON", caption, WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 0,
                                       place, parent, id)
                            .handle());
    }
};
