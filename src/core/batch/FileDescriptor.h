#pragma once
// Open files, closed when their owner goes, and the plain reads and writes on them. The
// platform's own handle is held: a file descriptor here, a HANDLE on Windows (one
// implementation file per platform).

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

// A file descriptor or a HANDLE, in an integer wide enough for either; negative is none.
using NativeHandle = std::intptr_t;

class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(NativeHandle fd) : fd_(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor();

    bool isOpen() const { return fd_ >= 0; }
    NativeHandle get() const { return fd_; }

    // Closes now; false when closing reported an error of a write that was still pending.
    bool close();

private:
    NativeHandle fd_ = -1;
};

// An open regular file and its size at the moment it was opened.
struct OpenFile {
    FileDescriptor descriptor;
    std::uint64_t size = 0;
    bool isOpen() const { return descriptor.isOpen(); }
};

// Keeps `fd` when it is an open regular file; anything else (a pipe, a device, a folder) is
// closed again, with errno EISDIR or EINVAL, so nothing ever waits on it or goes into it.
OpenFile keepRegularFile(NativeHandle fd);

// Writes every byte, going on after interrupted and partial writes; false on the first
// failure (a full disk, the file-size limit), with errno telling why.
bool writeAll(NativeHandle fd, std::string_view bytes);

// Reads at most `most` bytes from byte `offset` of the file, leaving its position alone, going
// on after an interrupted read: the count read, 0 at the end, -1 when the read failed.
std::ptrdiff_t readAt(NativeHandle fd, char* out, std::size_t most, std::uint64_t offset);

// Cuts the file at `size` bytes and puts its position there, so the next write goes on from
// that byte; false when the file cannot be cut.
bool cutFileAt(NativeHandle fd, std::uint64_t size);

// True when the errno `error` says the disk (or the user's share of it) is full.
bool meansNoSpaceLeft(int error);
