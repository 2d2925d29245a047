#include "batch/NoReplaceRename.h"

#include "batch/Win32Files.h"

#include <windows.h>

bool renameNativeWithoutReplacing(const char* from, const char* to) {
    // Without MOVEFILE_REPLACE_EXISTING the move fails when the new name exists, in the same
    // step of the file system; a link is moved as itself.
    if (::MoveFileExW(wideName(from).c_str(), wideName(to).c_str(), 0)) {
        return true;
    }
    setErrnoFromLastError();
    return false;
}
