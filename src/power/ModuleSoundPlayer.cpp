#include "power/ModuleSoundPlayer.h"

#include "common/ProgramModule.h"

#include <QFile>

#include <string>
#include <vector>

namespace {

// The folders' native names, as Qt names files.
std::vector<std::string> nativeFolders(const QStringList& folders) {
    std::vector<std::string> natives;
    for (const QString& folder : folders) {
        natives.push_back(QFile::encodeName(folder).toStdString());
    }
    return natives;
}

} // namespace

ModuleSoundPlayer::ModuleSoundPlayer(const QStringList& folders)
    : module_(std::make_unique<ProgramModule>(kModuleFileName, nativeFolders(folders))) {}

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
