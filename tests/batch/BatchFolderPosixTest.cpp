// The folder's own steps where a test needs POSIX: links, pipes and permissions. What an entry is,
// a new file that never opens what is there, and the replacement itself.

#include "core/batch/BatchFolder.h"

#include "TestFolder.h"
#include "core/common/GbkCodec.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

namespace {

// One row of the entry-kind table: make arranges the folder before the BatchFolder is built, and
// kind is what entryKind("entry") must then report.
struct KindCase {
    const char* name;
    void (*make)(const TestFolder& folder); // puts "entry" in place, or nothing
    BatchFolder::EntryKind kind;
};

// Uses the row's name field as the suffix of each instantiated test, so a failure reads as, for
// example, BatchFolder/EntryKindOf.TellsRegularFilesFromEverythingElse/dangling_link.
std::string rowName(const ::testing::TestParamInfo<KindCase>& info) {
    return info.param.name;
}

class EntryKindOf : public ::testing::TestWithParam<KindCase> {};

// Only a plain file counts as RegularFile. A folder, a link to a file and a dangling link are all
// expected as Other, so the entry itself is classified rather than whatever a link points to.
TEST_P(EntryKindOf, TellsRegularFilesFromEverythingElse) {
    const TestFolder folder;
    GetParam().make(folder);
    const BatchFolder batchFolder(folder.path());
    EXPECT_EQ(batchFolder.entryKind("entry"), GetParam().kind);
}

INSTANTIATE_TEST_SUITE_P(
    BatchFolder, EntryKindOf,
    ::testing::Values(KindCase{"missing", [](const TestFolder&) {},
                               BatchFolder::EntryKind::Missing},
                      KindCase{"regular_file", [](const TestFolder& f) { f.write("entry", "x"); },
                               BatchFolder::EntryKind::RegularFile},
                      KindCase{"folder", [](const TestFolder& f) { f.makeFolder("entry"); },
                               BatchFolder::EntryKind::Other},
                      KindCase{"link_to_a_file",
                               [](const TestFolder& f) {
                                   f.write("target", "x");
                                   // The relative target resolves inside the folder to the regular
                                   // file written just before, yet entryKind must still say Other.
                                   ASSERT_EQ(::symlink("target", (f / "entry").c_str()), 0);
                               },
                               BatchFolder::EntryKind::Other},
                      KindCase{"dangling_link",
                               [](const TestFolder& f) {
                                   // The target never exists, so a check that followed the link
                                   // would find nothing; the expected Other shows the link entry
                                   // itself is examined.
                                   ASSERT_EQ(::symlink("nowhere", (f / "entry").c_str()), 0);
                               },
                               BatchFolder::EntryKind::Other}),
    rowName);

TEST(BatchFolder, CreateNewNeverOpensWhatIsThere) {
    const TestFolder folder;
    folder.write("taken", "old");
    // An open that creates on demand and follows links would create missing-target through this
    // entry, which the check below forbids.
    ASSERT_EQ(::symlink("missing-target", (folder / "dangling").c_str()), 0);
    const BatchFolder batchFolder(folder.path());
    EXPECT_FALSE(batchFolder.createNew("taken").isOpen());
    EXPECT_FALSE(batchFolder.createNew("dangling").isOpen());
    EXPECT_FALSE(folder.exists("missing-target")) << "a dangling link never creates its target";
    // The refused open must not have truncated or rewritten the existing file.
    EXPECT_EQ(folder.read("taken"), "old");
    // Only a name with no entry under it yields an open descriptor, which writeAll then fills.
    const FileDescriptor created = batchFolder.createNew("fresh");
    ASSERT_TRUE(created.isOpen());
    EXPECT_TRUE(writeAll(created.get(), "new"));
    EXPECT_EQ(folder.read("fresh"), "new");
}

TEST(BatchFolder, ReplaceTakesTheOldPlaceAndItsPermissionsInOneStep) {
    const TestFolder folder;
    folder.write("summary", "old");
    // The old file gets a distinct mode, and the stat below requires the replacing file to end up
    // with exactly 0640, so replace must carry the permissions over.
    ASSERT_EQ(::chmod((folder / "summary").c_str(), 0640), 0);
    folder.write(".summary.new", "new");
    const BatchFolder batchFolder(folder.path());
    ASSERT_TRUE(batchFolder.replace(".summary.new", "summary"));
    EXPECT_EQ(folder.read("summary"), "new");
    EXPECT_FALSE(folder.exists(".summary.new"));
    // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the
    // file-type bits, so a regular file's 0100640 compares as 0640.
    struct stat status {};
    ASSERT_EQ(::stat((folder / "summary").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);

    // A link under the old name is replaced itself; its target stays as it was.
    folder.write("elsewhere", "keep");
    ASSERT_EQ(::symlink("elsewhere", (folder / "linked").c_str()), 0);
    folder.write(".linked.new", "fresh");
    ASSERT_TRUE(batchFolder.replace(".linked.new", "linked"));
    EXPECT_EQ(folder.read("elsewhere"), "keep");
    // The name that held a link now holds a regular file, so the rename replaced the link entry
    // instead of writing into elsewhere.
    EXPECT_EQ(batchFolder.entryKind("linked"), BatchFolder::EntryKind::RegularFile);
    // A missing source name makes replace fail, and summary keeps the content of the earlier
    // replacement.
    EXPECT_FALSE(batchFolder.replace("no-such-entry", "summary"));
    EXPECT_EQ(folder.read("summary"), "new");
}

TEST(BatchFolder, ListsFilesAndLinksToFilesOnly) {
    const TestFolder folder;
    folder.write("a.txt", "");
    folder.write("汇总.TXT"_gbk, "");
    folder.makeFolder("sub");
    // Per the expected list below, a link to a file and a dangling link are both listed, while the
    // subfolder, the link to it and the pipe are left out.
    ASSERT_EQ(::symlink("a.txt", (folder / "to-file").c_str()), 0);
    ASSERT_EQ(::symlink("sub", (folder / "to-folder").c_str()), 0);
    ASSERT_EQ(::symlink("nowhere", (folder / "dangling").c_str()), 0);
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    std::vector<std::string> names;
    ASSERT_TRUE(BatchFolder(folder.path()).listFiles([&](const std::string& name) {
        names.push_back(name);
    }));
    // Sorting makes the comparison independent of the order in which the folder hands out its
    // entries.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a.txt", "dangling", "to-file",
                                               "\xE6\xB1\x87\xE6\x80\xBB.TXT"}));
    // A relative folder path makes listFiles report failure.
    EXPECT_FALSE(BatchFolder("relative/folder").listFiles([](const std::string&) {}));
}

} // namespace
