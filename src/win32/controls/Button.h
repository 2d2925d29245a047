#pragma once
// A push button, check box or radio button ("BUTTON").

#include "win32/controls/Window.h"

class Button : public Window {
public:
    using Window::Window;

    static Button create(const Text& caption, const FormRect& place, HWND parent, int id,
                         DWORD style = BS_PUSHBUTTON | WS_TABSTOP) {
        return Button(
            Window::create("BUTTON", caption, WS_CHILD | WS_VISIBLE | style, 0, place, parent, id)
                .handle());
    }

    // Clicks as the user does: the parent gets BN_CLICKED.
    void click() const { send(BM_CLICK); }
    bool isChecked() const { return send(BM_GETCHECK) == BST_CHECKED; }
    void setChecked(bool checked) const {
        send(BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED);
    }
    bool isPushed() const { return (send(BM_GETSTATE) & BST_PUSHED) != 0; }
};
