/*
 * Paints one of two pixmaps over the whole button, fetching the hover picture on the first hovered
 * paint, and draws a dotted ring while focused.
 */
#include "qt/app/GraphicButton.h"

#include <QPainter>

#include <utility>

GraphicButton::GraphicButton(const QPixmap& normal, std::function<QPixmap()> hover,
                             const QString& role, QWidget* parent)
    : QAbstractButton(parent), normal_(normal), loadHover_(std::move(hover)) {
    setCursor(Qt::PointingHandCursor);
    // Hover events: Qt repaints the button when the mouse comes over it or leaves it, and the
    // face follows underMouse().
    setAttribute(Qt::WA_Hover);
    setAccessibleName(role);
    setToolTip(role);
    setFocusPolicy(Qt::TabFocus);
}

QSize GraphicButton::sizeHint() const {
    // With no rest picture it asks for 30×30; otherwise for the picture's logical size, so 60×60
    // pixels at device ratio 2 give 30×30.
    return normal_.isNull() ? QSize(30, 30) : normal_.deviceIndependentSize().toSize();
}

void GraphicButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const bool hovered = underMouse() || isDown();
    if (hovered && loadHover_) {
        hover_ = loadHover_();
        // The loader is dropped after one call, so a hover picture that comes back null is not
        // asked again and the rest picture is drawn instead.
        loadHover_ = nullptr;
    }
    const QPixmap& picture = hovered && !hover_.isNull() ? hover_ : normal_;
    if (!picture.isNull()) {
        painter.drawPixmap(rect(), picture);
    }
    if (hasFocus()) {
        painter.setPen(QPen(QColor(242, 165, 65, 160), 1, Qt::DotLine));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}
