/*
 * releaseGlobals frees the shared texts and runs the registered clean-ups once, newest first, from
 * a local list swapped out of cleanUps_ before any of them runs.
 */
#include "core/common/ProgramState.h"

#include <utility>

void ProgramState::addCleanUp(std::function<void()> cleanUp) {
    cleanUps_.push_back(std::move(cleanUp));
}

void ProgramState::releaseGlobals() {
    if (released_) {
        return;
    }
    released_ = true;
    Text().swap(powerStatusText);
    Text().swap(alarmStatusText);
    std::vector<std::function<void()>> cleanUps;
    cleanUps.swap(cleanUps_);
    for (auto cleanUp = cleanUps.rbegin(); cleanUp != cleanUps.rend(); ++cleanUp) {
        (*cleanUp)();
    }
}
