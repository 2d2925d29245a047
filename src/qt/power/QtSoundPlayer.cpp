/*
 * Plays an embedded clip looped through one QSoundEffect made on the first play; before that, stop
 * does nothing and clipLoaded answers false.
 */
#include "qt/power/QtSoundPlayer.h"

#include <QSoundEffect>
#include <QString>
#include <QUrl>

QtSoundPlayer::QtSoundPlayer() = default;

QtSoundPlayer::~QtSoundPlayer() = default;

void QtSoundPlayer::playLooped(std::string_view clipName) {
    if (!effect_) {
        effect_ = std::make_unique<QSoundEffect>();
    }
    // The embedded files are resources of the program under /assets: read from memory.
    const QUrl source(QStringLiteral("qrc:/assets/") +
                      QString::fromUtf8(clipName.data(), static_cast<qsizetype>(clipName.size())));
    effect_->stop();
    // Setting the source only when the clip changes keeps an already loaded clip instead of
    // loading it again.
    if (effect_->source() != source) {
        effect_->setSource(source);
    }
    effect_->setLoopCount(QSoundEffect::Infinite);
    effect_->play();
}

void QtSoundPlayer::stop() {
    if (effect_) {
        effect_->stop();
    }
}

bool QtSoundPlayer::clipLoaded() const {
    return effect_ && effect_->status() == QSoundEffect::Ready;
}
