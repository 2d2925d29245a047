#pragma once
// The dialogs interface of the core logic, answered by the Windows dialogs: logic that asks or
// tells the user (the notes store, the calculator) is handed this, and every box it shows goes
// through the Win32Dialogs that tests record.

#include "common/Dialogs.h"
#include "win32/common/Win32Dialogs.h"

class CoreDialogs final : public Dialogs {
public:
    explicit CoreDialogs(Win32Dialogs& dialogs) : dialogs_(dialogs) {}

    int messageBox(const Text& text, const Text& title, int style) override {
        return dialogs_.messageBox(text, title, style);
    }
    int choiceBox(const Text& text, const Text& title, const std::vector<Text>& buttons) override {
        return dialogs_.choiceBox(text, title, buttons);
    }
    bool inputBox(const Text& prompt, const Text& title, Text& value,
                  const Text& initial = {}) override {
        return dialogs_.inputBox(prompt, title, value, initial);
    }
    // The core names no owner window: the box has none.
    int timedMessageBox(QWidget*, const Text& text, const Text& title, int style,
                        int timeoutMs) override {
        return dialogs_.timedMessageBox(nullptr, text, title, style, timeoutMs);
    }
    // No logic handed this dialogs asks for a file: the name stays as it was, as on Cancel.
    Text openFileDialog(const Text& currentName) override { return currentName; }
    void waitWithEvents(int ms) override { dialogs_.waitWithEvents(ms); }
    void pumpPendingMessages() override { dialogs_.pumpPendingMessages(); }

private:
    Win32Dialogs& dialogs_;
};
