#pragma once
// The program-wide state: created once at start-up and released once when the program ends,
// however it ends. It holds only what several parts share; every other variable belongs to
// the part that uses it, and a part whose state lives until the end registers how to free it.

#include "core/common/Text.h"

#include <functional>
#include <vector>

class ProgramState {
public:
    // The pending timed power action and the alarm: written by the power page, shown by the
    // main window's clock line.
    Text powerStatusText;
    Text alarmStatusText;

    // Adds what an owner frees when the program ends; the owner lives until releaseGlobals runs.
    void addCleanUp(std::function<void()> cleanUp);

    // Frees both texts and runs every clean-up, the last added first. Runs its work once;
    // later calls do nothing.
    void releaseGlobals();
    bool released() const { return released_; }

    // Releases the state when the scope that holds it ends, whichever way the program ended:
    // made after the owners whose clean-ups it runs, so that they still exist then.
    class ReleaseAtEnd {
    public:
        explicit ReleaseAtEnd(ProgramState& state) : state_(state) {}
        ~ReleaseAtEnd() { state_.releaseGlobals(); }
        ReleaseAtEnd(const ReleaseAtEnd&) = delete;
        ReleaseAtEnd& operator=(const ReleaseAtEnd&) = delete;

    private:
        ProgramState& state_;
    };

private:
    std::vector<std::function<void()>> cleanUps_;
    bool released_ = false;
};
