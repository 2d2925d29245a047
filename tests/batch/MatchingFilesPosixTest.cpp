// What only a POSIX file system gives a listing: names that differ only in case, links,
// pipes, and names that are bytes rather than text.

#include "core/batch/MatchingFiles.h"

#include "TestFolder.h"
#include "core/batch/NativeName.h"
#include "core/common/GbkCodec.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class MatchingFilesOnPosix : public ::testing::Test {
protected:
    std::vector<Text> namesListed(const Text& type) {
        std::vector<Text> names;
        for (const Text& path : listMatchingFiles(folder.path(), type)) {
            names.push_back(path.substr(path.rfind('/') + 1));
        }
        return names;
    }

    TestFolder folder;
};

// Windows keeps one file for both names.
TEST_F(MatchingFilesOnPosix, namesThatDifferOnlyInCaseComeInAFixedOrder) {
    folder.write("a.txt", "x");
    folder.write("A.txt", "x");
    EXPECT_EQ(namesListed("TXT"), (std::vector<Text>{"A.txt", "a.txt"}));
}

TEST_F(MatchingFilesOnPosix, linksCountAsWhatTheyPointToAndSpecialFilesAreSkipped) {
    folder.write("real.txt", "x");
    folder.makeFolder("sub");
    ASSERT_EQ(::symlink((folder / "real.txt").c_str(), (folder / "link.txt").c_str()), 0);
    ASSERT_EQ(::symlink((folder / "sub").c_str(), (folder / "sublink.txt").c_str()), 0);
    ASSERT_EQ(::symlink((folder / "gone").c_str(), (folder / "broken.txt").c_str()), 0);
    ASSERT_EQ(::mkfifo((folder / "pipe.txt").c_str(), 0600), 0);
    EXPECT_EQ(namesListed("txt"), (std::vector<Text>{"broken.txt", "link.txt", "real.txt"}));
}

TEST_F(MatchingFilesOnPosix, namesOutsideGbkAreListedAndNamesNoTextCanHoldAreSkipped) {
    const Text emoji = gbkFromUtf8("\xF0\x9F\x98\x80.txt");
    folder.write(emoji, "x");
    folder.write(gbkFromUtf8("文件.txt"), "x");
    // A name that is no UTF-8 cannot be converted to a text that names it again.
    const int fd = ::open((folder.path() + "/\xFF\xFE.txt").c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    ::close(fd);
    const std::vector<Text> paths = listMatchingFiles(folder.path(), "txt");
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(paths[0], folder / gbkFromUtf8("文件.txt"));
    EXPECT_EQ(paths[1], folder / emoji);
    EXPECT_EQ(*nativeName(paths[1]), folder.path() + "/\xF0\x9F\x98\x80.txt");
}

TEST_F(MatchingFilesOnPosix, aNameStartingWithAByteOrderMarkIsListedUnderItsOwnName) {
    const std::string native = folder.path() + "/\xEF\xBB\xBFmark.txt";
    const int fd = ::open(native.c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    ::close(fd);
    const std::vector<Text> paths = listMatchingFiles(folder.path(), "txt");
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(nativeName(paths[0]), native);
}

} // namespace
