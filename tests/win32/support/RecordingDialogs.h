#pragma once
// Dialogs that show nothing: each call is recorded, message boxes answer from a queue, and a
// wait runs the test's hook instead of waiting.

#include "win32/common/Win32Dialogs.h"

#include <deque>
#include <functional>
#include <vector>

struct DialogCall {
    enum Kind { Message, Input, Timed, Wait, Choice } kind;
    Text text;
    Text title;
    int style = 0;
    int timeoutMs = 0;
    std::vector<Text> buttons = {}; // of a choice
};

class RecordingDialogs : public Win32Dialogs {
public:
    int messageBox(const Text& text, const Text& title, int style) override {
        record({DialogCall::Message, text, title, style, 0});
        if (answers.empty()) {
            return MessageAnswer::Cancel;
        }
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    // Answers from choiceAnswers, else the last button, as closing the box does.
    int choiceBox(const Text& text, const Text& title, const std::vector<Text>& buttons) override {
        record({DialogCall::Choice, text, title, 0, 0, buttons});
        if (choiceAnswers.empty()) {
            return static_cast<int>(buttons.size()) - 1;
        }
        const int answer = choiceAnswers.front();
        choiceAnswers.pop_front();
        return answer;
    }
    bool inputBox(const Text& prompt, const Text& title, Text&, const Text&) override {
        record({DialogCall::Input, prompt, title, 0, 0});
        return false;
    }
    int timedMessageBox(NativeWindow*, const Text& text, const Text& title, int style,
                        int timeoutMs) override {
        record({DialogCall::Timed, text, title, style, timeoutMs});
        return TimedAnswer::TimedOut;
    }
    void waitWithEvents(int ms) override { record({DialogCall::Wait, {}, {}, 0, ms}); }
    void pumpPendingMessages() override {}

    std::vector<DialogCall> callsOf(DialogCall::Kind kind) const {
        std::vector<DialogCall> matching;
        for (const DialogCall& call : calls) {
            if (call.kind == kind) {
                matching.push_back(call);
            }
        }
        return matching;
    }

    std::vector<DialogCall> calls;
    std::deque<int> answers;
    std::deque<int> choiceAnswers;
    // Runs inside every call, as a handler nested in the box or the wait would.
    std::function<void(const DialogCall&)> duringCall;

private:
    void record(const DialogCall& call) {
        calls.push_back(call);
        if (duringCall) {
            duringCall(call);
        }
    }
};
