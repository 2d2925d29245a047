/*
 * runInputBox fills a request with a default title and font and passes its address to a modal
 * dialog made from an in-memory empty template. On WM_INITDIALOG the procedure stores that address
 * and build creates the controls, then sizes and centres the box. On OK it copies the entry's text
 * into the request before ending the dialog. The request lives on runInputBox's stack for the
 * whole modal call, which is why it can hold references.
 */
#include "win32/common/InputBoxDialog.h"

#include "core/common/GbkCodec.h"
#include "win32/common/ThreadWindowsDisabled.h"
#include "win32/controls/Button.h"
#include "win32/controls/Edit.h"
#include "win32/controls/Label.h"

namespace {

constexpr int kClientWidth = 360;
constexpr int kClientHeight = 124;

// entered stays empty unless OK was chosen.
struct InputBoxRequest {
    const Text& prompt;
    const Text& title;
    const Text& initial;
    HFONT font;
    std::optional<Text> entered;
};

// An empty dialog: the frame, the caption and the system menu. The controls are made with the
// ANSI calls when it starts, so their GBK texts go in as they are.
struct alignas(4) EmptyDialogTemplate {
    DLGTEMPLATE frame;
    WORD menu = 0;
    WORD windowClass = 0;
    // Zero menu and class mean none and the default dialog class; the single zero WCHAR is an
    // empty caption.
    WCHAR title = 0;
};

void build(HWND box, const InputBoxRequest& request) {
    SetWindowTextA(box, request.title.c_str());
    const Label prompt = Label::create(request.prompt, {12, 12, 336, 20}, box, InputBoxIds::Prompt);
    const Edit entry = Edit::create(request.initial, {12, 38, 336, 24}, box, InputBoxIds::Entry);
    // The default push button makes Enter send IDOK.
    const Button ok = Button::create("确认输入(&O)"_gbk, {148, 82, 96, 28}, box, InputBoxIds::Ok,
                                     BS_DEFPUSHBUTTON | WS_TABSTOP);
    const Button cancel =
        Button::create("取消(&C)"_gbk, {252, 82, 96, 28}, box, InputBoxIds::Cancel);
    for (const Window* control :
         {static_cast<const Window*>(&prompt), static_cast<const Window*>(&entry),
          static_cast<const Window*>(&ok), static_cast<const Window*>(&cancel)}) {
        control->setFont(request.font);
    }

    // The outer size adds the caption and frame to the 360x124 client area. If it comes out 376
    // wide on a 1920-pixel screen, the left edge is (1920-376)/2 = 772.
    RECT frame{0, 0, kClientWidth, kClientHeight};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongA(box, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongA(box, GWL_EXSTYLE)));
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    SetWindowPos(box, nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                 (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    entry.setFocus();
    entry.select(0, -1);
}

INT_PTR CALLBACK inputBoxProcedure(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLongPtrA(box, DWLP_USER, lParam);
        build(box, *reinterpret_cast<const InputBoxRequest*>(lParam));
        return FALSE; // the focus is set already
    case WM_COMMAND: {
        auto* request = reinterpret_cast<InputBoxRequest*>(GetWindowLongPtrA(box, DWLP_USER));
        if (LOWORD(wParam) == IDOK) {
            // Read before EndDialog, while the entry still exists.
            request->entered = Window(GetDlgItem(box, InputBoxIds::Entry)).text();
            EndDialog(box, IDOK);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) { // the button, Esc and the close box
            EndDialog(box, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    }
    default:
        return FALSE;
    }
}

} // namespace

std::optional<Text> runInputBox(const Text& prompt, const Text& title, const Text& initial,
                                HFONT font) {
    // An empty title becomes the default caption; a null font becomes the stock GUI font.
    InputBoxRequest request{prompt, title.empty() ? "请输入："_gbk : title, initial,
                            font ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)),
                            std::nullopt};
    EmptyDialogTemplate dialog{};
    dialog.frame.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    // Only a starting size in dialog units; build resizes the box in pixels.
    dialog.frame.cx = 200;
    dialog.frame.cy = 80;
    const ThreadWindowsDisabled modal;
    DialogBoxIndirectParamA(GetModuleHandleA(nullptr), &dialog.frame, nullptr, &inputBoxProcedure,
                            reinterpret_cast<LPARAM>(&request));
    // Empty on Cancel, on close, or if the dialog never ran.
    return request.entered;
}
