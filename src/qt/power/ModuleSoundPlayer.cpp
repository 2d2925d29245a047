#include "qt/power/ModuleSoundPlayer.h"

#include "core/common/ProgramModule.h"
#include "qt/common/Codec.h"

ModuleSoundPlayer::ModuleSoundPlayer(const QStringList& folders)
    : module_(std::make_unique<ProgramModule>(kModuleFileName, nativeNames(folders))) {}

// The player goes before the module object; the module itself stays loaded.
ModuleSoundPlayer::~ModuleSoundPlayer() = default;

void ModuleSoundPlayer::playLooped(std::string_view clipName) {
    if (!player_) {
        if (auto* newPlayer = module_->resolve<SoundPlayer*()>(kFactorySymbol)) {
            player_.reset(newPlayer());
        }
    }
    if (player_) {
        player_->playLooped(clipName);
    }
}

void ModuleSoundPlayer::stop() {
    // Nothing has played before the first play: the module is not loaded just to stop.
    if (player_) {
        player_->stop();
    }
}

bool ModuleSoundPlayer::clipLoaded() const {
    return player_ && player_->clipLoaded();
}
