#pragma once
// The base of the program's own windows (the splash, the main window, the pages, hidden
// message windows): registers the window class once, creates the window with the object
// attached to it, and hands every message to the object. The window procedure is a named
// CALLBACK function, as 32-bit Windows requires.

#include "win32/controls/Window.h"

class ProgramWindow {
public:
    ProgramWindow() = default;
    virtual ~ProgramWindow();
    ProgramWindow(const ProgramWindow&) = delete;
    ProgramWindow& operator=(const ProgramWindow&) = delete;

    HWND handle() const { return window_.handle(); }
    const Window& window() const { return window_; }

protected:
    // Creates the window; the class is registered the first time its name is used. Returns
    // false when the system refused.
    bool createWindow(const char* className, const Text& title, DWORD style, DWORD exStyle,
                      const FormRect& place, HWND parent, int id = 0, HBRUSH background = nullptr);

    // Every message of the window after its creation; the default handling when not handled.
    virtual LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);

private:
    static LRESULT CALLBACK dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    Window window_;
};
