#pragma once
// The program's modal boxes and its waits that let pending events run, on the Windows API.
// Every method is virtual so that tests can answer the boxes and drive the waits; the
// message-box style bits and answers are those of common/Dialogs.h.

#include "common/Dialogs.h"
#include "common/Text.h"

#include <windows.h>

#include <vector>

class Win32Dialogs {
public:
    // `font` is given to the controls of the program's own dialogs; none takes the system's.
    explicit Win32Dialogs(HFONT font = nullptr) : font_(font) {}
    virtual ~Win32Dialogs() = default;

    // Task-modal, with no owner; timer events keep being dispatched while it is open. An empty
    // title shows as "信息：". Returns a MessageAnswer (the pressed button's code − 1).
    virtual int messageBox(const Text& text, const Text& title, int style);

    // A question with up to three buttons of the caller's own, left to right, the first one the
    // default, with the question icon. Returns the index of the button pressed; closing the box
    // answers the last button. More buttons than three keep the first two and the last.
    virtual int choiceBox(const Text& text, const Text& title, const std::vector<Text>& buttons);

    // The input box: one prompt line, one entry field filled with `initial`, "确认输入(&O)" and
    // "取消(&C)". OK stores the entered text (even an empty one) into `value` and returns true;
    // Cancel or closing stores nothing and returns false. An empty title shows as "请输入：".
    virtual bool inputBox(const Text& prompt, const Text& title, Text& value,
                          const Text& initial = {});

    // A message box owned by `owner` (none when null) that ends itself `timeoutMs` after the
    // call. Returns the pressed button's code as the system gives it, or TimedAnswer::TimedOut.
    virtual int timedMessageBox(HWND owner, const Text& text, const Text& title, int style,
                                int timeoutMs);

    // Returns once the millisecond uptime counter has passed its value at the call plus `ms`,
    // dispatching pending messages meanwhile and sleeping between them. 0 or less returns at
    // once.
    virtual void waitWithEvents(int ms);

    // Dispatches every pending message, then returns.
    virtual void pumpPendingMessages();

private:
    HFONT font_ = nullptr;
};
