/*
 * Creates owner-drawn buttons that record whether the mouse is over them and may show the hand
 * cursor. create puts a heap HoverState into the button's subclass as its reference data.
 * trackHover updates that state on mouse messages, repaints on each change, and frees it at
 * WM_NCDESTROY. isHovered reads the state back through GetWindowSubclass.
 */
#include "win32/controls/OwnerDrawnButton.h"

#include <commctrl.h>

namespace {

constexpr UINT_PTR kHoverSubclassId = 1;

struct HoverState {
    bool hovered = false;
    ButtonCursor cursor = ButtonCursor::Arrow;
};

// Only a real change invalidates, without erasing, so a stream of mouse moves causes no repaints;
// the parent's drawing then reads isHovered.
void setHovered(HWND button, HoverState& state, bool hovered) {
    if (state.hovered != hovered) {
        state.hovered = hovered;
        InvalidateRect(button, nullptr, FALSE);
    }
}

LRESULT CALLBACK trackHover(HWND button, UINT message, WPARAM wParam, LPARAM lParam,
                            UINT_PTR subclassId, DWORD_PTR data) {
    auto& state = *reinterpret_cast<HoverState*>(data);
    switch (message) {
    case WM_MOUSEMOVE:
        if (!state.hovered) {
            // Ask to be told when the mouse leaves, once per entry.
            TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, button, 0};
            TrackMouseEvent(&track);
            setHovered(button, state, true);
        }
        break;
    case WM_MOUSELEAVE:
        setHovered(button, state, false);
        break;
    case WM_SETCURSOR:
        // Only over the client area; over any other hit-test area the default cursor handling
        // runs.
        if (state.cursor == ButtonCursor::Hand && LOWORD(lParam) == HTCLIENT) {
            SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(32649))); // IDC_HAND
            return TRUE;
        }
        break;
    case WM_NCDESTROY:
        // The subclass is removed before the state is freed, so no later message can reach freed
        // memory.
        RemoveWindowSubclass(button, trackHover, subclassId);
        delete &state;
        break;
    default:
        break;
    }
    return DefSubclassProc(button, message, wParam, lParam);
}

} // namespace

OwnerDrawnButton OwnerDrawnButton::create(const Text& caption, const FormRect& place, HWND parent,
                                          int id, ButtonCursor cursor) {
    const OwnerDrawnButton button(
        Button::create(caption, place, parent, id, BS_OWNERDRAW | WS_TABSTOP).handle());
    if (button) {
        auto* state = new HoverState{false, cursor};
        // A state that was never attached is freed here; the button still works, and isHovered
        // then always reports false.
        if (!SetWindowSubclass(button.handle(), trackHover, kHoverSubclassId,
                               reinterpret_cast<DWORD_PTR>(state))) {
            delete state;
        }
    }
    return button;
}

bool OwnerDrawnButton::isHovered() const {
    DWORD_PTR data = 0;
    if (!GetWindowSubclass(window_, trackHover, kHoverSubclassId, &data) || !data) {
        return false;
    }
    return reinterpret_cast<const HoverState*>(data)->hovered;
}
