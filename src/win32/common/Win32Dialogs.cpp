#include "win32/common/Win32Dialogs.h"

#include "common/GbkCodec.h"
#include "win32/common/InputBoxDialog.h"
#include "win32/common/MessagePump.h"
#include "win32/common/TimedMessageBox.h"

namespace {

// The box of a choice is the system's message box whose buttons take the caller's captions as
// it is activated, before it is first drawn.
struct PendingChoice {
    std::vector<int> ids;
    const std::vector<Text>* captions = nullptr;
};
thread_local PendingChoice* pendingChoice = nullptr;

LRESULT CALLBACK nameChoiceButtons(int code, WPARAM wParam, LPARAM lParam) {
    PendingChoice* choice = pendingChoice;
    if (code == HCBT_ACTIVATE && choice) {
        pendingChoice = nullptr;
        const auto box = reinterpret_cast<HWND>(wParam);
        for (std::size_t i = 0; i < choice->ids.size(); ++i) {
            SetDlgItemTextA(box, choice->ids[i], (*choice->captions)[i].c_str());
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

} // namespace

int Win32Dialogs::choiceBox(const Text& text, const Text& title, const std::vector<Text>& buttons) {
    if (buttons.empty()) {
        return 0;
    }
    std::vector<Text> captions = buttons;
    if (captions.size() > 3) {
        captions.erase(captions.begin() + 2, captions.end() - 1);
    }
    // Cancel is the last button wherever there is more than one, so closing the box answers it.
    UINT style = MB_OK;
    std::vector<int> ids{IDOK};
    if (captions.size() == 2) {
        style = MB_OKCANCEL;
        ids = {IDOK, IDCANCEL};
    } else if (captions.size() == 3) {
        style = MB_YESNOCANCEL;
        ids = {IDYES, IDNO, IDCANCEL};
    }
    PendingChoice choice{ids, &captions};
    pendingChoice = &choice;
    const HHOOK hook = SetWindowsHookExA(WH_CBT, nameChoiceButtons, nullptr, GetCurrentThreadId());
    const int pressed =
        MessageBoxA(nullptr, text.c_str(), (title.empty() ? "信息："_gbk : title).c_str(),
                    style | MB_ICONQUESTION | MB_TASKMODAL);
    pendingChoice = nullptr;
    if (hook) {
        UnhookWindowsHookEx(hook);
    }
    const int last = static_cast<int>(buttons.size()) - 1;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (ids[i] == pressed) {
            // The kept last button stands for the caller's last.
            return i + 1 == ids.size() ? last : static_cast<int>(i);
        }
    }
    return last;
}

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
