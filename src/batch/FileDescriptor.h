#pragma once
// Open file descriptors, closed when their owner goes, and the plain reads and writes on them.

#include <cstdint>
#include <string_view>
#include <utility>

class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor();

    bool isOpen() const { return fd_ >= 0; }
    int get() const { return fd_; }

    // Closes now; false when closing reported an error of a write that was still pending.
    bool close();

private:
    int fd_ = -1;
};

// An open regular file and its size at the moment it was opened.
struct OpenFile {
    FileDescriptor descriptor;
    std::uint64_t size = 0;
    bool isOpen() const { return descriptor.isOpen(); }
};

// Keeps `fd` when it is an open regular file; anything else (a pipe, a device, a folder) is
// closed again, with errno EISDIR or EINVAL, so nothing ever waits on it or goes into it.
OpenFile keepRegularFile(int fd);

// Writes every byte, going on after interrupted and partial writes; false on the first
// failure (a full disk, the file-size limit), with errno telling why.
bool writeAll(int fd, std::string_view bytes);
