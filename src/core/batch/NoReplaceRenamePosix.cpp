#include "core/batch/NoReplaceRenamePosix.h"
#include "core/batch/NoReplaceRename.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

bool renameNativeWithoutReplacing(const char* from, const char* to) {
    return renameNativeWithoutReplacing(AT_FDCWD, from, AT_FDCWD, to);
}

bool renameByLinking(const char* from, const char* to) {
    return renameByLinking(AT_FDCWD, from, AT_FDCWD, to);
}

bool renameNativeWithoutReplacing(int fromFolder, const char* from, int toFolder, const char* to) {
    if (::renameat2(fromFolder, from, toFolder, to, RENAME_NOREPLACE) == 0) {
        return true;
    }
    // Only a file system that does not know the flag falls back; every other failure
    // (the name exists, the file is gone, no permission) is final.
    if (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP) {
        return renameByLinking(fromFolder, from, toFolder, to);
    }
    return false;
}

bool renameByLinking(int fromFolder, const char* from, int toFolder, const char* to) {
    // Without AT_SYMLINK_FOLLOW a link is linked as itself, as a rename moves it.
    if (::linkat(fromFolder, from, toFolder, to, 0) != 0) {
        return false;
    }
    if (::unlinkat(fromFolder, from, 0) != 0) {
        ::unlinkat(toFolder, to, 0);
        return false;
    }
    return true;
}
