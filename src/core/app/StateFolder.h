#pragma once
// Where the program keeps what it holds of a user's work between runs (the recovery copy of
// unsaved notes): the user's state folder of the XDG base directories.

#include "core/common/Text.h"

// `xdgStateHome`/quorvell, or `home`/.local/state/quorvell when `xdgStateHome` is empty or not
// an absolute path (such a value is to be ignored). Empty when neither gives a folder.
Text xdgStateFolder(const Text& xdgStateHome, const Text& home);
