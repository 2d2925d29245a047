/*
 * Wraps an edit control with typed calls for read-only state, selection, replacing the selection
 * and the text limit.
 */
#pragma once
// An edit box ("EDIT").

#include "win32/controls/Window.h"

class Edit : public Window {
public:
    using Window::Window;

    static Edit create(const Text& text, const FormRect& place, HWND parent, int id,
                       DWORD style = ES_AUTOHSCROLL | WS_TABSTOP) {
        // WS_EX_CLIENTEDGE gives the sunken border, and the default ES_AUTOHSCROLL lets text
        // scroll past the right edge.
        return Edit(Window::create("EDIT", text, WS_CHILD | WS_VISIBLE | style, WS_EX_CLIENTEDGE,
                                   place, parent, id)
                        .handle());
    }

    void setReadOnly(bool readOnly) const { send(EM_SETREADONLY, readOnly ? TRUE : FALSE); }
    // Passing start 0 and end -1 selects all of the text.
    void select(int start, int end) const { send(EM_SETSEL, start, end); }
    void replaceSelection(const Text& text) const {
        // FALSE makes the replacement impossible to undo.
        send(EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
    }
    void setLimit(int bytes) const { send(EM_SETLIMITTEXT, bytes); }
};
