// Links (reparse points) under the names a run writes on Windows: never written through, a
// dangling one never creates its target.

#include "core/batch/BatchFolder.h"

#include "TestFolder.h"

#include <gtest/gtest.h>
#include <string>
#include <windows.h>

namespace {

// Windows 10 lets a user without the privilege create links in developer mode.
constexpr DWORD kUnprivilegedLink = 0x2;

// True when a link now stands under `name`. Wine 8 reports success without creating
// anything, so the entry itself is looked at.
bool makeLink(const TestFolder& folder, const Text& name, const Text& target) {
    const std::wstring link = TestFolder::fsPath(folder / name).wstring();
    const std::wstring to = TestFolder::fsPath(target).wstring();
    if (!::CreateSymbolicLinkW(link.c_str(), to.c_str(), kUnprivilegedLink)) {
        ::CreateSymbolicLinkW(link.c_str(), to.c_str(), 0);
    }
    const DWORD attributes = ::GetFileAttributesW(link.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

TEST(BatchFolder, ALinkIsNeverWrittenThrough) {
    const TestFolder folder;
    const TestFolder outside;
    outside.write("keep.txt", "outside");
    if (!makeLink(folder, "1.txt", outside / "keep.txt")) {
        GTEST_SKIP() << "no symbolic link (reparse point) can be created here: Wine 8's "
                        "CreateSymbolicLinkW reports success and creates nothing, so this "
                        "case shows only on Windows";
    }
    const BatchFolder batchFolder(folder.path());
    EXPECT_EQ(batchFolder.entryKind("1.txt"), BatchFolder::EntryKind::Other);
    EXPECT_FALSE(batchFolder.writeFile("1.txt", BatchFolder::WriteMode::Replace, "new"));
    EXPECT_FALSE(batchFolder.writeFile("1.txt", BatchFolder::WriteMode::Append, "new"));
    EXPECT_FALSE(batchFolder.openForReading("1.txt").isOpen());
    EXPECT_EQ(outside.read("keep.txt"), "outside");
}

TEST(BatchFolder, ADanglingLinkNeverCreatesItsTarget) {
    const TestFolder folder;
    const TestFolder outside;
    if (!makeLink(folder, "1.txt", outside / "created.txt")) {
        GTEST_SKIP() << "no symbolic link (reparse point) can be created here: Wine 8's "
                        "CreateSymbolicLinkW reports success and creates nothing, so this "
                        "case shows only on Windows";
    }
    const BatchFolder batchFolder(folder.path());
    EXPECT_FALSE(batchFolder.writeFile("1.txt", BatchFolder::WriteMode::Replace, "new"));
    EXPECT_FALSE(batchFolder.createNew("1.txt").isOpen());
    EXPECT_FALSE(outside.exists("created.txt"));
}

} // namespace
