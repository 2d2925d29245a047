/*
 * Replaces a file on Windows in one step. The bytes are first written to a new sibling file with a
 * random suffix, created with CREATE_NEW, and flushed. That file then takes the name, through
 * ReplaceFileW when an old file exists or MoveFileExW otherwise. A target that is a folder or
 * read-only is refused before anything is created, and any failure after creation deletes the new
 * file.
 */
#include "core/notes/ReplaceFile.h"

#include "core/common/GbkCodec.h"

#include <windows.h>

#include <algorithm>
#include <random>

namespace {

// Each UTF-16 unit becomes one wchar_t, which holds 16 bits on Windows, so the text passes through
// unchanged.
std::wstring wideOf(const std::string& utf8) {
    const std::u16string text = utf16FromUtf8(utf8);
    return std::wstring(text.begin(), text.end());
}

bool writeAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        // Writes go in slices of at most 1 MiB (1,048,576 bytes) so each count fits a DWORD; 3.5
        // MiB takes four calls. A write of 0 bytes counts as failure, so the loop cannot spin.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 20));
        DWORD written = 0;
        if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) {
            return false;
        }
        bytes.remove_prefix(written);
    }
    return true;
}

} // namespace

bool replaceFileAtomically(const std::string& nativePath, std::string_view bytes) {
    const std::wstring target = wideOf(nativePath);
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists && (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0) {
        return false;
    }
    // A new name beside the file; created exclusively, so nothing there is ever overwritten.
    std::random_device seed;
    std::mt19937 random(seed());
    std::wstring temporary;
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; ++attempt) {
        wchar_t suffix[16];
        ::wsprintfW(suffix, L".%08x", static_cast<unsigned>(random()));
        temporary = target + suffix;
        file = ::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
        // Only a name already taken tries another suffix, up to 100 times; any other error ends at
        // once.
        if (file == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS) {
            return false;
        }
    }
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    bool written = writeAll(file, bytes) && ::FlushFileBuffers(file);
    // The handle is closed even after a failed write, so the new file can be deleted below.
    written = ::CloseHandle(file) && written;
    // ReplaceFileW gives the new file the old one's attributes and access rights; without an
    // old file the move alone replaces in one step.
    if (written && exists &&
        ::ReplaceFileW(target.c_str(), temporary.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                       nullptr, nullptr)) {
        return true;
    }
    // This runs when there was no old file or ReplaceFileW failed; WRITE_THROUGH returns only once
    // the move is on the disk.
    if (written && ::MoveFileExW(temporary.c_str(), target.c_str(),
                                 MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return true;
    }
    ::DeleteFileW(temporary.c_str());
    return false;
}
