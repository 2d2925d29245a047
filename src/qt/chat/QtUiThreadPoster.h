#pragma once
// Hands work to the thread that made the poster as queued calls on a receiver of its own.

#include "core/chat/UiThreadPoster.h"

#include <memory>

class QObject;

class QtUiThreadPoster final : public UiThreadPoster {
public:
    QtUiThreadPoster();
    ~QtUiThreadPoster() override;
    QtUiThreadPoster(const QtUiThreadPoster&) = delete;
    QtUiThreadPoster& operator=(const QtUiThreadPoster&) = delete;

    void post(std::function<void()> work) override;

private:
    // Calls queued for it go with it, undelivered.
    std::unique_ptr<QObject> receiver_;
};
