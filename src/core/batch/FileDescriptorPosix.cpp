/*
 * POSIX side of owned descriptors and their file operations: a descriptor closes when destroyed or
 * replaced, an opened file is kept only when fstat reports a regular file, and writes and
 * positioned reads go on after EINTR.
 */
#include "core/batch/FileDescriptor.h"
#include "core/batch/FileText.h"
#include "core/batch/NativeName.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int fdOf(NativeHandle handle) {
    return static_cast<int>(handle);
}

} // namespace

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) {
            ::close(fdOf(fd_));
        }
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

FileDescriptor::~FileDescriptor() {
    if (fd_ >= 0) {
        ::close(fdOf(fd_));
    }
}

bool FileDescriptor::close() {
    // The member is set to -1 before closing, so the destructor never closes the descriptor a
    // second time, even when this close fails.
    return ::close(fdOf(std::exchange(fd_, -1))) == 0;
}

OpenFile keepRegularFile(NativeHandle fd) {
    OpenFile file{FileDescriptor(fd), 0};
    struct stat status {};
    if (!file.isOpen() || ::fstat(fdOf(fd), &status) != 0) {
        return {};
    }
    if (!S_ISREG(status.st_mode)) {
        // Closed before errno is set, so the close cannot overwrite the reason given.
        file.descriptor = FileDescriptor();
        errno = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
        return {};
    }
    file.size = static_cast<std::uint64_t>(status.st_size);
    return file;
}

bool writeAll(NativeHandle fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fdOf(fd), bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        // A partial write drops only the bytes written; the loop writes the rest.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

std::ptrdiff_t readAt(NativeHandle fd, char* out, std::size_t most, std::uint64_t offset) {
    ssize_t got = 0;
    do {
        got = ::pread(fdOf(fd), out, most, static_cast<off_t>(offset));
    } while (got < 0 && errno == EINTR);
    return got;
}

bool cutFileAt(NativeHandle fd, std::uint64_t size) {
    const auto at = static_cast<off_t>(size);
    return ::ftruncate(fdOf(fd), at) == 0 && ::lseek(fdOf(fd), at, SEEK_SET) == at;
}

bool meansNoSpaceLeft(int error) {
    return error == ENOSPC || error == EDQUOT;
}

OpenFile openRegularFile(const Text& path) {
    const auto native = nativeName(path);
    if (!native) {
        return {};
    }
    // O_NONBLOCK keeps open from waiting on a FIFO with no writer; keepRegularFile then closes
    // whatever is not a regular file.
    return keepRegularFile(::open(native->c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
}
