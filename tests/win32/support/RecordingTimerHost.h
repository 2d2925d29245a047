#pragma once
// A timer host that only records: the test sees every schedule and cancel, and ticks a timer
// by calling its fire().

#include "win32/common/FormTimer.h"

#include <vector>

class RecordingTimerHost final : public FormTimerHost {
public:
    struct Call {
        const Win32FormTimer* timer;
        int periodMs; // 0 for a cancel
        bool operator==(const Call&) const = default;
    };

    void schedule(Win32FormTimer& timer, int periodMs) override {
        calls.push_back({&timer, periodMs});
    }
    void cancel(Win32FormTimer& timer) override { calls.push_back({&timer, 0}); }

    std::vector<Call> calls;
};
