// The Windows power and sound services. The power service is never made here (nothing under
// Wine may ask to shut down): only its flags and its reading of the system's errors are
// checked. The ringtone plays from the program file's resources; Wine may have no audio
// device, where playing must still neither fail nor block.

#include "core/power/AlarmClock.h"
#include "win32/power/Win32PowerService.h"
#include "win32/power/Win32SoundPlayer.h"

#include <gtest/gtest.h>

namespace {

struct FlagsCase {
    const char* name;
    PowerMode mode;
    UINT flags;
};

class ExitWindowsFlags : public ::testing::TestWithParam<FlagsCase> {};

TEST_P(ExitWindowsFlags, AreTheModesOwnAndNeverForced) {
    EXPECT_EQ(exitWindowsFlagsOf(GetParam().mode), GetParam().flags);
    EXPECT_EQ(exitWindowsFlagsOf(GetParam().mode) & (EWX_FORCE | EWX_FORCEIFHUNG), 0u);
}

INSTANTIATE_TEST_SUITE_P(Power, ExitWindowsFlags,
                         ::testing::Values(FlagsCase{"shutdown", PowerMode::ShutDown, 8},
                                           FlagsCase{"restart", PowerMode::Restart, 2},
                                           FlagsCase{"log_off", PowerMode::LogOff, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ErrorCase {
    const char* name;
    DWORD error;
    PowerResult result;
};

class SystemErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(SystemErrors, ReadAsTheReasonTheUserIsTold) {
    EXPECT_EQ(powerResultOfError(GetParam().error), GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(
    Power, SystemErrors,
    ::testing::Values(
        ErrorCase{"none", ERROR_SUCCESS, PowerResult::Accepted},
        ErrorCase{"privilege_not_granted", ERROR_NOT_ALL_ASSIGNED, PowerResult::NotAuthorised},
        ErrorCase{"privilege_not_held", ERROR_PRIVILEGE_NOT_HELD, PowerResult::NotAuthorised},
        ErrorCase{"access_denied", ERROR_ACCESS_DENIED, PowerResult::NotAuthorised},
        ErrorCase{"already_shutting_down", ERROR_SHUTDOWN_IN_PROGRESS, PowerResult::Busy},
        ErrorCase{"anything_else", ERROR_INVALID_PARAMETER, PowerResult::Refused}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProgramClip, RingtoneIsAWaveFileAmongTheResources) {
    const std::string_view ringtone = programClip(kRingtoneClip);
    ASSERT_GT(ringtone.size(), 44u);
    EXPECT_EQ(ringtone.substr(0, 4), "RIFF");
    EXPECT_EQ(ringtone.substr(8, 4), "WAVE");
    EXPECT_TRUE(programClip("other.wav").empty());
}

TEST(Win32SoundPlayer, StartAndStopReturnAtOnceWithOrWithoutADevice) {
    Win32SoundPlayer player(&programClip);
    const DWORD start = GetTickCount();
    player.playLooped(kRingtoneClip);
    player.playLooped(kRingtoneClip); // starts over
    player.stop();
    player.stop(); // nothing playing is fine
    EXPECT_FALSE(player.clipLoaded());
    EXPECT_LT(GetTickCount() - start, 2000u) << "playing is asynchronous";
}

TEST(Win32SoundPlayer, MissingClipPlaysNothing) {
    Win32SoundPlayer player(&programClip);
    player.playLooped("other.wav");
    EXPECT_FALSE(player.clipLoaded());
}

} // namespace
