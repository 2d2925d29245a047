#pragma once
// Opacity and placement of top-level windows.

#include <windows.h>

// 0 is invisible (still working), 255 opaque; any value outside 0 to 255 counts as 255. The
// window becomes a layered window if it is not one yet.
void setWindowAlpha(HWND window, int alpha);
// The opacity last set, 255 for a window that was never given one.
int windowAlpha(HWND window);

// Placement requests on a hidden window are ignored.
void placeMinimised(HWND window);
// Restores a minimised or maximised window, then moves it, size unchanged and without
// activating it, to the middle of the whole screen (not the work area).
void placeCentred(HWND window);
