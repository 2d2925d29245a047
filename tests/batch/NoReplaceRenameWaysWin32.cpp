#include "NoReplaceRenameWays.h"

#include "batch/NoReplaceRename.h"

std::vector<RenameWay> renameWays() {
    return {RenameWay{"MoveFileExW", renameNativeWithoutReplacing}};
}
