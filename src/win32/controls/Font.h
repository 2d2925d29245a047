#pragma once
// A font of the forms, owned: a face name in GBK and a character height in pixels.

#include "core/common/Text.h"

#include <windows.h>

class Font {
public:
    Font(const Text& face, int pixelHeight, int weight = FW_NORMAL)
        : font_(CreateFontA(-pixelHeight, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                            OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                            DEFAULT_PITCH | FF_DONTCARE, face.c_str())) {}
    ~Font() {
        if (font_) {
            DeleteObject(font_);
        }
    }
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    HFONT handle() const { return font_; }

private:
    HFONT font_ = nullptr;
};
