/*
 * POSIX rules: only "/" separates folders, and a path is rooted when it starts with it.
 */
#include "core/batch/BatchPaths.h"

const char kPathSeparator = '/';

bool isPathSeparator(char c) {
    return c == kPathSeparator;
}

bool startsAtRoot(std::string_view path) {
    return !path.empty() && path.front() == kPathSeparator;
}
