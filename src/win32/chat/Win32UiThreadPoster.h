#pragma once
// Hands work to the thread that made the poster: each call is posted as a message to a hidden
// message-only window of that thread and run when its message loop dispatches it.

#include "core/chat/UiThreadPoster.h"

#include <windows.h>

class Win32UiThreadPoster final : public UiThreadPoster {
public:
    // The message that carries one call; its LPARAM owns the call.
    static constexpr UINT kRunMessage = WM_APP;

    Win32UiThreadPoster();
    // Calls still queued are dropped (and freed) without running.
    ~Win32UiThreadPoster() override;
    Win32UiThreadPoster(const Win32UiThreadPoster&) = delete;
    Win32UiThreadPoster& operator=(const Win32UiThreadPoster&) = delete;

    void post(std::function<void()> work) override;
    HWND window() const { return window_; }

private:
    static LRESULT CALLBACK receive(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND window_ = nullptr;
};
