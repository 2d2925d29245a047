#include "settings/SkinLocation.h"

#include "common/Codec.h"
#include "settings/LibraryFileCheck.h"

#include <QFileInfo>

namespace {

// A file cut short is passed over as if it were missing, so a whole copy elsewhere still
// serves.
bool libraryFileExists(const Text& path) {
    return !path.empty() && QFileInfo(toQt(path)).isFile() && isWholeLibraryFile(path);
}

} // namespace

Text systemDirectoryWithSlash(const ProgramPaths& paths) {
    Text directory = paths.systemLibraryDir;
    if (directory.empty() || directory.back() != '/') {
        directory += '/';
    }
    return directory;
}

Text locateSkinLibrary(const ProgramPaths& paths, const Text& preferred) {
    Text path = trimSpaces(preferred);
    if (libraryFileExists(path)) {
        return path;
    }
    const Text besideProgram = paths.programDir + "/" + kSkinLibraryFileName;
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
