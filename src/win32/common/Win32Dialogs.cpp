#include "win32/common/Win32Dialogs.h"

#include "common/GbkCodec.h"
#include "win32/common/InputBoxDialog.h"
#include "win32/common/MessagePump.h"
#include "win32/common/TimedMessageBox.h"

int Win32Dialogs::messageBox(const Text& text, const Text& title, int style) {
    const int pressed =
        MessageBoxA(nullptr, text.c_str(), (title.empty() ? "信息："_gbk : title).c_str(),
                    static_cast<UINT>(style) | MB_TASKMODAL);
    // The system numbers the buttons from IDOK = 1; a box that could not be shown changes
    // nothing, as Cancel does.
    return pressed > 0 ? pressed - 1 : MessageAnswer::Cancel;
}

bool Win32Dialogs::inputBox(const Text& prompt, const Text& title, Text& value,
                            const Text& initial) {
    std::optional<Text> entered = runInputBox(prompt, title, initial, font_);
    if (!entered) {
        return false;
    }
    value = std::move(*entered);
    return true;
}

int Win32Dialogs::timedMessageBox(HWND owner, const Text& text, const Text& title, int style,
                                  int timeoutMs) {
    return showTimedMessageBox(owner, text, title, style, timeoutMs);
}

void Win32Dialogs::waitWithEvents(int ms) {
    if (ms <= 0) {
        return;
    }
    // Unsigned differences of the 32-bit counter stay right across its wrap-around.
    const DWORD start = GetTickCount();
    for (;;) {
        if (!dispatchPendingMessages()) {
            return;
        }
        const DWORD elapsed = GetTickCount() - start;
        if (elapsed > static_cast<DWORD>(ms)) {
            return;
        }
        MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(ms) - elapsed + 1, QS_ALLINPUT,
                                    MWMO_INPUTAVAILABLE);
    }
}

void Win32Dialogs::pumpPendingMessages() {
    dispatchPendingMessages();
}
