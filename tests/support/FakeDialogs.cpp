/*
 * Implements the dialogs interface from scripts. Each call is first appended to calls and handed
 * to duringCall. It is then answered from the front of its own queue, or with a fixed default once
 * that queue is empty. Waits, and timed boxes left unanswered, move the attached FakeClock forward
 * instead of sleeping, as if the user never replied. callsOf and boxes filter the recorded history
 * for the checks.
 */
#include "FakeDialogs.h"

#include "FakeClock.h"

std::vector<DialogCall> FakeDialogs::callsOf(DialogCall::Kind kind) const {
    std::vector<DialogCall> result;
    for (const DialogCall& call : calls) {
        if (call.kind == kind) {
            result.push_back(call);
        }
    }
    return result;
}

std::vector<DialogCall> FakeDialogs::boxes() const {
    std::vector<DialogCall> result;
    for (const DialogCall& call : calls) {
        // Waits and pumps are the only non-box kinds; every other kind counts as a box.
        if (call.kind != DialogCall::Wait && call.kind != DialogCall::Pump) {
            result.push_back(call);
        }
    }
    return result;
}

// Because the call is stored before duringCall runs, the callback already finds it in calls, and
// any box it opens itself is recorded after it.
void FakeDialogs::record(DialogCall call) {
    calls.push_back(call);
    if (duringCall) {
        duringCall(call);
    }
}

int FakeDialogs::messageBox(const Text& text, const Text& title, int style) {
    record({DialogCall::Message, text, title, style, 0, nullptr});
    if (messageAnswers.empty()) {
        return MessageAnswer::Ok;
    }
    const int answer = messageAnswers.front();
    messageAnswers.pop_front();
    return answer;
}

int FakeDialogs::choiceBox(const Text& text, const Text& title, const std::vector<Text>& buttons) {
    record({DialogCall::Choice, text, title, 0, 0, nullptr, buttons});
    if (choiceAnswers.empty()) {
        // Defaults to the last button index: three buttons give 2. An empty button list gives -1.
        return static_cast<int>(buttons.size()) - 1;
    }
    const int answer = choiceAnswers.front();
    choiceAnswers.pop_front();
    return answer;
}

bool FakeDialogs::inputBox(const Text& prompt, const Text& title, Text& value, const Text&) {
    record({DialogCall::Input, prompt, title, 0, 0, nullptr});
    if (inputAnswers.empty()) {
        return false;
    }
    const std::optional<Text> answer = inputAnswers.front();
    inputAnswers.pop_front();
    // An empty queue or a queued nullopt both cancel and leave value untouched.
    if (!answer) {
        return false;
    }
    value = *answer;
    return true;
}

int FakeDialogs::timedMessageBox(NativeWindow* owner, const Text& text, const Text& title,
                                 int style, int timeoutMs) {
    record({DialogCall::Timed, text, title, style, timeoutMs, owner});
    if (timedAnswers.empty()) {
        if (clock) {
            // With no scripted answer, the box behaves as if it sat out its whole time-out.
            clock->advanceMs(timeoutMs);
        }
        return TimedAnswer::TimedOut;
    }
    const int answer = timedAnswers.front();
    timedAnswers.pop_front();
    return answer;
}

Text FakeDialogs::openFileDialog(const Text& currentName) {
    record({DialogCall::OpenFile, currentName, {}, 0, 0, nullptr});
    if (openFileAnswers.empty()) {
        return currentName;
    }
    const std::optional<Text> answer = openFileAnswers.front();
    openFileAnswers.pop_front();
    // A queued nullopt, like an empty queue, returns the name the dialog was opened with.
    return answer ? *answer : currentName;
}

void FakeDialogs::waitWithEvents(int ms) {
    // Zero or negative waits are neither recorded nor move the clock.
    if (ms <= 0) {
        return;
    }
    if (clock) {
        // The clock moves before recording, so duringCall already sees the advanced time.
        clock->advanceMs(ms);
    }
    record({DialogCall::Wait, {}, {}, 0, ms, nullptr});
}

void FakeDialogs::pumpPendingMessages() {
    record({DialogCall::Pump, {}, {}, 0, 0, nullptr});
}
