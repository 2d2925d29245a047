#pragma once
// The look of every window of one thread: its top-level windows, their children, and every
// window the thread creates later (a CBT hook on the thread catches each creation). Each
// window is subclassed once; while a scheme is in force the subclass answers the colour
// questions controls ask their parent (WM_CTLCOLOR…) and fills the backgrounds of the
// program's own windows, and list views and progress bars are handed the scheme's colours.
// Without a scheme every message passes through unchanged.

#include "skinlib/SkinFormat.h"

#include <windows.h>

struct WindowColours {
    COLORREF window;          // backgrounds of windows, pages, labels and group boxes
    COLORREF windowText;      // text on them
    COLORREF base;            // backgrounds of edits, lists and list views
    COLORREF text;            // text on them
    COLORREF button;          // push buttons
    COLORREF buttonText;      // their text
    COLORREF highlight;       // progress bars' bars and selections
    COLORREF highlightedText; // text on a selection
};

// The scheme's active colours; a role the scheme leaves out keeps the system's colour.
WindowColours windowColoursOf(const SkinScheme& scheme);

class ThreadLook {
public:
    explicit ThreadLook(DWORD thread) : thread_(thread) {}
    ~ThreadLook();
    ThreadLook(const ThreadLook&) = delete;
    ThreadLook& operator=(const ThreadLook&) = delete;

    DWORD thread() const { return thread_; }

    // Puts the scheme in force on every window of the thread, now and from now on.
    void apply(const WindowColours& colours);
    // Brings back the program's own look (nothing to do if no scheme was ever applied).
    void restoreOwn();

private:
    void restyleAll() const;

    DWORD thread_;
    HHOOK hook_ = nullptr;
};
