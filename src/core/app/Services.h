#pragma once
// What main() gives the main window: the program-wide state, the look, and the
// operating-system services, each behind a small interface. The main window hands each page
// only the parts it uses. main() creates the real ones; tests pass fakes.

#include "core/chat/ChatbotEndpoint.h"
#include "core/common/ProgramPaths.h"

#include <functional>

class Appearance;
class Clock;
class Dialogs;
class PowerService;
class ProgramState;
class SoundPlayer;
class Trash;

struct Services {
    ProgramState& state;
    // The look the settings page keeps.
    Appearance& appearance;
    Dialogs& dialogs;
    Clock& clock;
    PowerService& power;
    SoundPlayer& sound;
    ProgramPaths paths;
    // Ends the program with exit code 0.
    std::function<void()> endProgram;
    ChatbotEndpoint chatbot{};
    // Left empty, no chat request is sent and the robot's entry says so.
    ChatRequestFactory makeChatRequest{};
    // Where deleted files go; left null, they are deleted for good.
    Trash* trash = nullptr;
};
