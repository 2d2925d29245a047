#pragma once
// A batch run lets events through while it lists a folder, and a click on 确认 may be among
// them. A run started inside another would work on the same boxes and files half-way through
// the first (an inner merge empties the content box the outer one has yet to write), so while
// one run works a new one is refused, not queued: the click that asked for it does nothing.

#include <optional>
#include <utility>

class BatchRunGate {
public:
    // Held by a run for as long as it works; the next run may start once it is gone.
    class Pass {
    public:
        Pass(Pass&& other) noexcept : gate_(std::exchange(other.gate_, nullptr)) {}
        Pass& operator=(Pass&&) = delete;
        Pass(const Pass&) = delete;
        Pass& operator=(const Pass&) = delete;
        ~Pass();

    private:
        friend class BatchRunGate;
        explicit Pass(BatchRunGate& gate) : gate_(&gate) {}
        BatchRunGate* gate_;
    };

    // The pass of a new run, or none while another run holds one.
    std::optional<Pass> enter();

    bool runInProgress() const { return running_; }

private:
    bool running_ = false;
};
