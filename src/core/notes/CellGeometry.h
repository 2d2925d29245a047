#pragma once
// Where a cell of the notes list lies, worked out from its row's upper-left corner (which
// follows the list's scrolling) and the column widths the list reports now.

#include <cstdint>
#include <span>

// Filled by the notes list's sub-item hit test.
struct CellHitInfo {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t flags = 0;
    std::int32_t row = 0;
    std::int32_t column = 0;
};

struct CellRectangle {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

// Hit flags of the list's cell hit test.
namespace CellHit {
constexpr int Nowhere = 0x1;
constexpr int OnItemLabel = 0x4;
} // namespace CellHit

struct CellEditorPlace {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// The editor laid over cell `column` of the row whose corner is at rowX, rowY inside the list,
// in the coordinates of the list's parent: one pixel below the row's top, starting behind the
// columns before it, as wide as the column and reaching down to the row's last pixel. It is cut
// to `rowsArea` (where the list draws its rows, in the same coordinates), so it never covers the
// next row, the list's border or anything beside the list; a cell scrolled out of sight gets an
// editor of no size.
CellEditorPlace cellEditorPlace(int listLeft, int listTop, int rowX, int rowY,
                                std::span<const int> columnWidths, int column, int rowHeight,
                                const CellRectangle& rowsArea);

// The frame drawn around a pressed cell, in the coordinates of the row's corner.
CellRectangle cellFrameRectangle(int rowX, int rowY, std::span<const int> columnWidths, int column,
                                 int rowHeight);
