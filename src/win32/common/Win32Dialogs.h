#pragma once
// The program's modal boxes and its waits that let pending events run, on the Windows API.
// Every method is virtual so that tests can answer the boxes and drive the waits; the
// message-box style bits and answers are those of common/Dialogs.h.

#include "core/common/Dialogs.h"
#include "core/common/NativeWindow.h"
#include "core/common/Text.h"

#include <windows.h>

#include <vector>

// The front end's windows as the shared logic passes them on.
inline NativeWindow* nativeWindowOf(HWND window) {
    return reinterpret_cast<NativeWindow*>(window);
}

inline HWND hwndOf(NativeWindow* window) {
    return reinterpret_cast<HWND>(window);
}

class Win32Dialogs : public Dialogs {
public:
    // `font` is given to the controls of the program's own dialogs; none takes the system's.
    explicit Win32Dialogs(HFONT font = nullptr) : font_(font) {}

    // Task-modal, with no owner; timer events keep being dispatched while it is open. An empty
    // title shows as "信息：". Returns a MessageAnswer (the pressed button's code − 1).
    int messageBox(const Text& text, const Text& title, int style) override;

    // A task-modal message box with a question icon whose buttons carry the caller's captions,
    // the first one the default. Closing it answers the last button. A message box has at most
    // three buttons that close it: of more, the first two and the last are shown.
    int choiceBox(const Text& text, const Text& title, const std::vector<Text>& buttons) override;

    // The input box: one prompt line, one entry field filled with `initial`, "确认输入(&O)" and
    // "取消(&C)". OK stores the entered text (even an empty one) into `value` and returns true;
    // Cancel or closing stores nothing and returns false. An empty title shows as "请输入：".
    bool inputBox(const Text& prompt, const Text& title, Text& value,
                  const Text& initial = {}) override;

    // A message box owned by `owner` (an HWND; none when null) that ends itself `timeoutMs`
    // after the call. Returns the pressed button's code as the system gives it, or
    // TimedAnswer::TimedOut.
    int timedMessageBox(NativeWindow* owner, const Text& text, const Text& title, int style,
                        int timeoutMs) override;

    // The system's open-file dialog (GetOpenFileNameA), with no title and no filter, opened on
    // `currentName`. Returns the file chosen, or `currentName` when the user cancelled. The
    // program's working folder stays where it was.
    Text openFileDialog(const Text& currentName) override;

    // Returns once the millisecond uptime counter has passed its value at the call plus `ms`,
    // dispatching pending messages meanwhile and sleeping between them. 0 or less returns at
    // once.
    void waitWithEvents(int ms) override;

    // Dispatches every pending message, then returns.
    void pumpPendingMessages() override;

private:
    HFONT font_ = nullptr;
};
