#pragma once
// A library file is mapped into the program as it lies on disk: a part that its headers
// promise but the file does not hold (a half-copied file) ends the program with a bus error
// the moment it is touched, before the loader can refuse anything. So a file is checked
// before it is loaded, and one that would not map whole counts as no library at all. Each
// platform checks its own format (an ELF file here, a PE image on Windows) in a file of its
// own behind this one function.

#include <string>

// True when the file with the native name `nativePath` (see common/NativePath.h) is a regular file
// holding a library of this machine's kind whose headers, and every part the loader would map, lie
// inside the file.
bool isWholeLibraryFile(const std::string& nativePath);
