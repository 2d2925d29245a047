#pragma once
// The thin control classes of the Windows front end: each holds only the handle of a window
// and turns each of its methods into one message or one call on that handle. Pages and
// dialogs speak to controls through these, never through raw messages.

#include "core/common/Text.h"

#include <windows.h>

// Place and size of a control within its parent, in pixels.
struct FormRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const FormRect&) const = default;
};

class Window {
public:
    Window() = default;
    explicit Window(HWND window) : window_(window) {}

    HWND handle() const { return window_; }
    explicit operator bool() const { return window_ != nullptr; }
    void attach(HWND window) { window_ = window; }

    // Makes a child window of a registered class (a control class such as "BUTTON", or a
    // class of the program), with its GBK text, at its form place. Returns a null window on
    // failure.
    static Window create(const char* className, const Text& text, DWORD style, DWORD exStyle,
                         const FormRect& place, HWND parent, int id);

    Text text() const;
    void setText(const Text& text) const { SetWindowTextA(window_, text.c_str()); }
    int id() const { return GetDlgCtrlID(window_); }

    void show(bool visible) const { ShowWindow(window_, visible ? SW_SHOWNA : SW_HIDE); }
    bool isVisible() const { return IsWindowVisible(window_) != FALSE; }
    void enable(bool enabled) const { EnableWindow(window_, enabled ? TRUE : FALSE); }
    bool isEnabled() const { return IsWindowEnabled(window_) != FALSE; }

    // Place and size within the parent (for a top-level window: on the screen).
    FormRect place() const;
    void move(const FormRect& place) const {
        MoveWindow(window_, place.left, place.top, place.width, place.height, TRUE);
    }
    void moveTo(int left, int top) const {
        SetWindowPos(window_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    void resize(int width, int height) const {
        SetWindowPos(window_, nullptr, 0, 0, width, height,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Puts the window above its siblings, so it is drawn over those it overlaps.
    void raise() const {
        SetWindowPos(window_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }

    void setFont(HFONT font) const {
        SendMessageA(window_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    }
    void invalidate() const { InvalidateRect(window_, nullptr, TRUE); }
    void setFocus() const { SetFocus(window_); }
    void destroy() const { DestroyWindow(window_); }

    LRESULT send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return SendMessageA(window_, message, wParam, lParam);
    }

protected:
    HWND window_ = nullptr;
};
