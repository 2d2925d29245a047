#include "core/batch/BatchFolder.h"

#include "core/batch/Win32Files.h"

#include <cerrno>
#include <windows.h>

// <windows.h> declares a function OpenFile, which hides the type of that name here: the type
// is named "struct OpenFile".

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

NativeHandle nativeOf(HANDLE handle) {
    return handle == INVALID_HANDLE_VALUE ? -1 : reinterpret_cast<NativeHandle>(handle);
}

} // namespace

void BatchFolder::open(const std::string& native) {
    const std::wstring path = extendedFolderPath(native);
    if (path.empty()) {
        return;
    }
    // Held without FILE_SHARE_DELETE: while the run holds it, the folder cannot be renamed,
    // moved or replaced, so every full path below names an entry of this very folder.
    const HANDLE folder =
        ::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    FileDescriptor held(nativeOf(folder));
    BY_HANDLE_FILE_INFORMATION information{};
    if (!held.isOpen() || !::GetFileInformationByHandle(folder, &information) ||
        !(information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        return;
    }
    folder_ = std::move(held);
    path_ = nativeFromWide(path);
}

bool BatchFolder::holdsSeparator(std::string_view native) {
    // A colon would name a stream of a file, or a drive.
    return native.find_first_of("/\\:") != std::string_view::npos;
}

namespace {

std::wstring entryPath(const std::string& folder, const std::string& name) {
    return wideName(folder) + L"\\" + wideName(name);
}

} // namespace

FileDescriptor BatchFolder::openForWriting(const std::string& name, WriteMode mode) const {
    if (!isOpen()) {
        errno = ENOENT;
        return {};
    }
    // A link is opened as itself (FILE_FLAG_OPEN_REPARSE_POINT), so a dangling one never
    // creates its target, and is then refused as no regular file. Emptying waits until the
    // file is known to be a regular one.
    const DWORD access =
        FILE_READ_ATTRIBUTES |
        (mode == WriteMode::Append ? FILE_APPEND_DATA | SYNCHRONIZE : GENERIC_WRITE);
    const HANDLE file =
        ::CreateFileW(entryPath(path_, name).c_str(), access, kShareAll, nullptr, OPEN_ALWAYS,
                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        setErrnoFromLastError();
        return {};
    }
    struct OpenFile kept = keepRegularFile(nativeOf(file));
    if (kept.isOpen() && mode == WriteMode::Replace && !::SetEndOfFile(file)) {
        setErrnoFromLastError();
        return {};
    }
    return std::move(kept.descriptor);
}

struct OpenFile BatchFolder::openForReading(const std::string& name) const {
    if (!isOpen()) {
        errno = ENOENT;
        return {};
    }
    const HANDLE file =
        ::CreateFileW(entryPath(path_, name).c_str(), GENERIC_READ, kShareAll, nullptr,
                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        setErrnoFromLastError();
        return {};
    }
    return keepRegularFile(nativeOf(file));
}

bool BatchFolder::renameWithoutReplacing(const std::string& from, const std::string& to) const {
    // A move onto its own name would succeed without a change: the name exists.
    if (from == to) {
        ::SetLastError(ERROR_ALREADY_EXISTS);
    } else if (isOpen() &&
               ::MoveFileExW(entryPath(path_, from).c_str(), entryPath(path_, to).c_str(), 0)) {
        return true;
    }
    setErrnoFromLastError();
    return false;
}

bool BatchFolder::remove(const std::string& name) const {
    return isOpen() && ::DeleteFileW(entryPath(path_, name).c_str());
}

bool BatchFolder::listFiles(const std::function<void(const std::string&)>& found) const {
    if (!isOpen()) {
        return false;
    }
    WIN32_FIND_DATAW entry{};
    const HANDLE search =
        ::FindFirstFileExW((wideName(path_) + L"\\*").c_str(), FindExInfoBasic, &entry,
                           FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE) {
        return ::GetLastError() == ERROR_FILE_NOT_FOUND;
    }
    do {
        const std::wstring_view name(entry.cFileName);
        // A link to a folder carries the folder attribute, a link to a file does not.
        if (name != L"." && name != L".." &&
            !(entry.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE))) {
            found(nativeFromWide(name));
        }
    } while (::FindNextFileW(search, &entry));
    ::FindClose(search);
    return true;
}

BatchFolder::EntryKind BatchFolder::entryKind(const std::string& name) const {
    if (!isOpen()) {
        return EntryKind::Other;
    }
    const DWORD attributes = ::GetFileAttributesW(entryPath(path_, name).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = ::GetLastError();
        return error == ERROR_FILE_NOT_FOUND ? EntryKind::Missing : EntryKind::Other;
    }
    return attributes &
                   (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE)
               ? EntryKind::Other
               : EntryKind::RegularFile;
}

FileDescriptor BatchFolder::createNew(const std::string& name) const {
    if (!isOpen()) {
        errno = ENOENT;
        return {};
    }
    // Shared for reading and writing only: while this program holds the new file, nobody can
    // delete it, so a file of this kind that can be deleted is one whose writer is gone.
    const HANDLE file = ::CreateFileW(
        entryPath(path_, name).c_str(), GENERIC_WRITE | FILE_READ_ATTRIBUTES,
        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        setErrnoFromLastError();
    }
    return FileDescriptor(nativeOf(file));
}

bool BatchFolder::replace(const std::string& from, const std::string& to) const {
    if (!isOpen()) {
        return false;
    }
    const std::wstring replacement = entryPath(path_, from);
    const std::wstring replaced = entryPath(path_, to);
    // ReplaceFileW gives the new file the old one's attributes and access rights; without an
    // old file (or with a link under its name) the move alone replaces in one step.
    if (entryKind(to) == EntryKind::RegularFile &&
        ::ReplaceFileW(replaced.c_str(), replacement.c_str(), nullptr,
                       REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) {
        return true;
    }
    if (::MoveFileExW(replacement.c_str(), replaced.c_str(),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return true;
    }
    setErrnoFromLastError();
    return false;
}
