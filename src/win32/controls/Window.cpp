/*
 * Implements the window wrapper's creation, text reading and placement.
 */
#include "win32/controls/Window.h"

Window Window::create(const char* className, const Text& text, DWORD style, DWORD exStyle,
                      const FormRect& place, HWND parent, int id) {
    // A child's menu handle is its control id.
    HMENU childId =
        parent && (style & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)) : nullptr;
    return Window(CreateWindowExA(exStyle, className, text.c_str(), style, place.left, place.top,
                                  place.width, place.height, parent, childId,
                                  GetModuleHandleA(nullptr), nullptr));
}

Text Window::text() const {
    // The length excludes the terminator, so the buffer gets one more byte and is then cut to what
    // was copied: length 5 gives a 6-byte buffer and, with 5 copied, a 5-character text.
    const int length = GetWindowTextLengthA(window_);
    if (length <= 0) {
        return {};
    }
    Text text(static_cast<std::size_t>(length) + 1, '\0');
    const int copied = GetWindowTextA(window_, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
    return text;
}

FormRect Window::place() const {
    RECT rect{};
    GetWindowRect(window_, &rect);
    const HWND parent = GetAncestor(window_, GA_PARENT);
    // Only a child's screen rectangle is mapped, corner by corner, into its parent's client
    // coordinates; any other window keeps screen coordinates.
    if (parent && parent != GetDesktopWindow() && (GetWindowLongA(window_, GWL_STYLE) & WS_CHILD)) {
        MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&rect), 2);
    }
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}
