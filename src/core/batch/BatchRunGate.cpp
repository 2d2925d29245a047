/*
 * A pass clears its gate's flag when destroyed, unless it was moved from.
 */
#include "core/batch/BatchRunGate.h"

BatchRunGate::Pass::~Pass() {
    if (gate_) {
        gate_->running_ = false;
    }
}

std::optional<BatchRunGate::Pass> BatchRunGate::enter() {
    if (running_) {
        return std::nullopt;
    }
    running_ = true;
    return Pass(*this);
}
