#pragma once
// What the notes-file tests share: GBK test texts, a fresh folder per test with the notes file's
// place in it, and the boxes a save shows.

#include "FakeDialogs.h"
#include "core/common/GbkCodec.h"
#include "core/notes/NotesFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <system_error>
#include <vector>

namespace notes_test {

// Test texts are written in UTF-8 and converted to GBK, as the program's literals are.
inline Text g(const char* utf8) {
    return gbkFromUtf8(utf8);
}

// A byte string that may hold NUL bytes.
template <std::size_t N> std::string bytes(const char (&literal)[N]) {
    return {literal, N - 1};
}

inline NoteRow row(const char* number, const char* title, const char* content, const char* remark) {
    return {g(number), g(title), g(content), g(remark)};
}

// "[自定义名称]" and CR LF, spelled out byte by byte.
inline const std::string kHeaderBytes = "[\xD7\xD4\xB6\xA8\xD2\xE5\xC3\xFB\xB3\xC6]\r\n";

inline const Text kUnreadableText =
    "笔记文件无法读取（没有读取权限或读取出错），文件保持原样。"_gbk;
inline const Text kReplaceUnreadQuestion =
    "笔记文件没有读取过，保存会用当前列表替换整个文件。确定保存吗？"_gbk;
inline const Text kChangedQuestion =
    "笔记文件在上次读取或保存之后被改动过，保存会用当前列表替换它。确定保存吗？"_gbk;
inline const Text kOfferText =
    "找到上次没有保存的笔记。按“确定”恢复到列表（恢复后仍需保存），按“取消”丢弃它们。"_gbk;

// A file-system name from a UTF-8 name, the same on every platform.
inline std::filesystem::path fsPath(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

// Names below are UTF-8 with "/" between folders; the program's paths are their GBK form.
class NotesFolder : public ::testing::Test {
protected:
    NotesFolder() {
        std::random_device seed;
        const std::filesystem::path base = std::filesystem::temp_directory_path();
        for (int attempt = 0; attempt < 100 && root.empty(); ++attempt) {
            const std::filesystem::path candidate =
                base / ("quorvell-notes-" + std::to_string(seed()));
            std::error_code error;
            if (std::filesystem::create_directory(candidate, error)) {
                root = candidate;
            }
        }
    }
    ~NotesFolder() override {
        std::error_code error;
        if (!root.empty()) {
            std::filesystem::remove_all(root, error);
        }
    }

    void SetUp() override { ASSERT_FALSE(root.empty()); }

    std::string folderPath() const {
        const std::u8string name = root.generic_u8string();
        return {name.begin(), name.end()};
    }
    std::string fileName() const { return folderPath() + "/Documents/test.txt"; }
    Text path() const { return gbkFromUtf8(fileName()); }

    static void putFile(const std::string& name, const std::string& bytes) {
        std::error_code error;
        std::filesystem::create_directories(fsPath(name).parent_path(), error);
        std::ofstream file(fsPath(name), std::ios::binary | std::ios::trunc);
        ASSERT_TRUE(file);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        ASSERT_TRUE(file.flush());
    }

    // Makes the file `size` bytes long with NUL bytes behind what it holds; they take no room
    // where the file system keeps holes.
    static bool growFile(const std::string& name, std::uint64_t size) {
        std::fstream file(fsPath(name), std::ios::binary | std::ios::in | std::ios::out);
        if (!file || size == 0) {
            return false;
        }
        file.seekp(static_cast<std::streamoff>(size - 1));
        file.put('\0');
        return static_cast<bool>(file.flush());
    }

    static std::string bytesOf(const std::string& name) {
        std::ifstream file(fsPath(name), std::ios::binary);
        if (!file) {
            return "<missing>";
        }
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    static std::uint64_t fileSize(const std::string& name) {
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(fsPath(name), error);
        return error ? 0 : size;
    }

    static bool exists(const std::string& name) {
        std::error_code error;
        return std::filesystem::exists(fsPath(name), error);
    }

    std::string recoveryName() const { return folderPath() + "/state/unsaved-notes.txt"; }
    Text recoveryPath() const { return gbkFromUtf8(recoveryName()); }

    std::vector<std::string> entriesOfFolder() const {
        std::vector<std::string> names;
        std::error_code error;
        for (const auto& entry :
             std::filesystem::directory_iterator(fsPath(folderPath() + "/Documents"), error)) {
            const std::u8string name = entry.path().filename().u8string();
            names.emplace_back(name.begin(), name.end());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path root;
};

// A save that cannot write keeps the earlier file.
class FailedSave : public NotesFolder {
protected:
    void SetUp() override {
        NotesFolder::SetUp();
        putFile(fileName(), earlier);
    }

    // Saves through the operation the user runs and returns the box it showed.
    DialogCall save(const Text& target) {
        FakeDialogs dialogs;
        saveNotesAndReport(target, {row("1", "新的", "内容", "")}, dialogs);
        EXPECT_EQ(dialogs.boxes().size(), 1u);
        return dialogs.boxes().empty() ? DialogCall{} : dialogs.boxes().front();
    }

    static void expectFailureBox(const DialogCall& box) {
        EXPECT_EQ(box.kind, DialogCall::Message);
        EXPECT_EQ(box.text, g("保存失败"));
        EXPECT_EQ(box.title, g("提示信息："));
        EXPECT_EQ(box.style, MessageStyle::Ok | MessageStyle::IconWarning);
    }

    const std::string earlier = kHeaderBytes + "0=\xBE\xC9\xA3\xAC\xA3\xAC\r\n";
};

} // namespace notes_test
