#include "core/settings/SkinLocation.h"

#include "core/common/NativePath.h"
#include "core/settings/LibraryFileCheck.h"

namespace {

// A file cut short is passed over as if it were missing, so a whole copy elsewhere still
// serves.
bool libraryFileExists(const Text& path) {
    const auto native = nativePathOf(path);
    return native && isRegularFile(path) && isWholeLibraryFile(*native);
}

} // namespace

Text systemDirectoryWithSlash(const ProgramPaths& paths) {
    Text directory = paths.systemLibraryDir;
    if (directory.empty() || directory.back() != kFolderSeparator) {
        directory += kFolderSeparator;
    }
    return directory;
}

Text locateSkinLibrary(const ProgramPaths& paths, const Text& preferred) {
    Text path = trimSpaces(preferred);
    if (libraryFileExists(path)) {
        return path;
    }
    const Text besideProgram = paths.programDir + kFolderSeparator + kSkinLibraryFileName;
    if (libraryFileExists(besideProgram)) {
        path = besideProgram;
    }
    // Checked whatever the program's folder held, so a system-wide copy wins.
    const Text systemWide = systemDirectoryWithSlash(paths) + kSkinLibraryFileName;
    if (libraryFileExists(systemWide)) {
        path = systemWide;
    }
    return path;
}
