#pragma once
// What main() gives the main window: the program-wide state, the look, and the
// operating-system services, each behind a small interface. The main window hands each page
// only the parts it uses. main() creates the real ones; tests pass fakes.

#include "common/ProgramPaths.h"
#include "common/Text.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

class Appearance;
class Clock;
class Dialogs;
class HttpRequest;
class PowerService;
class ProgramState;
class SoundPlayer;

// The chatbot service the chat page asks: its host (with a port when not 80), API key and
// API secret.
struct ChatbotEndpoint {
    Text host;
    Text apiKey;
    Text apiSecret;
};

// Makes the request object of one chat message, on the thread that sends it; null when none
// can be made. While `*stop` is true its exchange ends at once; an exchange still going after
// `transferLimit` ends as a failed one.
using ChatRequestFactory = std::function<std::unique_ptr<HttpRequest>(
    const std::atomic<bool>* stop, std::chrono::milliseconds transferLimit)>;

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
    // Left empty, every chat request fails and the robot answers with an empty line.
    ChatRequestFactory makeChatRequest{};
};
