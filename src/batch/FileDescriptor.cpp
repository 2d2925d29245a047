/*
 * Gives the owning descriptor its move and close behaviour and adds two helpers for raw
 * descriptors. keepRegularFile wraps the descriptor first, so every early return closes it.
 * writeAll calls write again until the whole view is sent.
 */
#include "batch/FileDescriptor.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

FileDescriptor::~FileDescriptor() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

bool FileDescriptor::close() {
    // fd_ becomes -1 even when close fails, so the destructor never closes the same number a
    // second time.
    return ::close(std::exchange(fd_, -1)) == 0;
}

OpenFile keepRegularFile(int fd) {
    OpenFile file{FileDescriptor(fd), 0};
    struct stat status {};
    if (!file.isOpen() || ::fstat(fd, &status) != 0) {
        return {};
    }
    if (!S_ISREG(status.st_mode)) {
        // Closing here, before errno is set, means the close call cannot change the errno the
        // caller reads.
        file.descriptor = FileDescriptor();
        errno = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
        return {};
    }
    file.size = static_cast<std::uint64_t>(status.st_size);
    return file;
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}
