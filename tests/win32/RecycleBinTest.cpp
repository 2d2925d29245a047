// Deleting into the Recycle Bin: the file leaves its folder (wherever Wine's bin keeps it),
// the other files stay, and a name the shell cannot be given is left to the caller.

#include "win32/batch/RecycleBin.h"

#include "TestFolder.h"
#include "core/batch/BatchFolder.h"
#include "core/common/GbkCodec.h"

#include <gtest/gtest.h>

namespace {

TEST(RecycleBin, ADeletedFileLeavesItsFolder) {
    const TestFolder folder;
    folder.write("a.txt", "A");
    folder.write("甲.txt"_gbk, "B");
    folder.write("keep.md", "K");
    const BatchFolder batchFolder(folder.path());
    RecycleBin bin;
    EXPECT_TRUE(bin.moveToTrash(batchFolder, "a.txt"));
    EXPECT_TRUE(bin.moveToTrash(batchFolder, "\xE7\x94\xB2.txt"));
    EXPECT_EQ(folder.names(), std::vector<Text>{"keep.md"});
    EXPECT_EQ(folder.read("keep.md"), "K");
}

TEST(RecycleBin, NothingToMoveIsNoSuccess) {
    const TestFolder folder;
    RecycleBin bin;
    EXPECT_FALSE(bin.moveToTrash(BatchFolder(folder.path()), "missing.txt"));
    EXPECT_FALSE(bin.moveToTrash(BatchFolder(""), "a.txt"));
}

struct ShellPathCase {
    const char* name;
    std::string folder;
    std::string entry;
    std::optional<std::string> path;
};

class ShellPath : public ::testing::TestWithParam<ShellPathCase> {};

TEST_P(ShellPath, PlainCodePage936AndDoubleNul) {
    EXPECT_EQ(shellPathOf(GetParam().folder, GetParam().entry), GetParam().path);
}

using namespace std::string_literals;

INSTANTIATE_TEST_SUITE_P(
    RecycleBin, ShellPath,
    ::testing::Values(ShellPathCase{"drive", "\\\\?\\C:\\docs", "a.txt", "C:\\docs\\a.txt\0\0"s},
                      ShellPathCase{"share", "\\\\?\\UNC\\server\\share", "a.txt",
                                    "\\\\server\\share\\a.txt\0\0"s},
                      // 汇总 in UTF-8, then in code page 936.
                      ShellPathCase{"chinese", "\\\\?\\C:\\docs", "\xE6\xB1\x87\xE6\x80\xBB.TXT",
                                    "C:\\docs\\\xBB\xE3\xD7\xDC.TXT\0\0"s},
                      // An emoji has no form in code page 936.
                      ShellPathCase{"outside_936", "\\\\?\\C:\\docs", "\xF0\x9F\x98\x80.txt",
                                    std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
