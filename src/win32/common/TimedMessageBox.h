#pragma once
// A message box that ends itself at its time. The system's own time-limited box is not
// declared by the headers here, and Wine's ignores its time-out; this one ends the box with a
// timer of its own, so it closes on time on both.

#include "core/common/Text.h"

#include <windows.h>

// Shows the box (MessageBoxA with `owner`, `style`, and "信息：" for an empty title) and
// returns the pressed button's code, or 32000 (TimedAnswer::TimedOut) when `timeoutMs` after
// the call passed first. A time-out of 0 or less never ends the box.
int showTimedMessageBox(HWND owner, const Text& text, const Text& title, int style, int timeoutMs);
