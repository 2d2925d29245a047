// The form's pictures drawn with plain shapes and colours, for a build without the PNG decoder.

#include "win32/app/FormPictures.h"

#include <cmath>

namespace {

constexpr COLORREF kBandColour = RGB(52, 66, 90);     // behind the page buttons
constexpr COLORREF kColumnColour = RGB(44, 55, 74);   // left of the pages
constexpr COLORREF kStripColour = RGB(160, 168, 180); // over the page control's top edge
constexpr COLORREF kSliderColour = RGB(228, 147, 51); // the bar under the chosen page
constexpr COLORREF kGlyphColour = RGB(226, 232, 240); // the graphic buttons at rest
constexpr COLORREF kHoverColour = RGB(242, 165, 65);  // … and under the mouse
constexpr COLORREF kExitColour = RGB(168, 182, 200);

void fill(HDC dc, const RECT& area, COLORREF colour) {
    const HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &area, brush);
    DeleteObject(brush);
}

// The background's parts that `area` (in window coordinates) covers.
void drawBackground(HDC dc, const RECT& area) {
    const RECT band{0, 0, 500, 40};
    const RECT column{0, 40, 60, 320};
    const RECT page{60, 40, 500, 320};
    const struct {
        const RECT& part;
        COLORREF colour;
    } parts[] = {{band, kBandColour}, {column, kColumnColour}, {page, kPageColour}};
    for (const auto& part : parts) {
        RECT covered{};
        if (IntersectRect(&covered, &area, &part.part)) {
            fill(dc, covered, part.colour);
        }
    }
}

// Draws with a pen of `colour` and `width` and no brush until it goes out of scope.
class Pen {
public:
    Pen(HDC dc, COLORREF colour, int width)
        : dc_(dc), pen_(CreatePen(PS_SOLID, width, colour)), oldPen_(SelectObject(dc, pen_)),
          oldBrush_(SelectObject(dc, GetStockObject(NULL_BRUSH))) {}
    ~Pen() {
        SelectObject(dc_, oldBrush_);
        SelectObject(dc_, oldPen_);
        DeleteObject(pen_);
    }
    Pen(const Pen&) = delete;
    Pen& operator=(const Pen&) = delete;

private:
    HDC dc_;
    HPEN pen_;
    HGDIOBJ oldPen_;
    HGDIOBJ oldBrush_;
};

void line(HDC dc, int x1, int y1, int x2, int y2) {
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
}

void drawGlyph(HDC dc, const RECT& area, FormPicture picture, bool hover) {
    const int size = area.right - area.left;
    const int cx = (area.left + area.right) / 2;
    const int cy = (area.top + area.bottom) / 2;
    const int r = size / 4;
    switch (picture) {
    case FormPicture::Minimise: {
        fill(dc, area, kBandColour);
        const Pen pen(dc, hover ? kHoverColour : kGlyphColour, 2);
        line(dc, cx - 6, cy, cx + 6, cy);
        break;
    }
    case FormPicture::Close: {
        fill(dc, area, kBandColour);
        const Pen pen(dc, hover ? kHoverColour : kGlyphColour, 2);
        line(dc, cx - 5, cy - 5, cx + 6, cy + 6);
        line(dc, cx + 5, cy - 5, cx - 6, cy + 6);
        break;
    }
    case FormPicture::Emblem: {
        fill(dc, area, kColumnColour);
        const HBRUSH face = CreateSolidBrush(RGB(250, 246, 235));
        const HGDIOBJ oldBrush = SelectObject(dc, face);
        const Pen rim(dc, hover ? kHoverColour : kExitColour, 3);
        SelectObject(dc, face);
        Ellipse(dc, cx - r - 6, cy - r - 6, cx + r + 6, cy + r + 6);
        SelectObject(dc, oldBrush);
        DeleteObject(face);
        const Pen hands(dc, RGB(44, 55, 74), 2);
        line(dc, cx, cy, cx - 7, cy - 5);
        line(dc, cx, cy, cx + 9, cy - 6);
        break;
    }
    case FormPicture::Exit: {
        fill(dc, area, kColumnColour);
        const Pen pen(dc, hover ? kHoverColour : kExitColour, 4);
        const int ring = r + 4;
        // An open ring with a stroke through its gap: the power sign.
        const double gap = 0.6;
        const int gapX = static_cast<int>(ring * std::sin(gap));
        const int gapY = cy - static_cast<int>(ring * std::cos(gap));
        // Counter-clockwise from the gap's left end, round the bottom, to its right end.
        Arc(dc, cx - ring, cy - ring, cx + ring, cy + ring, cx - gapX, gapY, cx + gapX, gapY);
        line(dc, cx, cy - ring - 3, cx, cy - 2);
        break;
    }
    default:
        break;
    }
}

} // namespace

struct FormPictures::Decoded {};

FormPictures::FormPictures(HINSTANCE) {}

FormPictures::~FormPictures() = default;

bool FormPictures::isLoaded(FormPicture, bool) const {
    return false;
}

void FormPictures::draw(HDC dc, const RECT& area, FormPicture picture, bool hover) const {
    switch (picture) {
    case FormPicture::Background:
        drawBackground(dc, area);
        break;
    case FormPicture::Strip:
        fill(dc, area, kStripColour);
        break;
    case FormPicture::Slider:
        fill(dc, area, kSliderColour);
        break;
    default:
        drawGlyph(dc, area, picture, hover);
        break;
    }
}
