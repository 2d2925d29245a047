#pragma once
// The text of a file, its bytes up to the first NUL byte, read piece by piece into a buffer
// of the caller's, so a file of any size costs the same memory. The text is the file as it
// was when opened: bytes it gains meanwhile (a run that appends to its own source) are not
// read, and reading stops at the first NUL byte instead of going through the rest.

#include "core/batch/FileDescriptor.h"
#include "core/common/Text.h"

#include <cstddef>
#include <cstdint>
#include <utility>

class FileText {
public:
    explicit FileText(OpenFile file) : file_(std::move(file)) {}

    // Reads the next bytes of the text into `out`, at most `most` (not 0) of them. 0 at the
    // end of the text, and from a read that failed (failed() then tells).
    std::size_t readInto(char* out, std::size_t most);

    bool failed() const { return failed_; }

    // Reads from the first byte again.
    void rewind();

private:
    OpenFile file_;
    std::uint64_t offset_ = 0;
    bool ended_ = false;
    bool failed_ = false;
};

// The regular file at the GBK path `path`, opened for reading only; closed when there is no
// such regular file.
OpenFile openRegularFile(const Text& path);
