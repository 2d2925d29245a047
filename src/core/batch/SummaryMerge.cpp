#include "core/batch/SummaryMerge.h"

#include "core/batch/FileText.h"
#include "core/batch/ReplacementFile.h"

#include <cstdint>
#include <cstring>
#include <memory>

namespace {

// Large enough that merging many small files takes few writes, small beside any file.
constexpr std::size_t kBufferBytes = 1024 * 1024;

// The summary's bytes on their way out: gathered in the buffer, written when it is full.
class SummaryOutput {
public:
    explicit SummaryOutput(NativeHandle fd)
        : fd_(fd), buffer_(std::make_unique<char[]>(kBufferBytes)) {}

    // Bytes of the summary so far, written or waiting.
    std::uint64_t size() const { return written_ + used_; }

    bool append(std::string_view bytes) {
        if (used_ + bytes.size() > kBufferBytes) {
            if (!flush()) {
                return false;
            }
            if (bytes.size() > kBufferBytes) {
                written_ += bytes.size();
                return writeAll(fd_, bytes);
            }
        }
        std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
        used_ += bytes.size();
        return true;
    }

    // Reads the text into the buffer, writing it out whenever the buffer fills. False when
    // a write fails; a file that fails to be read is taken back out.
    bool appendText(FileText& text) {
        const std::uint64_t start = size();
        for (;;) {
            if (used_ == kBufferBytes && !flush()) {
                return false;
            }
            const std::size_t got = text.readInto(buffer_.get() + used_, kBufferBytes - used_);
            if (got == 0) {
                break;
            }
            used_ += got;
        }
        return !text.failed() || cutBackTo(start);
    }

    bool flush() {
        const bool done = writeAll(fd_, {buffer_.get(), used_});
        written_ += used_;
        used_ = 0;
        return done;
    }

private:
    bool cutBackTo(std::uint64_t size) {
        if (size >= written_) {
            used_ = static_cast<std::size_t>(size - written_);
            return true;
        }
        used_ = 0;
        written_ = size;
        return cutFileAt(fd_, size);
    }

    NativeHandle fd_;
    std::unique_ptr<char[]> buffer_;
    std::size_t used_ = 0;
    std::uint64_t written_ = 0;
};

} // namespace

bool mergeIntoSummaryFile(const BatchFolder& folder, const std::string& summaryName,
                          std::string_view leadingText, const std::vector<MatchingEntry>& sources,
                          const std::function<void(long long)>& afterFile) {
    ReplacementFile summary(folder, summaryName);
    if (!summary.isOpen()) {
        return false;
    }
    SummaryOutput output(summary.descriptor());
    if (!output.append(leadingText)) {
        return false;
    }
    long long done = 0;
    for (const MatchingEntry& source : sources) {
        FileText text(folder.openForReading(source.native));
        if (!output.appendText(text)) {
            return false;
        }
        if (afterFile) {
            afterFile(++done);
        }
    }
    return output.flush() && summary.commit();
}
