#pragma once
// A label ("STATIC"). Without SS_NOTIFY it lets clicks through to the window beneath it.

#include "win32/controls/Window.h"

class Label : public Window {
public:
    using Window::Window;

    static Label create(const Text& text, const FormRect& place, HWND parent, int id,
                        DWORD style = SS_LEFT | SS_NOPREFIX) {
        return Label(
            Window::create("STATIC", text, WS_CHILD | WS_VISIBLE | style, 0, place, parent, id)
                .handle());
    }
};
