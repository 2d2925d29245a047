/*
 * Converts both GBK paths to native names and hands them to the platform move; a path with no
 * native name fails before anything moves.
 */
#include "core/batch/NoReplaceRename.h"

#include "core/batch/NativeName.h"

// renameNativeWithoutReplacing is in NoReplaceRenamePosix.cpp or NoReplaceRenameWin32.cpp.

bool renameWithoutReplacing(const Text& from, const Text& to) {
    const auto nativeFrom = nativeName(from);
    const auto nativeTo = nativeName(to);
    return nativeFrom && nativeTo &&
           renameNativeWithoutReplacing(nativeFrom->c_str(), nativeTo->c_str());
}
