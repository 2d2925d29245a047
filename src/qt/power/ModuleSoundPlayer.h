#pragma once
// The sound player of the sound module (QtSoundPlayer on Qt Multimedia), loaded on the first
// play: a run that never rings never loads the audio libraries. Without the module it plays
// nothing and says nothing, as without an audio device.

#include "core/power/SoundPlayer.h"

#include <QStringList>

#include <memory>

class ProgramModule;

class ModuleSoundPlayer final : public SoundPlayer {
public:
    // The file name of the sound module, and its export that makes a player.
    static constexpr char kModuleFileName[] = "libquorvell_sound.so";
    static constexpr char kFactorySymbol[] = "quorvellNewSoundPlayer";

    // The module is looked for in `folders`, in order.
    explicit ModuleSoundPlayer(const QStringList& folders);
    ~ModuleSoundPlayer() override;
    ModuleSoundPlayer(const ModuleSoundPlayer&) = delete;
    ModuleSoundPlayer& operator=(const ModuleSoundPlayer&) = delete;

    void playLooped(std::string_view clipName) override;
    void stop() override;

    // The module's player has the clip decoded; false before the first play.
    bool clipLoaded() const override;

    // The module has been loaded and has made its player.
    bool hasPlayer() const { return player_ != nullptr; }

private:
    std::unique_ptr<ProgramModule> module_;
    std::unique_ptr<SoundPlayer> player_;
};
