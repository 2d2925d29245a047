#pragma once
// A window of the front end's own kind, passed through the shared logic without being looked
// into: the logic only hands it on to the dialogs, as the owner of a box. Each front end
// converts between this and its own windows (QtNativeWindow.h, win32/common/Win32Dialogs.h);
// nothing ever points at a NativeWindow object.

struct NativeWindow;
