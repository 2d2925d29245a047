#pragma once
// A temporary folder on the real file system, addressed with GBK paths as the program
// addresses it, joined with the platform's separator. Removed with everything in it when the
// test ends.

#include "core/common/Text.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class TestFolder {
public:
    TestFolder();
    ~TestFolder();
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    // The folder's GBK path, without a trailing separator.
    const Text& path() const { return path_; }
    // The folder's path + the separator + `name`.
    Text operator/(const Text& name) const;

    void write(const Text& name, const std::string& bytes) const;
    void makeFolder(const Text& name) const;
    // The file's bytes, or nothing when it does not exist.
    std::optional<std::string> read(const Text& name) const;
    bool exists(const Text& name) const;
    // The GBK names of every entry, sorted by their bytes.
    std::vector<Text> names() const;
    static std::vector<Text> namesIn(const Text& folder);

    // The file-system path of a GBK path.
    static std::filesystem::path fsPath(const Text& path);

private:
    std::filesystem::path dir_;
    Text path_;
};
