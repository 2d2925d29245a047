#include "core/batch/FileText.h"

#include <algorithm>
#include <cstring>

std::size_t FileText::readInto(char* out, std::size_t most) {
    if (ended_ || !file_.isOpen() || most == 0) {
        return 0;
    }
    // A file that tells no size (the system's own files) is read to its end.
    if (file_.size > 0) {
        most = static_cast<std::size_t>(std::min<std::uint64_t>(most, file_.size - offset_));
    }
    const std::ptrdiff_t got = readAt(file_.descriptor.get(), out, most, offset_);
    if (got <= 0) {
        failed_ = got < 0;
        ended_ = true;
        return 0;
    }
    offset_ += static_cast<std::uint64_t>(got);
    ended_ = file_.size > 0 && offset_ >= file_.size;
    if (const void* nul = std::memchr(out, '\0', static_cast<std::size_t>(got))) {
        ended_ = true;
        return static_cast<std::size_t>(static_cast<const char*>(nul) - out);
    }
    return static_cast<std::size_t>(got);
}

void FileText::rewind() {
    offset_ = 0;
    ended_ = false;
    failed_ = false;
}

// openRegularFile is in FileDescriptorPosix.cpp or FileDescriptorWin32.cpp.
