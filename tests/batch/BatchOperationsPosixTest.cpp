// The cases of a run that need what only POSIX gives a test: symbolic links, pipes,
// permissions, the root folder.

#include "core/batch/BatchOperations.h"

#include "BatchOperationsFixture.h"
#include "core/batch/BatchFolder.h"
#include "core/batch/FileText.h"
#include "core/batch/NativeName.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// An empty folder box names no folder: nothing lands in the root of the file system or in
// the working folder.
TEST_F(BatchOperations, withoutAFolderNothingIsCreatedOrRead) {
    // The working folder is moved into the test folder, so a run that resolved an empty or "." box
    // against it would act beside a.txt and fail the names check. It is restored at the end.
    const std::filesystem::path working = std::filesystem::current_path();
    std::filesystem::current_path(TestFolder::fsPath(folder.path()));
    folder.write("a.txt", "A");
    // Neither name may exist in the root beforehand, or the matching checks after the runs would
    // prove nothing.
    ASSERT_NE(::access("/1.txt", F_OK), 0);
    ASSERT_NE(::access(("/" + summaryFileName()).c_str(), F_OK), 0);
    // An empty box and "." must both count as no folder; "." would otherwise mean the working
    // folder set above.
    for (const char* none : {"", "."}) {
        set(BatchField::Folder, none);
        set(BatchField::Parameter, "1");
        set(BatchField::Content, "kept");
        // All three operations run with the same boxes. None may create 1.txt or a summary in the
        // root, and none may delete a.txt.
        run(BatchOperation::GenerateFiles);
        run(BatchOperation::DeleteFiles);
        run(BatchOperation::MergeIntoSummary);
        // The content box still holds its text after every run.
        EXPECT_EQ(fields.texts[BatchField::Content], "kept");
    }
    EXPECT_NE(::access("/1.txt", F_OK), 0);
    EXPECT_NE(::access(("/" + summaryFileName()).c_str(), F_OK), 0);
    // Only a.txt remains: nothing was generated into the working folder and nothing was deleted
    // from it.
    EXPECT_EQ(folder.names(), Names{"a.txt"});
    std::filesystem::current_path(working);
}

TEST_F(BatchOperations, mergeSkipsUnreadableFiles) {
    folder.write("a.txt", "A");
    // b.txt is a link to an entry that does not exist, so it cannot be read. The merge skips it
    // and joins only A and C.
    ASSERT_EQ(::symlink((folder / "gone").c_str(), (folder / "b.txt").c_str()), 0);
    folder.write("c.txt", "C");
    run(BatchOperation::MergeIntoSummary);
    EXPECT_EQ(folder.read(summaryFileName()), "AC");
    // Progress is counted in thousandths of the three listed files, with the skipped one still
    // counted: 1000·1/3 = 333, 1000·2/3 = 666, 1000·3/3 = 1000, truncated.
    EXPECT_EQ(progress, (std::vector<int>{333, 666, 1000}));
}

// A FIFO with no writer would block an open for reading. All four calls must refuse at once, so
// the test finishing at all is part of the check.
TEST(BatchFolder, aPipeIsNeitherReadNorWrittenAndNothingWaits) {
    TestFolder folder;
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    const BatchFolder open(folder.path());
    EXPECT_FALSE(open.openForReading("pipe").isOpen());
    EXPECT_FALSE(open.writeFile("pipe", BatchFolder::WriteMode::Append, "x"));
    EXPECT_FALSE(open.writeFile("pipe", BatchFolder::WriteMode::Replace, "x"));
    EXPECT_FALSE(openRegularFile(folder / "pipe").isOpen());
}

} // namespace

namespace {

// Hostile entries under the names a run writes: a link to a file outside the folder, a link
// to a missing file outside, a pipe, a folder. None is written through, nothing outside
// changes, and the run goes on with the other files.
struct HostileTargetCase {
    const char* name;
    BatchOperation operation;
    // arrange prepares links, files and boxes before the run. check inspects the result after the
    // shared checks in nothingOutsideTheFolderChanges.
    std::function<void(BatchOperations&)> arrange;
    std::function<void(BatchOperations&)> check;
};

// Written to outside/keep.txt before each row and compared byte for byte after the run.
constexpr const char* kOutsideBytes = "outside, never to be touched\r\n";

// Adds a second temporary folder that stands for everything outside the run's folder, so any write
// through a link shows up there.
class HostileTargets : public BatchOperations,
                       public ::testing::WithParamInterface<HostileTargetCase> {
public:
    void linkTo(const Text& name, const Text& target) {
        // The result of nativeName is dereferenced without a check, so every name passed here must
        // have a native form.
        ASSERT_EQ(::symlink(target.c_str(), nativeName(folder / name)->c_str()), 0);
    }
    Text linkTarget(const Text& name) {
        // readlink does not add a terminating NUL, so the returned length bounds the text. A
        // failure, such as a name that is no link, gives empty text, which never equals an outside
        // path.
        char target[4096];
        const ssize_t length =
            ::readlink(nativeName(folder / name)->c_str(), target, sizeof target);
        return length < 0 ? Text() : Text(target, static_cast<std::size_t>(length));
    }

    TestFolder outside;
};

// Any entry whose name starts with a dot counts as a leftover temporary file. The names these
// cases create themselves never start with one.
void expectNoTemporaryFileIn(const TestFolder& folder) {
    for (const Text& name : folder.names()) {
        // front() assumes every listed name is non-empty.
        EXPECT_NE(name.front(), '.') << name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Targets, HostileTargets,
    ::testing::Values(
        HostileTargetCase{"generate_over_a_link", BatchOperation::GenerateFiles,
                          [](BatchOperations& t) {
                              // The case hands over the base fixture. The downcast holds because
                              // every row runs inside HostileTargets.
                              auto& self = static_cast<HostileTargets&>(t);
                              self.linkTo("1.txt", self.outside / "keep.txt");
                              // With parameter 2, the run targets 1.txt and 2.txt. Only 2.txt may
                              // be written, yet progress still steps through both: 500, then 1000.
                              t.set(BatchField::Parameter, "2");
                              t.set(BatchField::Content, "new");
                          },
                          [](BatchOperations& t) {
                              auto& self = static_cast<HostileTargets&>(t);
                              // The link is left in place, still pointing where it did.
                              EXPECT_EQ(self.linkTarget("1.txt"), self.outside / "keep.txt");
                              EXPECT_EQ(t.folder.read("2.txt"), "new");
                              EXPECT_EQ(t.progress, (std::vector<int>{500, 1000}));
                          }},
        HostileTargetCase{"generate_over_a_dangling_link", BatchOperation::GenerateFiles,
                          [](BatchOperations& t) {
                              auto& self = static_cast<HostileTargets&>(t);
                              // The target does not exist, so writing through the link would
                              // create it outside and add a second name there.
                              self.linkTo("1.txt", self.outside / "created.txt");
                              t.set(BatchField::Parameter, "1");
                          },
                          [](BatchOperations& t) {
                              auto& self = static_cast<HostileTargets&>(t);
                              EXPECT_FALSE(self.outside.exists("created.txt"));
                              EXPECT_EQ(self.linkTarget("1.txt"), self.outside / "created.txt");
                          }},
        HostileTargetCase{"generate_over_a_pipe", BatchOperation::GenerateFiles,
                          [](BatchOperations& t) {
                              // A pipe under 1.txt must be skipped without blocking, and 2.txt is
                              // still written.
                              ASSERT_EQ(::mkfifo((t.folder / "1.txt").c_str(), 0600), 0);
                              t.set(BatchField::Parameter, "2");
                              t.set(BatchField::Content, "new");
                          },
                          [](BatchOperations& t) { EXPECT_EQ(t.folder.read("2.txt"), "new"); }},
        HostileTargetCase{"merge_into_a_linked_summary", BatchOperation::MergeIntoSummary,
                          [](BatchOperations& t) {
                              auto& self = static_cast<HostileTargets&>(t);
                              // The summary name is a link to outside. Merging must neither write
                              // through it nor replace the link, and the content box must stay as
                              // it was.
                              self.linkTo(summaryFileName(), self.outside / "keep.txt");
                              t.folder.write("a.md", "A");
                              t.set(BatchField::Type, "md");
                              t.set(BatchField::Content, "collected");
                          },
                          [](BatchOperations& t) {
                              auto& self = static_cast<HostileTargets&>(t);
                              EXPECT_EQ(self.linkTarget(summaryFileName()),
                                        self.outside / "keep.txt");
                              EXPECT_EQ(t.fields.texts[BatchField::Content], "collected");
                              // The abandoned replacement must not leave its temporary file
                              // behind.
                              expectNoTemporaryFileIn(t.folder);
                          }},
        HostileTargetCase{"merge_into_a_summary_that_is_a_folder", BatchOperation::MergeIntoSummary,
                          [](BatchOperations& t) {
                              // A folder under the summary name: nothing may be written into it,
                              // and no temporary file may remain beside it.
                              t.folder.makeFolder(summaryFileName());
                              t.folder.write("a.md", "A");
                              t.set(BatchField::Type, "md");
                              t.set(BatchField::Content, "collected");
                          },
                          [](BatchOperations& t) {
                              EXPECT_EQ(t.fields.texts[BatchField::Content], "collected");
                              EXPECT_TRUE(
                                  TestFolder::namesIn(t.folder / summaryFileName()).empty());
                              expectNoTemporaryFileIn(t.folder);
                          }},
        HostileTargetCase{"split_into_a_linked_target", BatchOperation::SplitLinesIntoFiles,
                          [](BatchOperations& t) {
                              auto& self = static_cast<HostileTargets&>(t);
                              self.linkTo("evil.TXT", self.outside / "keep.txt");
                              // The folder box points at source.md itself. The line "ok y" ends up
                              // as ok.TXT holding "ok\r\ny\r\n", while both "evil" lines aim at
                              // the linked evil.TXT.
                              t.folder.write("source.md", "evil x\r\nok y\r\nevil z");
                              t.set(BatchField::Folder, t.folder / "source.md");
                          },
                          [](BatchOperations& t) {
                              auto& self = static_cast<HostileTargets&>(t);
                              EXPECT_EQ(self.linkTarget("evil.TXT"), self.outside / "keep.txt");
                              EXPECT_EQ(t.folder.read("ok.TXT"), "ok\r\ny\r\n");
                              // Progress still reaches 1000 although some lines were skipped.
                              EXPECT_EQ(t.progress.back(), 1000);
                          }},
        HostileTargetCase{
            "split_into_a_pipe", BatchOperation::SplitLinesIntoFiles,
            [](BatchOperations& t) {
                // p.TXT is a pipe, so the line "p x" must be skipped without waiting for a reader,
                // and the "ok" line is still written.
                ASSERT_EQ(::mkfifo((t.folder / "p.TXT").c_str(), 0600), 0);
                t.folder.write("source.md", "p x\r\nok y");
                t.set(BatchField::Folder, t.folder / "source.md");
            },
            [](BatchOperations& t) { EXPECT_EQ(t.folder.read("ok.TXT"), "ok\r\ny\r\n"); }},
        HostileTargetCase{"delete_removes_the_link_only", BatchOperation::DeleteFiles,
                          [](BatchOperations& t) {
                              auto& self = static_cast<HostileTargets&>(t);
                              // Deleting removes only the link entry. keep.txt outside is checked
                              // by the shared test.
                              self.linkTo("d.txt", self.outside / "keep.txt");
                          },
                          [](BatchOperations& t) { EXPECT_FALSE(t.folder.exists("d.txt")); }},
        HostileTargetCase{"rename_moves_the_link_itself", BatchOperation::RenameToSeries,
                          [](BatchOperations& t) {
                              auto& self = static_cast<HostileTargets&>(t);
                              self.linkTo("a.txt", self.outside / "keep.txt");
                              // With prefix p, the single entry a.txt becomes p1.txt, and the
                              // moved link keeps its target.
                              t.set(BatchField::Parameter, "p");
                          },
                          [](BatchOperations& t) {
                              auto& self = static_cast<HostileTargets&>(t);
                              EXPECT_EQ(self.linkTarget("p1.txt"), self.outside / "keep.txt");
                          }}),
    [](const auto& info) { return std::string(info.param.name); });

// These shared checks run for every row: keep.txt keeps kOutsideBytes, and outside gains no entry.
// Either a write through a link or a created link target would show up here.
TEST_P(HostileTargets, nothingOutsideTheFolderChanges) {
    outside.write("keep.txt", kOutsideBytes);
    GetParam().arrange(*this);
    run(GetParam().operation);
    EXPECT_EQ(outside.read("keep.txt"), kOutsideBytes);
    EXPECT_EQ(outside.names(), std::vector<Text>{"keep.txt"});
    GetParam().check(*this);
}

// A link in the folder is merged only when it is the user's own: someone else's link in a
// shared folder could otherwise copy any file the user may read into the summary.
TEST_F(BatchOperations, mergeFollowsOnlyTheUsersOwnLinks) {
    // lchown to another owner needs the superuser, so the test is skipped for any other runner.
    if (::geteuid() != 0) {
        GTEST_SKIP() << "giving a link to another user needs the superuser";
    }
    TestFolder outside;
    outside.write("private.txt", "private");
    outside.write("mine.txt", "mine");
    ASSERT_EQ(::symlink((outside / "private.txt").c_str(), (folder / "a.txt").c_str()), 0);
    // Ownership of the link a.txt goes to ids other than the superuser running the test, while
    // b.txt remains the runner's own link.
    ASSERT_EQ(::lchown((folder / "a.txt").c_str(), 65534, 65534), 0);
    ASSERT_EQ(::symlink((outside / "mine.txt").c_str(), (folder / "b.txt").c_str()), 0);
    folder.write("c.txt", "C");
    run(BatchOperation::MergeIntoSummary);
    // "mine" comes through b.txt, and the other owner's link contributes nothing.
    EXPECT_EQ(folder.read(summaryFileName()), "mineC");
    // The skipped link still counts as one of the three steps.
    EXPECT_EQ(progress, (std::vector<int>{333, 666, 1000}));
}

TEST_F(BatchOperations, mergeReplacesTheSummaryKeepingItsPermissions) {
    folder.write(summaryFileName(), "old");
    // The native path is kept so that the same name can be stat'ed after the merge has replaced
    // the file.
    const std::string summary = *nativeName(folder / summaryFileName());
    ASSERT_EQ(::chmod(summary.c_str(), 0640), 0);
    folder.write("a.txt", "A");
    set(BatchField::Type, "txt");
    run(BatchOperation::MergeIntoSummary);
    // The result "Aold" shows the old summary's bytes are kept after the merged A rather than
    // lost.
    EXPECT_EQ(folder.read(summaryFileName()), "Aold");
    struct stat status {};
    ASSERT_EQ(::stat(summary.c_str(), &status), 0);
    // The replacing summary carries the old file's 0640 mode.
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    // A committed replacement leaves no temporary file beside the summary.
    expectNoTemporaryFileIn(folder);
}

} // namespace
