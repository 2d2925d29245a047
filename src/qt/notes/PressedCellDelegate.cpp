/*
 * Paints the notes list's cells through the standard delegate and adds a one-pixel black frame on
 * the remembered pressed cell. It also raises rows to the height the cell editor needs and cuts
 * the drawn text. setPressedCell repaints both the old and the new cell, so only one frame shows.
 */
#include "qt/notes/PressedCellDelegate.h"

#include <algorithm>

#include "core/notes/CellGeometry.h"

#include <QAbstractItemView>
#include <QPainter>

QString drawnCellText(QString text) {
    if (text.size() > kDrawnCharacters) {
        // If the last kept character is a high surrogate, its low half lies past the cut, so one
        // fewer is kept: with a pair at indexes 1023 and 1024, 1023 characters remain.
        const bool splitsPair = text.at(kDrawnCharacters - 1).isHighSurrogate();
        text.truncate(splitsPair ? kDrawnCharacters - 1 : kDrawnCharacters);
    }
    return text;
}

PressedCellDelegate::PressedCellDelegate(QAbstractItemView* view)
    : QStyledItemDelegate(view), view_(view) {}

void PressedCellDelegate::setPressedCell(const QModelIndex& cell) {
    const QModelIndex previous = pressedCell_;
    pressedCell_ = cell;
    // The old cell is repainted to erase its frame and the new one to draw it; redraw skips
    // invalid indexes.
    redraw(previous);
    redraw(cell);
}

void PressedCellDelegate::redraw(const QModelIndex& cell) {
    if (cell.isValid()) {
        view_->viewport()->update(view_->visualRect(cell));
    }
}

void PressedCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    QStyledItemDelegate::paint(painter, option, index);
    if (pressedCell_ != index) {
        return;
    }
    const int width = option.rect.width();
    // The cell's own width goes in as a one-column list at index 0, so the frame is worked out
    // from this cell's rectangle alone.
    const CellRectangle frame = cellFrameRectangle(option.rect.left(), option.rect.top(),
                                                   {&width, 1}, 0, option.rect.height());
    // Saving and restoring keeps this pen and empty brush from carrying over into later painting.
    painter->save();
    painter->setPen(QPen(Qt::black, 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top);
    painter->restore();
}

QSize PressedCellDelegate::sizeHint(const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // With a font 16 pixels high, a row is at least 19 pixels.
    size.setHeight(std::max(size.height(), option.fontMetrics.height() + 3));
    return size;
}

void PressedCellDelegate::initStyleOption(QStyleOptionViewItem* option,
                                          const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    // The base sizeHint also fills its option through initStyleOption, so the size is measured on
    // the cut text too.
    option->text = drawnCellText(std::move(option->text));
}
