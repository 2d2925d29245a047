/*
 * Converts names between UTF-8 and wide form through char16 strings, turns folder paths into the
 * extended "\\?\" form, and maps the Win32 last error onto errno values.
 */
#include "core/batch/Win32Files.h"

#include "core/common/GbkCodec.h"

#include <cerrno>
#include <windows.h>

std::wstring wideName(std::string_view native) {
    // wchar_t is 16 bits on Windows, so each UTF-16 unit copies into one wide character.
    const std::u16string units = utf16FromUtf8(native);
    return std::wstring(units.begin(), units.end());
}

std::string nativeFromWide(std::wstring_view wide) {
    return utf8FromUtf16(std::u16string(wide.begin(), wide.end()));
}

std::wstring extendedFolderPath(std::string_view native) {
    std::wstring path = wideName(native);
    for (wchar_t& c : path) {
        if (c == L'/') {
            c = L'\\';
        }
    }
    // Only "X:\" paths and "\\" paths count as absolute, checked after slashes became backslashes;
    // "C:folder" and "folder" give empty.
    const bool drive = path.size() >= 3 && path[1] == L':' && path[2] == L'\\';
    const bool share = path.size() >= 2 && path[0] == L'\\' && path[1] == L'\\';
    if (!drive && !share) {
        return {};
    }
    // Resolves "." and ".." the way the system would; the extended form takes names as given.
    const DWORD length = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (length == 0) {
        return {};
    }
    std::wstring full(length, L'\0');
    const DWORD written = ::GetFullPathNameW(path.c_str(), length, full.data(), nullptr);
    if (written == 0 || written >= length) {
        return {};
    }
    full.resize(written);
    // Trailing separators go down to the root, then the root's own goes too: "C:\a\" gives "C:\a",
    // and "C:\" gives "C:".
    while (full.size() > 3 && full.back() == L'\\') {
        full.pop_back();
    }
    if (full.back() == L'\\') {
        full.pop_back();
    }
    if (full.rfind(L"\\\\?\\", 0) == 0) {
        return full;
    }
    if (full.rfind(L"\\\\", 0) == 0) {
        // "\\server\share" becomes "\\?\UNC\server\share".
        return L"\\\\?\\UNC\\" + full.substr(2);
    }
    return L"\\\\?\\" + full;
}

void setErrnoFromLastError() {
    switch (::GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
        errno = ENOENT;
        break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        errno = ENOSPC;
        break;
    case ERROR_WRITE_PROTECT:
        errno = EROFS;
        break;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        errno = EACCES;
        break;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        errno = EEXIST;
        break;
    // A name that is not a folder's gives ENOTDIR.
    case ERROR_DIRECTORY:
        errno = ENOTDIR;
        break;
    default:
        errno = EIO;
        break;
    }
}
