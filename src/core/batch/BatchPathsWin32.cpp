#include "core/batch/BatchPaths.h"

const char kPathSeparator = '\\';

bool isPathSeparator(char c) {
    // The system takes either; the open-file dialog and dropped files give "\".
    return c == '\\' || c == '/';
}

bool startsAtRoot(std::string_view path) {
    const auto isLetter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    const bool drive =
        path.size() >= 3 && isLetter(path[0]) && path[1] == ':' && isPathSeparator(path[2]);
    const bool share = path.size() >= 2 && isPathSeparator(path[0]) && isPathSeparator(path[1]);
    return drive || share;
}
