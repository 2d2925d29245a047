/*
 * Turns a 0–255 alpha into Qt's window opacity, and minimises or centres visible top-level
 * windows. Centring falls back to the primary screen when the window reports none.
 */
#include "qt/common/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void setWindowAlpha(QWidget& window, int alpha) {
    if (alpha < 0 || alpha > 255) {
        alpha = 255;
    }
    // For example, an alpha of 128 gives an opacity of 128/255, about 0.50.
    window.setWindowOpacity(alpha / 255.0);
}

void placeMinimised(QWidget& window) {
    if (window.isVisible()) {
        window.showMinimized();
    }
}

void placeCentred(QWidget& window) {
    if (!window.isVisible()) {
        return;
    }
    if (window.isMinimized() || window.isMaximized()) {
        window.showNormal();
    }
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        return;
    }
    const QRect whole = screen->geometry();
    // For a screen 1920 pixels wide starting at x 0 and a window 800 wide, x is (1920 - 800) / 2 =
    // 560.
    window.move(whole.left() + (whole.width() - window.width()) / 2,
                whole.top() + (whole.height() - window.height()) / 2);
}
