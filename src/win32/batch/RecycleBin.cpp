/*
 * Sends one entry of an open batch folder to the Recycle Bin through the shell's ANSI delete.
 * shellPathOf turns the folder's extended path and the name into the plain form in code page 936
 * and refuses any lossy conversion. moveToTrash then runs a silent, undoable delete and counts it
 * only when the entry is gone.
 */
#include "win32/batch/RecycleBin.h"

#include "core/batch/BatchFolder.h"
#include "core/common/GbkCodec.h"

// <windows.h> first: <shellapi.h> builds on it.
#include <windows.h>

#include <shellapi.h>

namespace {

constexpr UINT kCodePage = 936;

// The plain form of an extended path.
std::string plainPath(const std::string& extended) {
    // Tested before the shorter prefix, which this one also starts with: "\\?\UNC\srv\s" keeps
    // what follows its 8 characters and becomes "\\srv\s".
    if (extended.rfind("\\\\?\\UNC\\", 0) == 0) {
        return "\\\\" + extended.substr(8);
    }
    if (extended.rfind("\\\\?\\", 0) == 0) {
        return extended.substr(4);
    }
    return extended;
}

} // namespace

std::optional<std::string> shellPathOf(const std::string& folderPath, const std::string& name) {
    const std::u16string wide = utf16FromUtf8(plainPath(folderPath) + "\\" + name);
    if (wide.empty()) {
        return std::nullopt;
    }
    const auto* units = reinterpret_cast<const wchar_t*>(wide.data());
    const int length = static_cast<int>(wide.size());
    BOOL lossy = FALSE;
    // A sizing call with no buffer. With WC_NO_BEST_FIT_CHARS, a character that has no exact form
    // sets lossy instead of turning into a look-alike.
    const int size = ::WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, units, length, nullptr,
                                           0, nullptr, &lossy);
    if (size <= 0 || lossy) {
        return std::nullopt;
    }
    std::string path(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, units, length, path.data(), size,
                          nullptr, nullptr);
    // pFrom is a list ended by an empty entry: one NUL ends the path and the next ends the list.
    path.push_back('\0');
    path.push_back('\0');
    return path;
}

bool RecycleBin::moveToTrash(const BatchFolder& folder, const std::string& name) {
    if (!folder.isOpen()) {
        return false;
    }
    const auto path = shellPathOf(folder.nativePath(), name);
    if (!path) {
        return false;
    }
    SHFILEOPSTRUCTA operation{};
    operation.wFunc = FO_DELETE;
    operation.pFrom = path->c_str();
    operation.fFlags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI;
    // The shell may report success for a file it left (an aborted operation): only a file
    // that is gone counts.
    return ::SHFileOperationA(&operation) == 0 && !operation.fAnyOperationsAborted &&
           folder.entryKind(name) == BatchFolder::EntryKind::Missing;
}
