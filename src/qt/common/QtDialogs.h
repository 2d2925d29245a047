/*
 * Declares a final Qt implementation of the Dialogs interface. Its overrides cover message,
 * choice, input, timed-message and file-open dialogs, plus waiting and handling pending events,
 * and callers reach it through the Dialogs base.
 */
#pragma once
// The dialogs of the program on Qt's widgets.

#include "core/common/Dialogs.h"

class QtDialogs final : public Dialogs {
public:
    int messageBox(const Text& text, const Text& title, int style) override;
    int choiceBox(const Text& text, const Text& title, const std::vector<Text>& buttons) override;
    bool inputBox(const Text& prompt, const Text& title, Text& value,
                  const Text& initial = {}) override;
    int timedMessageBox(NativeWindow* owner, const Text& text, const Text& title, int style,
                        int timeoutMs) override;
    Text openFileDialog(const Text& currentName) override;
    void waitWithEvents(int ms) override;
    void pumpPendingMessages() override;
};
