#pragma once
// A button that its parent draws (BS_OWNERDRAW, WM_DRAWITEM). It remembers whether the mouse
// is over it, so the parent can draw a hover face, and may show the hand cursor.

#include "win32/controls/Button.h"

enum class ButtonCursor { Arrow, Hand };

class OwnerDrawnButton : public Button {
public:
    using Button::Button;

    static OwnerDrawnButton create(const Text& caption, const FormRect& place, HWND parent, int id,
                                   ButtonCursor cursor = ButtonCursor::Arrow);

    // True while the mouse is over the button.
    bool isHovered() const;
};
