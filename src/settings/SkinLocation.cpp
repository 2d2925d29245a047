/*
 * Picks the skin library's path: the trimmed preferred path when it names a regular file,
 * otherwise a system-wide copy, then one beside the program, and failing both, the trimmed
 * preferred path unchanged.
 */
#include "settings/SkinLocation.h"

#include "common/NativePath.h"

namespace {

bool fileExists(const Text& path) {
    return isRegularFile(path);
}

} // namespace

Text systemDirectoryWithSlash(const ProgramPaths& paths) {
    Text directory = paths.systemLibraryDir;
    // An empty directory becomes "/", so the file name is always joined after a separator.
    if (directory.empty() || directory.back() != '/') {
        directory += '/';
    }
    return directory;
}

Text locateSkinLibrary(const ProgramPaths& paths, const Text& preferred) {
    Text path = trimSpaces(preferred);
    if (fileExists(path)) {
        return path;
    }
    const Text besideProgram = paths.programDir + "/" + kSkinLibraryFileName;
    if (fileExists(besideProgram)) {
        path = besideProgram;
    }
    // Checked whatever the program's folder held, so a system-wide copy wins.
    const Text systemWide = systemDirectoryWithSlash(paths) + kSkinLibraryFileName;
    if (fileExists(systemWide)) {
        path = systemWide;
    }
    return path;
}
