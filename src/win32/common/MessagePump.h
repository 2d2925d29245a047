#pragma once
// Dispatching messages from inside a handler, the way the program's own loops do.

#include <windows.h>

// Translates and dispatches one message. Keys that move between controls, Esc and Enter are
// given to the top-level window they belong to first, as a dialog gets them.
void dispatchProgramMessage(MSG& message);

// Dispatches every pending message. Returns false when the quit message came; it is posted
// again, so the outermost loop sees it too.
bool dispatchPendingMessages();
