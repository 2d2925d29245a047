// Operation 5 on a real folder, from a source file of fuzzed bytes: every file it makes lies
// directly in the source's folder, under a name of one part that holds no separator, none of the
// nine forbidden characters and no control character, and holds exactly the words of the lines
// that start with its name; nothing appears anywhere else. The same holds when the splitting is
// fed the text in pieces that end anywhere, and the lines counted in pieces are the lines.

#include "Property.h"
#include "core/batch/BatchFolder.h"
#include "core/batch/BatchOperations.h"
#include "core/batch/BatchPaths.h"
#include "core/batch/LineSplitting.h"
#include "core/batch/NativeName.h"
#include "core/batch/TextMarkers.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A source longer than this adds lines, not new kinds of names, and costs a file per line.
constexpr std::size_t kLongestSource = 1024;
constexpr std::string_view kSourceName = "source";

class Fields final : public BatchFields {
public:
    explicit Fields(Text source) : source_(std::move(source)) {}
    Text read(BatchField field) override { return field == BatchField::Folder ? source_ : Text(); }
    void write(BatchField, const Text&) override {}

private:
    Text source_;
};

// The folder above the source's folder, made once per process in the temporary folder and
// removed when the process ends.
class Sandbox {
public:
    Sandbox() {
        std::string pattern = (fs::temp_directory_path() / "quorvell-fuzz-XXXXXX").string();
        FUZZ_CHECK(mkdtemp(pattern.data()) != nullptr);
        top_ = pattern;
        fs::create_directory(inner());
    }
    ~Sandbox() {
        std::error_code ignored;
        fs::remove_all(top_, ignored);
    }
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    const fs::path& top() const { return top_; }
    fs::path inner() const { return top_ / "inner"; }

private:
    fs::path top_;
};

const Sandbox& sandbox() {
    static const Sandbox made;
    return made;
}

std::string contentOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool holdsControlCharacter(std::string_view text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            return true;
        }
    }
    return false;
}

// The files the rule promises for an expanded text: for each line whose first word may name a
// file, every word of the line with a line break, in the file of that word. A first word may
// name a file when it is not empty, ".", "..", longer than any file name, or holding a control
// character, a separator or another forbidden character, also in its native form.
std::map<std::string, std::string> expectedFiles(std::string_view text) {
    std::map<std::string, std::string> files;
    for (const Text& line : splitText(text, "\r\n")) {
        const std::vector<Text> words = splitText(line, " ");
        if (words.empty()) {
            continue;
        }
        const Text& first = words.front();
        // Whatever the word, the name the folder is asked for is one entry directly inside it.
        if (const auto entry = BatchFolder::entryName(first + ".TXT")) {
            FUZZ_CHECK(!entry->empty() && *entry != "." && *entry != "..");
            FUZZ_CHECK(entry->find_first_of(std::string_view("/\0", 2)) == std::string::npos);
        }
        const auto nativeWord = nativeName(first);
        const auto nativeFile = nativeName(first + ".TXT");
        if (first.empty() || first == "." || first == ".." || holdsControlCharacter(first) ||
            !nativeWord ||
            nativeWord->find_first_of(kForbiddenNameCharacters) != std::string::npos ||
            !nativeFile || nativeFile->size() > NAME_MAX) {
            continue;
        }
        std::string& content = files[*nativeFile];
        for (const Text& word : words) {
            content += word + "\r\n";
        }
    }
    return files;
}

// Feeds `text` to `feed` in pieces of `size` bytes, the last one shorter.
template <class Feed> void inPieces(std::string_view text, std::size_t size, Feed&& feed) {
    for (std::size_t at = 0; at < text.size(); at += size) {
        feed(text.substr(at, size));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || size > kLongestSource) {
        return -1;
    }
    // The first byte chooses how the text is split: through operation 5 on a source file, or
    // by the splitter fed in pieces of 1 to 8 bytes.
    const bool wholeOperation = (data[0] & 1) == 0;
    const std::size_t pieceSize = 1 + (data[0] >> 1) % 8;
    const std::string_view source(reinterpret_cast<const char*>(data + 1), size - 1);
    const Text expanded = expandTextMarkers(source.substr(0, source.find('\0')));

    LineCounter counter;
    inPieces(expanded, pieceSize, [&counter](std::string_view piece) { counter.feed(piece); });
    const long long lines = counter.finish();
    FUZZ_CHECK(lines == static_cast<long long>(splitText(expanded, "\r\n").size()));

    const fs::path inner = sandbox().inner();
    std::vector<int> progress;
    const auto setProgress = [&progress](int position) {
        if (progress.empty() || progress.back() != position) {
            progress.push_back(position);
        }
    };
    if (wholeOperation) {
        {
            std::ofstream out(inner / kSourceName, std::ios::binary | std::ios::trunc);
            out.write(source.data(), static_cast<std::streamsize>(source.size()));
        }
        Fields fields((inner / kSourceName).string());
        runBatchOperation(BatchOperation::SplitLinesIntoFiles, {fields, setProgress, {}});
    } else {
        const BatchFolder folder(inner.string());
        LineSplitter splitter(folder, lines, setProgress);
        inPieces(expanded, pieceSize,
                 [&splitter](std::string_view piece) { splitter.feed(piece); });
        splitter.finish();
    }

    for (std::size_t i = 0; i < progress.size(); ++i) {
        FUZZ_CHECK(progress[i] >= 0 && progress[i] <= 1000);
        FUZZ_CHECK(i == 0 || progress[i] > progress[i - 1]);
    }
    FUZZ_CHECK(lines == 0 || (!progress.empty() && progress.back() == 1000));

    // Nothing but the folder itself beside it, and nothing but files in it.
    for (const fs::directory_entry& entry : fs::directory_iterator(sandbox().top())) {
        FUZZ_CHECK(entry.path() == inner);
    }
    std::map<std::string, std::string> made;
    for (const fs::directory_entry& entry : fs::directory_iterator(inner)) {
        const std::string name = entry.path().filename().string();
        FUZZ_CHECK(entry.is_regular_file() && !entry.is_symlink());
        FUZZ_CHECK(name.find_first_of(kForbiddenNameCharacters) == std::string::npos);
        FUZZ_CHECK(!holdsControlCharacter(name));
        if (name != kSourceName) {
            made[name] = contentOf(entry.path());
        }
        fs::remove(entry.path());
    }
    FUZZ_CHECK(made == expectedFiles(expanded));
    return 0;
}
