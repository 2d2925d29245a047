#pragma once
// Hands work to the user-interface thread: a worker posts a call, and the thread that made the
// poster runs it from its event loop, calls in the order they were posted. Each front end
// gives its own (a queued call on Qt, a posted window message on Win32).

#include <functional>

class UiThreadPoster {
public:
    virtual ~UiThreadPoster() = default;

    // Queues `work` for the poster's thread and returns at once; any thread. A call still
    // queued when the poster is destroyed is dropped without running. No call may race with
    // the poster's destruction.
    virtual void post(std::function<void()> work) = 0;
};
