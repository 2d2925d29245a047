#pragma once
// Replacing a file in one step, so that a reader or a crash sees either the old file or the new
// one, never a part of either. One implementation file per platform.

#include <string>
#include <string_view>

// Puts `bytes` in place of the file named `nativePath` (a native name, UTF-8): they are written
// whole to a new file in the same folder, flushed to the disk, and only then take the name. A
// link under the name is followed, so the file it leads to is replaced. On failure the file
// under the name stays as it was and the new file is gone again.
bool replaceFileAtomically(const std::string& nativePath, std::string_view bytes);
