#pragma once
// What the Windows implementation files of the batch engine share: wide names and the errno a
// failed call stands for. Included by *Win32.cpp files only.

#include <string>
#include <string_view>

// The wide (UTF-16) form of a native (UTF-8) name.
std::wstring wideName(std::string_view native);

// The native (UTF-8) form of a wide name; nothing stands for a lone surrogate, so such a name
// comes back with "?" in its place and names no file.
std::string nativeFromWide(std::wstring_view wide);

// The full path of a folder in the form that takes long names and any name a file may have
// ("\\?\C:\folder", "\\?\UNC\server\share"), without a trailing separator; empty when the
// path is not absolute.
std::wstring extendedFolderPath(std::string_view native);

// Sets errno from GetLastError(): a missing file or folder ENOENT, a full disk ENOSPC, a
// write-protected disk EROFS, a refused access EACCES, a name that exists EEXIST, else EIO.
void setErrnoFromLastError();
