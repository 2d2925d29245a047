#include "core/batch/FileDescriptor.h"
#include "core/batch/FileText.h"
#include "core/batch/NativeName.h"
#include "core/batch/Win32Files.h"

#include <cerrno>
#include <windows.h>

// <windows.h> declares a function OpenFile, which hides the type of that name here: the type
// is named "struct OpenFile".

namespace {

HANDLE handleOf(NativeHandle handle) {
    return reinterpret_cast<HANDLE>(handle);
}

NativeHandle nativeOf(HANDLE handle) {
    return handle == INVALID_HANDLE_VALUE ? -1 : reinterpret_cast<NativeHandle>(handle);
}

} // namespace

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) {
            ::CloseHandle(handleOf(fd_));
        }
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

FileDescriptor::~FileDescriptor() {
    if (fd_ >= 0) {
        ::CloseHandle(handleOf(fd_));
    }
}

bool FileDescriptor::close() {
    const NativeHandle fd = std::exchange(fd_, -1);
    return fd >= 0 && ::CloseHandle(handleOf(fd)) != 0;
}

struct OpenFile keepRegularFile(NativeHandle fd) {
    struct OpenFile file = {FileDescriptor(fd), 0};
    if (!file.isOpen()) {
        return {};
    }
    BY_HANDLE_FILE_INFORMATION information{};
    if (::GetFileType(handleOf(fd)) != FILE_TYPE_DISK ||
        !::GetFileInformationByHandle(handleOf(fd), &information)) {
        errno = EINVAL;
        return {};
    }
    // A link opened as itself is never read or written through.
    if (information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        errno = ELOOP;
        return {};
    }
    if (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        errno = EISDIR;
        return {};
    }
    file.size =
        static_cast<std::uint64_t>(information.nFileSizeHigh) << 32 | information.nFileSizeLow;
    return file;
}

bool writeAll(NativeHandle fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // A single write takes at most a few MiB at a time, as the pipe and network file
        // systems want.
        const DWORD chunk = static_cast<DWORD>(bytes.size() < (1u << 22) ? bytes.size() : 1u << 22);
        DWORD written = 0;
        if (!::WriteFile(handleOf(fd), bytes.data(), chunk, &written, nullptr)) {
            setErrnoFromLastError();
            return false;
        }
        bytes.remove_prefix(written);
    }
    return true;
}

std::ptrdiff_t readAt(NativeHandle fd, char* out, std::size_t most, std::uint64_t offset) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    const DWORD wanted = static_cast<DWORD>(most < (1u << 30) ? most : 1u << 30);
    DWORD got = 0;
    if (!::ReadFile(handleOf(fd), out, wanted, &got, &at)) {
        if (::GetLastError() == ERROR_HANDLE_EOF) {
            return 0;
        }
        setErrnoFromLastError();
        return -1;
    }
    return static_cast<std::ptrdiff_t>(got);
}

bool cutFileAt(NativeHandle fd, std::uint64_t size) {
    LARGE_INTEGER at{};
    at.QuadPart = static_cast<LONGLONG>(size);
    if (!::SetFilePointerEx(handleOf(fd), at, nullptr, FILE_BEGIN) ||
        !::SetEndOfFile(handleOf(fd))) {
        setErrnoFromLastError();
        return false;
    }
    return true;
}

bool meansNoSpaceLeft(int error) {
    // setErrnoFromLastError gives ENOSPC for a full disk and for a full quota alike.
    return error == ENOSPC;
}

struct OpenFile openRegularFile(const Text& path) {
    const auto native = nativeName(path);
    if (!native) {
        return {};
    }
    // The source is the file the user chose: a link is followed to it.
    const HANDLE file = ::CreateFileW(wideName(*native).c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        setErrnoFromLastError();
    }
    return keepRegularFile(nativeOf(file));
}
