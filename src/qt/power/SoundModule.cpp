// The sound module: the player on Qt Multimedia, made for the program on its first ring
// (ModuleSoundPlayer).

#include "qt/power/QtSoundPlayer.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT SoundPlayer* quorvellNewSoundPlayer() {
    return new QtSoundPlayer();
}
