#pragma once
// Draws the notes list's cells as usual and a thin black frame around the cell last pressed,
// so the user sees which cell a double click will open.

#include <QPersistentModelIndex>
#include <QStyledItemDelegate>

class QAbstractItemView;

// A cell draws at most this many characters of its text: far more than any column shows,
// while laying out all of a text of millions of characters takes seconds on every paint.
constexpr int kDrawnCharacters = 1024;

// What a cell with `text` draws: the text cut to kDrawnCharacters, never inside a surrogate
// pair. The cell itself keeps its whole text.
QString drawnCellText(QString text);

class PressedCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit PressedCellDelegate(QAbstractItemView* view);

    // Moves the frame to `cell`; an invalid index removes it.
    void setPressedCell(const QModelIndex& cell);
    QModelIndex pressedCell() const { return pressedCell_; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // A row is at least as high as the cell editor laid over it needs: the edited text, a
    // pixel above and below it, and the row's top pixel, which the editor leaves free.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    void redraw(const QModelIndex& cell);

    QAbstractItemView* view_;
    // Persistent, so the frame goes with its row and vanishes when the row is removed.
    QPersistentModelIndex pressedCell_;
};
