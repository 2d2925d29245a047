#include "win32/chat/Win32UiThreadPoster.h"

#include <memory>
#include <utility>

namespace {

constexpr const char* kPosterClass = "QuorvellUiThreadPoster";

using Call = std::function<void()>;

} // namespace

Win32UiThreadPoster::Win32UiThreadPoster() {
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSEXA existing{};
    existing.cbSize = sizeof existing;
    if (!GetClassInfoExA(instance, kPosterClass, &existing)) {
        WNDCLASSEXA windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = &Win32UiThreadPoster::receive;
        windowClass.hInstance = instance;
        windowClass.lpszClassName = kPosterClass;
        RegisterClassExA(&windowClass);
    }
    window_ = CreateWindowExA(0, kPosterClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance,
                              nullptr);
}

Win32UiThreadPoster::~Win32UiThreadPoster() {
    if (!window_) {
        return;
    }
    // The calls still queued own their closures: take them out and free them unrun.
    // PeekMessage hands out a quit message whatever the filter says: one that comes out here
    // is the program's end and is posted again for the loops that wait for it.
    MSG message;
    bool quit = false;
    int exitCode = 0;
    while (PeekMessageA(&message, window_, kRunMessage, kRunMessage, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            quit = true;
            exitCode = static_cast<int>(message.wParam);
            continue;
        }
        delete reinterpret_cast<Call*>(message.lParam);
    }
    DestroyWindow(window_);
    if (quit) {
        PostQuitMessage(exitCode);
    }
}

void Win32UiThreadPoster::post(std::function<void()> work) {
    if (!window_ || !work) {
        return;
    }
    auto call = std::make_unique<Call>(std::move(work));
    // A full queue (ten thousand messages) drops the call rather than block a worker.
    if (PostMessageA(window_, kRunMessage, 0, reinterpret_cast<LPARAM>(call.get()))) {
        call.release();
    }
}

LRESULT CALLBACK Win32UiThreadPoster::receive(HWND window, UINT message, WPARAM wParam,
                                              LPARAM lParam) {
    if (message == kRunMessage) {
        const std::unique_ptr<Call> call(reinterpret_cast<Call*>(lParam));
        if (call && *call) {
            (*call)();
        }
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
