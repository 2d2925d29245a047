#pragma once
// Acts on a modal box of this thread while the box runs its own loop, the way a user would:
// from a thread timer, it finds the box (a dialog window or a popup menu of this thread) and
// runs the test's action on it once. A box that never comes is closed by nothing: the driver
// fails the test after `giveUpMs` by ending whatever modal loop is open instead of hanging.

#include "core/common/Text.h"

#include <windows.h>

#include <functional>

class BoxDriver {
public:
    // `action` gets the box once it is shown.
    explicit BoxDriver(std::function<void(HWND box)> action, DWORD giveUpMs = 5000);
    ~BoxDriver();
    BoxDriver(const BoxDriver&) = delete;
    BoxDriver& operator=(const BoxDriver&) = delete;

    bool acted() const { return acted_; }
    // The box as it was found, with its title and the texts of its children.
    HWND box() const { return box_; }

private:
    static void CALLBACK poll(HWND, UINT, UINT_PTR timerId, DWORD);
    void pollOnce();

    std::function<void(HWND)> action_;
    DWORD startTick_;
    DWORD giveUpMs_;
    UINT_PTR timer_ = 0;
    HWND box_ = nullptr;
    bool acted_ = false;
};

// The visible dialog window (class "#32770") of this thread shown last, or null.
HWND findThreadDialog();
// The visible popup menu window (class "#32768") of this thread, or null.
HWND findThreadMenu();
// The text of a dialog's child with the given id.
Text childText(HWND dialog, int id);
// The child of a dialog whose text is `text`, or null.
HWND childWithText(HWND dialog, const Text& text);
// Clicks the child button with the given id, as a user does.
void clickChild(HWND dialog, int id);
