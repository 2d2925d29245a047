/*
 * Offers both POSIX ways, renameat2 and linking then unlinking, to the shared rename tests.
 */
#include "NoReplaceRenameWays.h"

#include "core/batch/NoReplaceRename.h"
#include "core/batch/NoReplaceRenamePosix.h"

std::vector<RenameWay> renameWays() {
    return {RenameWay{"renameat2", renameNativeWithoutReplacing},
            RenameWay{"link_and_unlink", renameByLinking}};
}
