/*
 * Offers the single Windows way to the shared rename tests.
 */
#include "NoReplaceRenameWays.h"

#include "core/batch/NoReplaceRename.h"

std::vector<RenameWay> renameWays() {
    return {RenameWay{"MoveFileExW", renameNativeWithoutReplacing}};
}
