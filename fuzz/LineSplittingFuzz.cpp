// Operation 5 on a real folder, from a source file of fuzzed bytes: every file it makes lies
// directly in the source's folder, under a name of one part that holds no separator, none of the
// nine forbidden characters and no NUL, and holds exactly the words of the lines that start with
// its name; nothing appears anywhere else.

#include "Property.h"
#include "batch/BatchOperations.h"
#include "batch/BatchPaths.h"
#include "batch/NativeName.h"
#include "batch/TextMarkers.h"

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

// The files the rule promises: for each line whose first word may name a file, every word of
// the line with a line break, in the file of that word.
std::map<std::string, std::string> expectedFiles(std::string_view source) {
    std::map<std::string, std::string> files;
    const Text text = expandTextMarkers(source.substr(0, source.find('\0')));
    for (const Text& line : splitText(text, "\r\n")) {
        const std::vector<Text> words = splitText(line, " ");
        if (words.empty()) {
            continue;
        }
        const Text& first = words.front();
        const auto nativeWord = nativeName(first);
        if (first.empty() || first == "." || first == ".." || !nativeWord ||
            nativeWord->find_first_of(kForbiddenNameCharacters) != std::string::npos) {
            continue;
        }
        std::string& content = files[*nativeName(first + ".TXT")];
        for (const Text& word : words) {
            content += word + "\r\n";
        }
    }
    return files;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > kLongestSource) {
        return -1;
    }
    const std::string_view source(reinterpret_cast<const char*>(data), size);
    const fs::path inner = sandbox().inner();
    {
        std::ofstream out(inner / kSourceName, std::ios::binary | std::ios::trunc);
        out.write(source.data(), static_cast<std::streamsize>(size));
    }
    Fields fields((inner / kSourceName).string());
    std::vector<int> progress;
    runBatchOperation(static_cast<int>(BatchOperation::SplitLinesIntoFiles),
                      {fields, [&progress](int position) { progress.push_back(position); }, {}});

    for (std::size_t i = 0; i < progress.size(); ++i) {
        FUZZ_CHECK(progress[i] >= 0 && progress[i] <= 1000);
        FUZZ_CHECK(i == 0 || progress[i] > progress[i - 1]);
    }

    // Nothing but the folder itself beside it, and nothing but files in it.
    for (const fs::directory_entry& entry : fs::directory_iterator(sandbox().top())) {
        FUZZ_CHECK(entry.path() == inner);
    }
    std::map<std::string, std::string> made;
    for (const fs::directory_entry& entry : fs::directory_iterator(inner)) {
        const std::string name = entry.path().filename().string();
        FUZZ_CHECK(entry.is_regular_file() && !entry.is_symlink());
        FUZZ_CHECK(name.find_first_of(kForbiddenNameCharacters) == std::string::npos);
        if (name != kSourceName) {
            made[name] = contentOf(entry.path());
        }
    }
    const std::map<std::string, std::string> expected = expectedFiles(source);
    const bool asExpected = made == expected;
    for (const auto& [name, content] : made) {
        fs::remove(inner / name);
    }
    FUZZ_CHECK(asExpected);
    FUZZ_CHECK(expected.empty() || (!progress.empty() && progress.back() == 1000));
    return 0;
}
