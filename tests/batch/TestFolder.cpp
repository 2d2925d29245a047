/*
 * Creates a uniquely named folder under the system temporary folder and removes it with all its
 * contents on destruction. GBK paths go to native names through nativeName and come back through
 * textFromNativeName, so tests address files as the program does. All file access is binary, and
 * errors are reported through error codes or gtest checks rather than exceptions.
 */
#include "TestFolder.h"

#include "core/batch/BatchPaths.h"
#include "core/batch/NativeName.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <random>
#include <system_error>

namespace {

// A native name that cannot be turned into GBK text gives an empty Text.
Text textOf(const std::filesystem::path& path) {
    const std::u8string utf8 = path.u8string();
    return textFromNativeName(std::string(utf8.begin(), utf8.end())).value_or(Text());
}

} // namespace

// A path that has no native name becomes an empty file-system path, so operations on it fail
// instead of touching another file.
std::filesystem::path TestFolder::fsPath(const Text& path) {
    const std::string native = nativeName(path).value_or(std::string());
    return std::filesystem::path(std::u8string(native.begin(), native.end()));
}

TestFolder::TestFolder() {
    // Shared by every TestFolder in the process and atomic, so folders made at the same moment on
    // different threads still get different names.
    static std::atomic<unsigned> counter{0};
    std::random_device device;
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    // create_directory returns false when the name is taken, and the loop then tries a new one, up
    // to 100 times.
    for (int attempt = 0; attempt < 100 && dir_.empty(); ++attempt) {
        const std::filesystem::path candidate =
            base / ("quorvell-test-" + std::to_string(device()) + "-" +
                    std::to_string(counter.fetch_add(1)));
        if (std::filesystem::create_directory(candidate, error)) {
            dir_ = candidate;
        }
    }
    // EXPECT rather than ASSERT lets the test go on and report its own failures.
    EXPECT_FALSE(dir_.empty());
    path_ = textOf(dir_);
}

TestFolder::~TestFolder() {
    std::error_code error;
    // An empty dir_ means no folder was made, so nothing is removed.
    if (!dir_.empty()) {
        std::filesystem::remove_all(dir_, error);
    }
}

// The separator is always added, so folder / "" yields the path with a trailing separator.
Text TestFolder::operator/(const Text& name) const {
    Text joined = path_;
    joined.push_back(kPathSeparator);
    return joined + name;
}

void TestFolder::write(const Text& name, const std::string& bytes) const {
    std::ofstream file(fsPath(*this / name), std::ios::binary | std::ios::trunc);
    // An ASSERT here returns only from write, not from the calling test.
    ASSERT_TRUE(file.is_open());
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void TestFolder::makeFolder(const Text& name) const {
    std::error_code error;
    // The error is ignored because an existing folder is fine; the next line checks the result
    // instead.
    std::filesystem::create_directories(fsPath(*this / name), error);
    ASSERT_TRUE(std::filesystem::is_directory(fsPath(*this / name)));
}

std::optional<std::string> TestFolder::read(const Text& name) const {
    const std::filesystem::path file = fsPath(*this / name);
    std::error_code error;
    // A missing entry, a folder or anything else that is not a regular file reads as nullopt.
    if (!std::filesystem::is_regular_file(file, error)) {
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in.is_open()) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool TestFolder::exists(const Text& name) const {
    std::error_code error;
    // symlink_status does not follow links, so a link counts as existing even when its target is
    // gone.
    return std::filesystem::exists(std::filesystem::symlink_status(fsPath(*this / name), error));
}

std::vector<Text> TestFolder::names() const {
    return namesIn(path_);
}

std::vector<Text> TestFolder::namesIn(const Text& folder) {
    std::vector<Text> result;
    std::error_code error;
    // The loop stops at the first error, so a missing or unreadable folder lists as empty.
    for (std::filesystem::directory_iterator entry(fsPath(folder), error), end;
         !error && entry != end; entry.increment(error)) {
        result.push_back(textOf(entry->path().filename()));
    }
    // Sorting by bytes gives a fixed order whatever order the file system returns.
    std::sort(result.begin(), result.end());
    return result;
}
