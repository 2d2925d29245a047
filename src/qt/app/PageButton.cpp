#include "qt/app/PageButton.h"

#include "qt/app/Fonts.h"

#include <QPainter>

PageButton::PageButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
    setFlat(true);
    // A click shows its page; only the keyboard needs the focus ring.
    setFocusPolicy(Qt::TabFocus);
    // Hover events: Qt repaints the button when the mouse comes over it or leaves it, and the
    // face follows underMouse().
    setAttribute(Qt::WA_Hover);
    setFont(formFont("楷体", 12));
}

void PageButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QColor colour = isDown() ? pressedColor_ : underMouse() ? hoverColor_ : textColor_;
    painter.setPen(colour);
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter, text());
    if (hasFocus()) {
        QColor ring = colour;
        ring.setAlpha(110);
        painter.setPen(QPen(ring, 1, Qt::DotLine));
        painter.drawRect(rect().adjusted(1, 1, -2, -2));
    }
}
