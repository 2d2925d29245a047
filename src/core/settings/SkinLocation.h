#pragma once
// Where the skin library lies: settled at start-up with no preferred path, and again when the
// main window is created with the built-in default path.

#include "core/common/ProgramPaths.h"
#include "core/common/Text.h"

// The file name of the skin library, beside the program or in the system library directory,
// and the separator that joins it to a folder (this platform's, in SkinLibrary<platform>.cpp).
extern const char* const kSkinLibraryFileName;
extern const char kFolderSeparator;

// The platform's library directory with a separator at its end.
Text systemDirectoryWithSlash(const ProgramPaths& paths);

// The skin library's path: `preferred` without blanks at its ends if that file exists; else
// the copy in the system library directory, else the copy beside the program (the system
// directory wins when both exist); with neither, the trimmed preferred text, even though no
// such file exists. A file that is no whole library (isWholeLibraryFile) counts as missing.
Text locateSkinLibrary(const ProgramPaths& paths, const Text& preferred);
