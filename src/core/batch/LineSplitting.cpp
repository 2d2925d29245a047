#include "core/batch/LineSplitting.h"

#include "core/batch/BatchFolder.h"
#include "core/batch/BatchOperations.h"
#include "core/batch/BatchPaths.h"
#include "core/batch/FileText.h"
#include "core/batch/NativeName.h"
#include "core/batch/TextMarkers.h"

#include <array>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// The appends waiting in memory are written out when they pass this many bytes, and the
// names known so far are forgotten when they pass their own amount, so memory stays bounded
// whatever the source's size. Each file still gets its bytes in line order.
constexpr std::size_t kMostBytesHeld = 32 * 1024 * 1024;
constexpr std::size_t kMostNameBytesHeld = 8 * 1024 * 1024;
// No file system takes a longer name: a longer first word names no file.
constexpr std::size_t kLongestFirstWord = 4096;
// The source is read in pieces of this size.
constexpr std::size_t kReadBytes = 1024 * 1024;

// What a byte is to the splitting.
enum ByteKind : unsigned char { Plain, Lead, Space, CarriageReturn };

constexpr std::array<ByteKind, 256> kByteKinds = [] {
    std::array<ByteKind, 256> kinds{};
    // As isGbkLeadByte: 0x80 (the euro sign) and 0xFF stand alone.
    for (std::size_t byte = 0x81; byte <= 0xFE; ++byte) {
        kinds[byte] = Lead;
    }
    kinds[' '] = Space;
    kinds['\r'] = CarriageReturn;
    return kinds;
}();

// Walks a text that comes in pieces and tells `Handler` what it holds: runs of a line's bytes
// (onText), each space between two words (onSpace, when the handler sees spaces) and each
// line end (onLineEnd). A double-byte character is stepped over whole, so its second byte
// never ends a line or a word.
template <class Handler> class LineScanner {
public:
    explicit LineScanner(Handler& handler) : handler_(handler) {}

    void feed(std::string_view piece) {
        const char* const bytes = piece.data();
        const std::size_t size = piece.size();
        std::size_t pos = 0;
        if (carriageReturnWaits_ && size > 0) {
            carriageReturnWaits_ = false;
            if (bytes[0] == '\n') {
                endLine();
                pos = 1;
            } else {
                text("\r");
            }
        }
        std::size_t runStart = pos;
        if (secondByteDue_ && pos < size) {
            secondByteDue_ = false;
            ++pos;
        }
        while (pos < size) {
            ByteKind kind = kByteKinds[static_cast<unsigned char>(bytes[pos])];
            // The bytes that end nothing, in one tight loop.
            while (kind == Plain || (kind == Space && !Handler::kSeesSpaces)) {
                if (++pos == size) {
                    break;
                }
                kind = kByteKinds[static_cast<unsigned char>(bytes[pos])];
            }
            if (pos == size) {
                break;
            }
            if (kind == Lead) {
                if (pos + 1 == size) {
                    secondByteDue_ = true;
                    ++pos;
                } else {
                    pos += 2;
                }
            } else if (kind == Space) {
                text(piece.substr(runStart, pos - runStart));
                lineHasContent_ = true;
                handler_.onSpace();
                runStart = ++pos;
            } else if (pos + 1 == size || bytes[pos + 1] == '\n') {
                text(piece.substr(runStart, pos - runStart));
                if (pos + 1 == size) {
                    carriageReturnWaits_ = true;
                    ++pos;
                } else {
                    endLine();
                    pos += 2;
                }
                runStart = pos;
            } else {
                ++pos;
            }
        }
        text(piece.substr(runStart, size - runStart));
    }

    void finish() {
        if (carriageReturnWaits_) {
            carriageReturnWaits_ = false;
            text("\r");
        }
        secondByteDue_ = false;
        if (lineHasContent_) {
            endLine();
        }
    }

private:
    void text(std::string_view run) {
        if (!run.empty()) {
            lineHasContent_ = true;
            handler_.onText(run);
        }
    }

    void endLine() {
        lineHasContent_ = false;
        handler_.onLineEnd();
    }

    Handler& handler_;
    bool secondByteDue_ = false;
    bool carriageReturnWaits_ = false;
    bool lineHasContent_ = false;
};

bool holdsControlCharacter(std::string_view word) {
    for (const char c : word) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            return true;
        }
    }
    return false;
}

class TargetFiles {
public:
    explicit TargetFiles(const BatchFolder& folder) : folder_(folder) {}

    // The buffer of the file for a first word, or null when the word names no safe file.
    std::string* bufferFor(const Text& firstWord) {
        auto known = byWord_.find(firstWord);
        if (known == byWord_.end()) {
            known = byWord_.emplace(firstWord, targetIndexFor(firstWord)).first;
            nameBytes_ += 2 * firstWord.size() + 64;
        }
        return known->second == kNoTarget ? nullptr : &targets_[known->second].pending;
    }

    void noteAppended(std::size_t bytes) {
        held_ += bytes;
        if (held_ > kMostBytesHeld) {
            writeAll();
        }
    }

    // Between two lines: when the names known take too much memory, they are forgotten
    // (a name met again is simply checked again).
    void tidy() {
        if (nameBytes_ > kMostNameBytesHeld) {
            writeAll();
            byWord_.clear();
            byNativeName_.clear();
            targets_.clear();
            nameBytes_ = 0;
        }
    }

    void writeAll() {
        for (Target& target : targets_) {
            if (!target.pending.empty()) {
                folder_.writeFile(target.name, BatchFolder::WriteMode::Append, target.pending);
                std::string().swap(target.pending);
            }
        }
        held_ = 0;
    }

private:
    static constexpr std::size_t kNoTarget = static_cast<std::size_t>(-1);

    struct Target {
        std::string name; // native
        std::string pending;
    };

    std::size_t targetIndexFor(const Text& word) {
        if (word.empty() || word == "." || word == ".." || holdsControlCharacter(word)) {
            return kNoTarget;
        }
        // Checked on the name the file system gets (UTF-8, where an ASCII byte is always a
        // character of its own): bytes that are no GBK may turn into a separator or another
        // forbidden character on the way.
        const auto nativeWord = nativeName(word);
        if (!nativeWord ||
            nativeWord->find_first_of(kForbiddenNameCharacters) != std::string::npos) {
            return kNoTarget;
        }
        auto name = BatchFolder::entryName(word + ".TXT");
        if (!name) {
            return kNoTarget;
        }
        // Two words whose bytes are no valid GBK may name the same file.
        const auto [entry, added] = byNativeName_.emplace(*name, targets_.size());
        if (added) {
            nameBytes_ += 2 * name->size() + 64;
            targets_.push_back({std::move(*name), {}});
        }
        return entry->second;
    }

    const BatchFolder& folder_;
    std::unordered_map<Text, std::size_t> byWord_;
    std::unordered_map<std::string, std::size_t> byNativeName_;
    std::vector<Target> targets_;
    std::size_t held_ = 0;
    std::size_t nameBytes_ = 0;
};

} // namespace

struct LineCounter::Scan {
    static constexpr bool kSeesSpaces = false;
    void onText(std::string_view) {}
    void onSpace() {}
    void onLineEnd() { ++lines; }

    long long lines = 0;
    LineScanner<Scan> scanner{*this};
};

LineCounter::LineCounter() : scan_(std::make_unique<Scan>()) {}
LineCounter::~LineCounter() = default;

void LineCounter::feed(std::string_view piece) {
    scan_->scanner.feed(piece);
}

long long LineCounter::finish() {
    scan_->scanner.finish();
    return scan_->lines;
}

// One line at a time: its first word is gathered until the first space or the line's end
// names the file; from then on the line's bytes go straight to that file's buffer.
struct LineSplitter::Split {
    static constexpr bool kSeesSpaces = true;

    Split(const BatchFolder& folder, long long lineCount, std::function<void(int)> setProgress)
        : targets(folder), lineCount(lineCount), setProgress(std::move(setProgress)) {}

    void onText(std::string_view run) {
        switch (part) {
        case Part::FirstWord:
            if (firstWord.size() + run.size() > kLongestFirstWord) {
                part = Part::Skipped;
                Text().swap(firstWord);
            } else {
                firstWord.append(run);
            }
            break;
        case Part::Words:
            append(run);
            endsWithSpace = false;
            break;
        case Part::Skipped:
            break;
        }
    }

    void onSpace() {
        if (part == Part::FirstWord) {
            startWords();
        }
        if (part == Part::Words) {
            append("\r\n");
            endsWithSpace = true;
        }
    }

    void onLineEnd() {
        if (part == Part::FirstWord) {
            startWords();
        }
        if (part == Part::Words && !endsWithSpace) {
            append("\r\n");
        }
        part = Part::FirstWord;
        firstWord.clear();
        target = nullptr;
        endsWithSpace = false;
        targets.tidy();
        ++linesDone;
        if (setProgress) {
            setProgress(progressPosition(linesDone + 1, lineCount));
        }
    }

    void startWords() {
        target = targets.bufferFor(firstWord);
        part = target ? Part::Words : Part::Skipped;
        if (target) {
            append(firstWord);
        }
    }

    void append(std::string_view bytes) {
        target->append(bytes);
        targets.noteAppended(bytes.size());
    }

    enum class Part { FirstWord, Words, Skipped };

    TargetFiles targets;
    long long lineCount;
    std::function<void(int)> setProgress;
    long long linesDone = 0;
    Part part = Part::FirstWord;
    Text firstWord;
    std::string* target = nullptr;
    bool endsWithSpace = false;
    LineScanner<Split> scanner{*this};
};

LineSplitter::LineSplitter(const BatchFolder& folder, long long lineCount,
                           std::function<void(int)> setProgress)
    : split_(std::make_unique<Split>(folder, lineCount, std::move(setProgress))) {}

LineSplitter::~LineSplitter() = default;

void LineSplitter::feed(std::string_view piece) {
    split_->scanner.feed(piece);
}

void LineSplitter::finish() {
    split_->scanner.finish();
    split_->targets.writeAll();
}

void splitLinesIntoFiles(std::string_view text, const Text& folder,
                         const std::function<void(int)>& setProgress) {
    LineCounter counter;
    counter.feed(text);
    const BatchFolder target(folder);
    LineSplitter splitter(target, counter.finish(), setProgress);
    splitter.feed(text);
    splitter.finish();
}

void splitFileIntoFiles(OpenFile source, const BatchFolder& folder,
                        const std::function<void(int)>& setProgress) {
    FileText text(std::move(source));
    const auto piece = std::make_unique<char[]>(kReadBytes);
    std::string expanded;
    // Runs the expanded text through `feed`, one piece at a time.
    const auto expandEach = [&](const std::function<void(std::string_view)>& feed) {
        TextMarkerExpander expander;
        while (const std::size_t got = text.readInto(piece.get(), kReadBytes)) {
            expanded.clear();
            expander.feed(std::string_view(piece.get(), got), expanded);
            feed(expanded);
        }
        expanded.clear();
        expander.finish(expanded);
        feed(expanded);
        return !text.failed();
    };
    LineCounter counter;
    if (!expandEach([&counter](std::string_view part) { counter.feed(part); })) {
        return;
    }
    const long long lineCount = counter.finish();
    if (lineCount == 0) {
        return;
    }
    text.rewind();
    LineSplitter splitter(folder, lineCount, setProgress);
    expandEach([&splitter](std::string_view part) { splitter.feed(part); });
    splitter.finish();
}
