/*
 * Plays looped clips whose bytes come from the supplied finder, and serves kRingtoneClip, the one
 * clip programClip answers, from the program file's resources.
 */
#include "win32/power/Win32SoundPlayer.h"

#include "core/power/AlarmClock.h"
#include "win32/app/ResourceIds.h"

#include <windows.h>

#include <mmsystem.h>

Win32SoundPlayer::~Win32SoundPlayer() {
    stop();
}

void Win32SoundPlayer::playLooped(std::string_view clipName) {
    // Without a finder every clip is empty, so playLooped only stops.
    const std::string_view bytes = findClip_ ? findClip_(clipName) : std::string_view();
    if (bytes.empty()) {
        stop();
        return;
    }
    // No default sound in its place when the clip cannot be played: silence, as without a
    // device.
    loaded_ = PlaySoundA(bytes.data(), nullptr,
                         SND_MEMORY | SND_ASYNC | SND_LOOP | SND_NODEFAULT) != FALSE;
}

void Win32SoundPlayer::stop() {
    // A null sound stops whatever this process is playing, which also ends a loop started earlier.
    PlaySoundA(nullptr, nullptr, 0);
    loaded_ = false;
}

std::string_view programClip(std::string_view clipName) {
    if (clipName != kRingtoneClip) {
        return {};
    }
    const HMODULE program = GetModuleHandleA(nullptr);
    const HRSRC found =
        FindResourceA(program, MAKEINTRESOURCEA(IDR_RINGTONE), MAKEINTRESOURCEA(10));
    if (!found) {
        return {};
    }
    const HGLOBAL loaded = LoadResource(program, found);
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes) {
        return {};
    }
    // Resource memory stays mapped while the module is loaded, so the returned view stays valid
    // for as long as the program runs.
    return {static_cast<const char*>(bytes), SizeofResource(program, found)};
}
