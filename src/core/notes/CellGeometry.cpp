/*
 * Places the cell editor and a pressed cell's frame from a row's corner and the column widths;
 * both functions find the cell's left edge by summing the widths of the columns before it.
 */
#include "core/notes/CellGeometry.h"

#include <algorithm>
#include <numeric>

namespace {

// Column must lie from 0 to the number of widths; e.g. widths {50, 80, 120} and column 2 give 130.
int widthsBefore(std::span<const int> columnWidths, int column) {
    return std::accumulate(columnWidths.begin(), columnWidths.begin() + column, 0);
}

} // namespace

CellEditorPlace cellEditorPlace(int listLeft, int listTop, int rowX, int rowY,
                                std::span<const int> columnWidths, int column, int rowHeight,
                                const CellRectangle& rowsArea) {
    // Right and bottom are one past the last pixel, here and in rowsArea.
    const int left = listLeft + rowX + widthsBefore(columnWidths, column);
    // E.g. listTop 0, rowY 20 and rowHeight 17 give top 21 and bottom 37, so the editor is 16
    // pixels high before clipping.
    const int top = listTop + rowY + 1;
    const int right = left + columnWidths[static_cast<std::size_t>(column)];
    const int bottom = listTop + rowY + rowHeight;
    const int shownLeft = std::max(left, rowsArea.left);
    const int shownTop = std::max(top, rowsArea.top);
    const int shownRight = std::min(right, rowsArea.right);
    const int shownBottom = std::min(bottom, rowsArea.bottom);
    // When the clipped edges cross, the size falls to 0 rather than going negative.
    return {shownLeft, shownTop, std::max(0, shownRight - shownLeft),
            std::max(0, shownBottom - shownTop)};
}

CellRectangle cellFrameRectangle(int rowX, int rowY, std::span<const int> columnWidths, int column,
                                 int rowHeight) {
    const int left = rowX + widthsBefore(columnWidths, column);
    // E.g. rowX 0, rowY 0, widths {50, 80}, column 1 and rowHeight 17 give {50, 0, 128, 16}.
    return {left, rowY, left + columnWidths[static_cast<std::size_t>(column)] - 2,
            rowY + rowHeight - 1};
}
