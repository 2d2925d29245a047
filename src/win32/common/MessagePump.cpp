/*
 * dispatchPendingMessages drains the queue through dispatchProgramMessage, which offers each
 * message to its top-level window's dialog handling first.
 */
#include "win32/common/MessagePump.h"

void dispatchProgramMessage(MSG& message) {
    // Thread messages have no window and go straight to dispatch.
    const HWND root = message.hwnd ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
    if (root && IsDialogMessageA(root, &message)) {
        return;
    }
    TranslateMessage(&message);
    DispatchMessageA(&message);
}

bool dispatchPendingMessages() {
    MSG message{};
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam));
            return false;
        }
        dispatchProgramMessage(message);
    }
    return true;
}
