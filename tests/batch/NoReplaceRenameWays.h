#pragma once
// Every way the platform has to move a file without replacing another, so each passes the
// same table (NoReplaceRenameWaysPosix.cpp, NoReplaceRenameWaysWin32.cpp).

#include <vector>

using RenameCall = bool (*)(const char*, const char*);

struct RenameWay {
    const char* name;
    RenameCall rename;
};

std::vector<RenameWay> renameWays();
