#include "win32/common/Win32Dialogs.h"

#include "core/common/GbkCodec.h"
#include "win32/common/InputBoxDialog.h"
#include "win32/common/MessagePump.h"
#include "win32/common/TimedMessageBox.h"

#include <commdlg.h>

#include <algorithm>
#include <vector>

namespace {

// The captions a choice box gives its buttons, by the ids of the message box's buttons.
struct ChoiceButtons {
    std::vector<std::pair<int, const Text*>> captions;
    bool written = false;
};

thread_local std::vector<ChoiceButtons*> choiceBoxes;

// When the box is activated its buttons exist: they are given the caller's captions.
LRESULT CALLBACK captionChoiceButtons(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE && !choiceBoxes.empty() && !choiceBoxes.back()->written) {
        const auto box = reinterpret_cast<HWND>(wParam);
        char className[16] = {};
        GetClassNameA(box, className, sizeof className);
        if (lstrcmpA(className, "#32770") == 0) {
            choiceBoxes.back()->written = true;
            for (const auto& [id, caption] : choiceBoxes.back()->captions) {
                SetDlgItemTextA(box, id, caption->c_str());
            }
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

} // namespace

int Win32Dialogs::messageBox(const Text& text, const Text& title, int style) {
    const int pressed =
        MessageBoxA(nullptr, text.c_str(), (title.empty() ? "信息："_gbk : title).c_str(),
                    static_cast<UINT>(style) | MB_TASKMODAL);
    // The system numbers the buttons from IDOK = 1; a box that could not be shown changes
    // nothing, as Cancel does.
    return pressed > 0 ? pressed - 1 : MessageAnswer::Cancel;
}

int Win32Dialogs::choiceBox(const Text& text, const Text& title, const std::vector<Text>& buttons) {
    if (buttons.empty()) {
        return -1;
    }
    const int last = static_cast<int>(buttons.size()) - 1;
    // Box kinds whose last button is the one closing answers: OK alone, OK and Cancel, and
    // Yes, No and Cancel.
    UINT style = MB_OK;
    ChoiceButtons choice;
    std::vector<std::pair<int, int>> answers; // button id, index of the caller's button
    if (buttons.size() == 1) {
        answers = {{IDOK, 0}};
    } else if (buttons.size() == 2) {
        style = MB_OKCANCEL;
        answers = {{IDOK, 0}, {IDCANCEL, 1}};
    } else {
        style = MB_YESNOCANCEL;
        answers = {{IDYES, 0}, {IDNO, 1}, {IDCANCEL, last}};
    }
    for (const auto& [id, index] : answers) {
        choice.captions.emplace_back(id, &buttons[static_cast<std::size_t>(index)]);
    }
    choiceBoxes.push_back(&choice);
    const HHOOK hook =
        SetWindowsHookExA(WH_CBT, &captionChoiceButtons, nullptr, GetCurrentThreadId());
    const int pressed =
        MessageBoxA(nullptr, text.c_str(), (title.empty() ? "信息："_gbk : title).c_str(),
                    style | MB_ICONQUESTION | MB_DEFBUTTON1 | MB_TASKMODAL);
    if (hook) {
        UnhookWindowsHookEx(hook);
    }
    std::erase(choiceBoxes, &choice);
    const auto found = std::find_if(answers.begin(), answers.end(), [pressed](const auto& answer) {
        return answer.first == pressed;
    });
    return found != answers.end() ? found->second : last;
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

int Win32Dialogs::timedMessageBox(NativeWindow* owner, const Text& text, const Text& title,
                                  int style, int timeoutMs) {
    return showTimedMessageBox(hwndOf(owner), text, title, style, timeoutMs);
}

Text Win32Dialogs::openFileDialog(const Text& currentName) {
    // Room for the longest name the ANSI calls take, and for a longer current name.
    std::vector<char> name(std::max<std::size_t>(MAX_PATH * 4, currentName.size() + 1), '\0');
    std::copy(currentName.begin(), currentName.end(), name.begin());
    OPENFILENAMEA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.lpstrFile = name.data();
    dialog.nMaxFile = static_cast<DWORD>(name.size());
    dialog.Flags =
        OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    if (!GetOpenFileNameA(&dialog)) {
        return currentName;
    }
    return Text(name.data());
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
