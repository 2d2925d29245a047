#pragma once
// The ringtone on Windows: PlaySoundA plays the clip's WAV bytes from memory, asynchronously
// and looped, until stopped. Without an audio device it plays nothing and says nothing.

#include "core/power/SoundPlayer.h"

#include <functional>
#include <string_view>

// The bytes of a clip of the program by its name, empty when it has none. The bytes must stay
// where they are for as long as the program runs (they are played from there).
using ClipFinder = std::function<std::string_view(std::string_view clipName)>;

class Win32SoundPlayer final : public SoundPlayer {
public:
    explicit Win32SoundPlayer(ClipFinder findClip) : findClip_(std::move(findClip)) {}
    ~Win32SoundPlayer() override;
    Win32SoundPlayer(const Win32SoundPlayer&) = delete;
    Win32SoundPlayer& operator=(const Win32SoundPlayer&) = delete;

    // Starts the clip over; a clip the program does not have stops what plays.
    void playLooped(std::string_view clipName) override;
    void stop() override;
    // The system took the last clip asked for to play.
    bool clipLoaded() const override { return loaded_; }

private:
    ClipFinder findClip_;
    bool loaded_ = false;
};

// The program's own clips, carried as resources of the program file (kRingtoneClip).
std::string_view programClip(std::string_view clipName);
