/*
 * Lays a skin scheme's palette and style sheet over the application's own look, which is captured
 * on the first apply so that restoreOwn can bring it back; restoring before any apply does
 * nothing.
 */
#include "skinlib/ApplicationLook.h"

#include "skinlib/SkinQtPalette.h"

#include <QApplication>

void ApplicationLook::rememberOwn(const QApplication& application) {
    // Only the first call captures the look, so a later apply builds on the original and not on
    // the previous skin.
    if (!remembered_) {
        ownPalette_ = QApplication::palette();
        ownStyleSheet_ = application.styleSheet();
        remembered_ = true;
    }
}

void ApplicationLook::apply(QApplication& application, const SkinScheme& scheme) {
    rememberOwn(application);
    QApplication::setPalette(skinPalette(ownPalette_, scheme));
    const QString sheet = QString::fromUtf8(scheme.styleSheet);
    // The program's own rules stay; the scheme's come after them and so win a tie.
    application.setStyleSheet(ownStyleSheet_.isEmpty() ? sheet : ownStyleSheet_ + '\n' + sheet);
}

void ApplicationLook::restoreOwn(QApplication& application) {
    if (!remembered_) {
        return;
    }
    QApplication::setPalette(ownPalette_);
    application.setStyleSheet(ownStyleSheet_);
}
