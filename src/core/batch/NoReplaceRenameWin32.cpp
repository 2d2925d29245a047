#include "core/batch/NoReplaceRename.h"

#include "core/batch/Win32Files.h"

#include <string_view>
#include <windows.h>

bool renameNativeWithoutReplacing(const char* from, const char* to) {
    // Without MOVEFILE_REPLACE_EXISTING the move fails when the new name exists, in the same
    // step of the file system; a link is moved as itself. A move onto its own name would
    // succeed without a change: the name exists, so it fails here as on Linux.
    if (std::string_view(from) == std::string_view(to)) {
        ::SetLastError(ERROR_ALREADY_EXISTS);
    } else if (::MoveFileExW(wideName(from).c_str(), wideName(to).c_str(), 0)) {
        return true;
    }
    setErrnoFromLastError();
    return false;
}
