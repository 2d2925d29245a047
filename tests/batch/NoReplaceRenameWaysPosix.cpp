#include "NoReplaceRenameWays.h"

#include "batch/NoReplaceRename.h"
#include "batch/NoReplaceRenamePosix.h"

std::vector<RenameWay> renameWays() {
    return {RenameWay{"renameat2", renameNativeWithoutReplacing},
            RenameWay{"link_and_unlink", renameByLinking}};
}
