/*
 * Draws one colour as a filled, antialiased ellipse without outline, and lets mouse events pass
 * through.
 */
#include "qt/app/ShapeBox.h"

#include <QPainter>

ShapeBox::ShapeBox(const QColor& colour, QWidget* parent) : QWidget(parent), colour_(colour) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ShapeBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour_);
    // The half-pixel inset keeps the smoothed edge inside the widget.
    painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}
