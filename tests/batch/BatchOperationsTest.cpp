#include "batch/BatchOperations.h"

#include "FieldTexts.h"
#include "TestFolder.h"
#include "batch/BatchFolder.h"
#include "batch/FileText.h"
#include "batch/NativeName.h"
#include "common/Codec.h"

#include <QDir>
#include <algorithm>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class BatchOperations : public ::testing::Test {
public:
    void SetUp() override {
        fields.texts[BatchField::Folder] = folder.path();
        fields.texts[BatchField::Type] = "txt";
    }

    void run(BatchOperation operation) {
        progress.clear();
        refusals.clear();
        runBatchOperation(
            operation, {fields, [this](int position) { progress.push_back(position); },
                        [this] { ++pumps; }, [this](const Text& why) { refusals.push_back(why); }});
    }

    void set(BatchField field, const Text& text) { fields.texts[field] = text; }

    TestFolder folder;
    FieldTexts fields;
    std::vector<int> progress;
    int pumps = 0;
    std::vector<Text> refusals;
};

using Names = std::vector<Text>;

TEST_F(BatchOperations, renameNumbersFilesInNameOrder) {
    folder.write("b.jpg", "B");
    folder.write("a.jpg", "A");
    folder.write("C.JPG", "C");
    folder.write("d.txt", "D");
    set(BatchField::Type, "jpg");
    set(BatchField::Parameter, "pic");
    run(BatchOperation::RenameToSeries);
    EXPECT_EQ(folder.names(), (Names{"d.txt", "pic1.jpg", "pic2.jpg", "pic3.jpg"}));
    EXPECT_EQ(folder.read("pic1.jpg"), "A");
    EXPECT_EQ(folder.read("pic2.jpg"), "B");
    EXPECT_EQ(folder.read("pic3.jpg"), "C");
    EXPECT_EQ(progress, (std::vector<int>{333, 666, 1000}));
    EXPECT_EQ(pumps, 3);
}

// 1.txt is listed first (digits before letters); moving it onto its own name fails, and
// a.txt takes the next number.
TEST_F(BatchOperations, renameWithEmptyPrefixKeepsBothFiles) {
    folder.write("a.txt", "A");
    folder.write("1.txt", "1");
    run(BatchOperation::RenameToSeries);
    EXPECT_EQ(folder.names(), (Names{"1.txt", "2.txt"}));
    EXPECT_EQ(folder.read("1.txt"), "1");
    EXPECT_EQ(folder.read("2.txt"), "A");
}

// The file listed first would take the name of a later one: its move fails, and the later
// file moves on to the next number.
TEST_F(BatchOperations, renameNeverMovesOverAnExistingFile) {
    folder.write("0a.txt", "first");
    folder.write("1.txt", "second");
    run(BatchOperation::RenameToSeries);
    EXPECT_EQ(folder.names(), (Names{"0a.txt", "2.txt"}));
    EXPECT_EQ(folder.read("0a.txt"), "first");
    EXPECT_EQ(folder.read("2.txt"), "second");
    EXPECT_EQ(progress, (std::vector<int>{500, 1000}));
}

TEST_F(BatchOperations, renameWithWildcardInPrefixMovesNothing) {
    for (const char* prefix : {"*", "a?", "x:", "<"}) {
        folder.write("a.txt", "A");
        set(BatchField::Parameter, prefix);
        run(BatchOperation::RenameToSeries);
        EXPECT_EQ(folder.names(), Names{"a.txt"}) << prefix;
        EXPECT_EQ(progress, std::vector<int>{1000}) << prefix;
    }
}

TEST_F(BatchOperations, renameCarriesNamesOutsideGbk) {
    const Text emoji = fromQt(QString::fromUtf8("\xF0\x9F\x98\x80"));
    folder.write(emoji + ".txt", "E");
    folder.write("b.txt", "B");
    set(BatchField::Parameter, emoji);
    run(BatchOperation::RenameToSeries);
    EXPECT_EQ(folder.read(emoji + "1.txt"), "B");
    EXPECT_EQ(folder.read(emoji + "2.txt"), "E");
    EXPECT_EQ(folder.names().size(), 2u);
}

TEST_F(BatchOperations, changeExtensionUsesTheLastPartOfTheNewOne) {
    folder.write("a.txt", "A");
    folder.write("b.TXT", "B");
    set(BatchField::Parameter, "tar.gz");
    run(BatchOperation::ChangeExtension);
    EXPECT_EQ(folder.names(), (Names{"a.gz", "b.gz"}));
    EXPECT_EQ(progress, (std::vector<int>{500, 1000}));
}

TEST_F(BatchOperations, changeExtensionWithoutUsableExtensionMovesNothing) {
    folder.write("a.txt", "A");
    for (const char* extension : {"", "a b", "x/y"}) {
        set(BatchField::Parameter, extension);
        run(BatchOperation::ChangeExtension);
        EXPECT_EQ(folder.names(), Names{"a.txt"}) << extension;
        EXPECT_TRUE(progress.empty()) << extension;
    }
}

TEST_F(BatchOperations, changeExtensionNeverReplacesAnExistingFile) {
    folder.write("a.txt", "A");
    folder.write("a.md", "M");
    folder.write("b.txt", "B");
    set(BatchField::Parameter, "md");
    run(BatchOperation::ChangeExtension);
    EXPECT_EQ(folder.names(), (Names{"a.md", "a.txt", "b.md"}));
    EXPECT_EQ(folder.read("a.md"), "M");
    EXPECT_EQ(folder.read("a.txt"), "A");
    EXPECT_EQ(progress, (std::vector<int>{500, 1000}));
}

struct GenerateCase {
    const char* name;
    Text count;
    Names files;
    std::vector<int> progress;
};

class GenerateFiles : public BatchOperations, public ::testing::WithParamInterface<GenerateCase> {};

INSTANTIATE_TEST_SUITE_P(
    Counts, GenerateFiles,
    ::testing::Values(GenerateCase{"three", "3", {"1.txt", "2.txt", "3.txt"}, {333, 666, 1000}},
                      GenerateCase{"fraction", "2.9", {"1.txt", "2.txt"}, {500, 1000}},
                      GenerateCase{"full_width",
                                   gbkFromUtf8("３"),
                                   {"1.txt", "2.txt", "3.txt"},
                                   {333, 666, 1000}},
                      GenerateCase{"integer_part_zero", ".2e1", {"1.txt", "2.txt"}, {500, 1000}},
                      GenerateCase{"no_number", "abc", {}, {}}, GenerateCase{"zero", "0", {}, {}},
                      GenerateCase{"negative", "-3", {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(GenerateFiles, createsTheNumberedFilesWithTheContent) {
    set(BatchField::Parameter, GetParam().count);
    set(BatchField::Content, "\xFF\x81 raw");
    run(BatchOperation::GenerateFiles);
    EXPECT_EQ(folder.names(), GetParam().files);
    for (const Text& name : GetParam().files) {
        EXPECT_EQ(folder.read(name), "\xFF\x81 raw");
    }
    EXPECT_EQ(progress, GetParam().progress);
    EXPECT_EQ(pumps, 0);
}

TEST_F(BatchOperations, generateReplacesExistingFilesAndLeavesOthers) {
    folder.write("1.md", "old");
    folder.write("3.md", "keep");
    set(BatchField::Type, "md");
    set(BatchField::Parameter, "2");
    run(BatchOperation::GenerateFiles);
    EXPECT_EQ(folder.names(), (Names{"1.md", "2.md", "3.md"}));
    EXPECT_EQ(folder.read("1.md"), "");
    EXPECT_EQ(folder.read("3.md"), "keep");
}

TEST_F(BatchOperations, generateInAMissingFolderEndsAtOnceWhateverTheCount) {
    set(BatchField::Folder, folder / "missing");
    set(BatchField::Parameter, "2000000000");
    const auto start = std::chrono::steady_clock::now();
    run(BatchOperation::GenerateFiles);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_TRUE(folder.names().empty());
}

// An empty folder box names no folder: nothing lands in the root of the file system or in
// the working folder.
TEST_F(BatchOperations, withoutAFolderNothingIsCreatedOrRead) {
    const QString working = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(folder.path())));
    folder.write("a.txt", "A");
    ASSERT_NE(::access("/1.txt", F_OK), 0);
    ASSERT_NE(::access(("/" + summaryFileName()).c_str(), F_OK), 0);
    for (const char* none : {"", "."}) {
        set(BatchField::Folder, none);
        set(BatchField::Parameter, "1");
        set(BatchField::Content, "kept");
        run(BatchOperation::GenerateFiles);
        run(BatchOperation::DeleteFiles);
        run(BatchOperation::MergeIntoSummary);
        EXPECT_EQ(fields.texts[BatchField::Content], "kept");
    }
    EXPECT_NE(::access("/1.txt", F_OK), 0);
    EXPECT_NE(::access(("/" + summaryFileName()).c_str(), F_OK), 0);
    EXPECT_EQ(folder.names(), Names{"a.txt"});
    QDir::setCurrent(working);
}

TEST_F(BatchOperations, deleteRemovesOnlyMatchingFiles) {
    folder.write("a.txt", "A");
    folder.write("b.TXT", "B");
    folder.write("c.md", "C");
    folder.makeFolder("d.txt");
    run(BatchOperation::DeleteFiles);
    EXPECT_EQ(folder.names(), (Names{"c.md", "d.txt"}));
    EXPECT_EQ(progress, (std::vector<int>{500, 1000}));
}

TEST_F(BatchOperations, mergeAppendsEveryFileByteForByteAfterTheBuffer) {
    folder.write("a.txt", gbkFromUtf8("甲\r\n"));
    folder.write("b.txt", "\xE4\xB9\x99 utf-8, no line end");
    folder.write("c.txt", std::string("before NUL\0after", 16));
    folder.write("d.txt", "\xFF\xFE\x81");
    set(BatchField::Content, gbkFromUtf8("前言"));
    run(BatchOperation::MergeIntoSummary);
    EXPECT_EQ(folder.read(summaryFileName()),
              gbkFromUtf8("前言甲\r\n") + "\xE4\xB9\x99 utf-8, no line endbefore NUL\xFF\xFE\x81");
    EXPECT_EQ(fields.texts[BatchField::Content], "");
    EXPECT_EQ(progress, (std::vector<int>{250, 500, 750, 1000}));
}

TEST_F(BatchOperations, mergingTwiceAlsoMergesTheFirstSummary) {
    folder.write("a.txt", "A");
    folder.write("b.txt", "B");
    run(BatchOperation::MergeIntoSummary);
    EXPECT_EQ(folder.read(summaryFileName()), "AB");
    run(BatchOperation::MergeIntoSummary);
    EXPECT_EQ(folder.read(summaryFileName()), "ABAB");
}

TEST_F(BatchOperations, mergeWithoutMatchingFilesWritesTheBuffer) {
    folder.write("a.txt", "A");
    set(BatchField::Type, "md");
    set(BatchField::Content, "earlier");
    run(BatchOperation::MergeIntoSummary);
    EXPECT_EQ(folder.read(summaryFileName()), "earlier");
    EXPECT_EQ(fields.texts[BatchField::Content], "");
    run(BatchOperation::MergeIntoSummary);
    EXPECT_EQ(folder.read(summaryFileName()), "");
}

TEST_F(BatchOperations, mergeSkipsUnreadableFiles) {
    folder.write("a.txt", "A");
    ASSERT_EQ(::symlink((folder / "gone").c_str(), (folder / "b.txt").c_str()), 0);
    folder.write("c.txt", "C");
    run(BatchOperation::MergeIntoSummary);
    EXPECT_EQ(folder.read(summaryFileName()), "AC");
    EXPECT_EQ(progress, (std::vector<int>{333, 666, 1000}));
}

TEST(BatchFolder, aPipeIsNeitherReadNorWrittenAndNothingWaits) {
    TestFolder folder;
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    const BatchFolder open(folder.path());
    EXPECT_FALSE(open.openForReading("pipe").isOpen());
    EXPECT_FALSE(open.writeFile("pipe", BatchFolder::WriteMode::Append, "x"));
    EXPECT_FALSE(open.writeFile("pipe", BatchFolder::WriteMode::Replace, "x"));
    EXPECT_FALSE(openRegularFile(folder / "pipe").isOpen());
}

TEST_F(BatchOperations, missingFolderListsNothing) {
    folder.write("a.txt", "A");
    set(BatchField::Folder, folder / "missing");
    for (const BatchOperation operation :
         {BatchOperation::RenameToSeries, BatchOperation::ChangeExtension,
          BatchOperation::DeleteFiles}) {
        set(BatchField::Parameter, "x");
        run(operation);
        EXPECT_TRUE(progress.empty());
    }
    run(BatchOperation::MergeIntoSummary);
    EXPECT_EQ(folder.names(), Names{"a.txt"});
}

// The chooser's six items name the six operations in their order; any other index (no item
// chosen) names none, so nothing runs.
TEST(BatchOperationIndex, onlyTheSixItemsNameAnOperation) {
    for (int index = 0; index < 6; ++index) {
        EXPECT_EQ(batchOperationAt(index), static_cast<BatchOperation>(index)) << index;
    }
    for (const int index : {-1, 6, 100}) {
        EXPECT_EQ(batchOperationAt(index), std::nullopt) << index;
    }
}

} // namespace

namespace {

// Hostile entries under the names a run writes: a link to a file outside the folder, a link
// to a missing file outside, a pipe, a folder. None is written through, nothing outside
// changes, and the run goes on with the other files.
struct HostileTargetCase {
    const char* name;
    BatchOperation operation;
    std::function<void(BatchOperations&)> arrange;
    std::function<void(BatchOperations&)> check;
};

constexpr const char* kOutsideBytes = "outside, never to be touched\r\n";

class HostileTargets : public BatchOperations,
                       public ::testing::WithParamInterface<HostileTargetCase> {
public:
    void linkTo(const Text& name, const Text& target) {
        ASSERT_EQ(::symlink(target.c_str(), nativeName(folder / name)->c_str()), 0);
    }
    Text linkTarget(const Text& name) {
        char target[4096];
        const ssize_t length =
            ::readlink(nativeName(folder / name)->c_str(), target, sizeof target);
        return length < 0 ? Text() : Text(target, static_cast<std::size_t>(length));
    }

    TestFolder outside;
};

void expectNoTemporaryFileIn(const TestFolder& folder) {
    for (const Text& name : folder.names()) {
        EXPECT_NE(name.front(), '.') << name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Targets, HostileTargets,
    ::testing::Values(
        HostileTargetCase{"generate_over_a_link", BatchOperation::GenerateFiles,
                          [](BatchOperations& t) {
                              auto& self = static_cast<HostileTargets&>(t);
                              self.linkTo("1.txt", self.outside / "keep.txt");
                              t.set(BatchField::Parameter, "2");
                              t.set(BatchField::Content, "new");
                          },
                          [](BatchOperations& t) {
                              auto& self = static_cast<HostileTargets&>(t);
                              EXPECT_EQ(self.linkTarget("1.txt"), self.outside / "keep.txt");
                              EXPECT_EQ(t.folder.read("2.txt"), "new");
                              EXPECT_EQ(t.progress, (std::vector<int>{500, 1000}));
                          }},
        HostileTargetCase{"generate_over_a_dangling_link", BatchOperation::GenerateFiles,
                          [](BatchOperations& t) {
                              auto& self = static_cast<HostileTargets&>(t);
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
                              ASSERT_EQ(::mkfifo((t.folder / "1.txt").c_str(), 0600), 0);
                              t.set(BatchField::Parameter, "2");
                              t.set(BatchField::Content, "new");
                          },
                          [](BatchOperations& t) { EXPECT_EQ(t.folder.read("2.txt"), "new"); }},
        HostileTargetCase{"merge_into_a_linked_summary", BatchOperation::MergeIntoSummary,
                          [](BatchOperations& t) {
                              auto& self = static_cast<HostileTargets&>(t);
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
                              expectNoTemporaryFileIn(t.folder);
                          }},
        HostileTargetCase{"merge_into_a_summary_that_is_a_folder", BatchOperation::MergeIntoSummary,
                          [](BatchOperations& t) {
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
                              t.folder.write("source.md", "evil x\r\nok y\r\nevil z");
                              t.set(BatchField::Folder, t.folder / "source.md");
                          },
                          [](BatchOperations& t) {
                              auto& self = static_cast<HostileTargets&>(t);
                              EXPECT_EQ(self.linkTarget("evil.TXT"), self.outside / "keep.txt");
                              EXPECT_EQ(t.folder.read("ok.TXT"), "ok\r\ny\r\n");
                              EXPECT_EQ(t.progress.back(), 1000);
                          }},
        HostileTargetCase{
            "split_into_a_pipe", BatchOperation::SplitLinesIntoFiles,
            [](BatchOperations& t) {
                ASSERT_EQ(::mkfifo((t.folder / "p.TXT").c_str(), 0600), 0);
                t.folder.write("source.md", "p x\r\nok y");
                t.set(BatchField::Folder, t.folder / "source.md");
            },
            [](BatchOperations& t) { EXPECT_EQ(t.folder.read("ok.TXT"), "ok\r\ny\r\n"); }},
        HostileTargetCase{"delete_removes_the_link_only", BatchOperation::DeleteFiles,
                          [](BatchOperations& t) {
                              auto& self = static_cast<HostileTargets&>(t);
                              self.linkTo("d.txt", self.outside / "keep.txt");
                          },
                          [](BatchOperations& t) { EXPECT_FALSE(t.folder.exists("d.txt")); }},
        HostileTargetCase{"rename_moves_the_link_itself", BatchOperation::RenameToSeries,
                          [](BatchOperations& t) {
                              auto& self = static_cast<HostileTargets&>(t);
                              self.linkTo("a.txt", self.outside / "keep.txt");
                              t.set(BatchField::Parameter, "p");
                          },
                          [](BatchOperations& t) {
                              auto& self = static_cast<HostileTargets&>(t);
                              EXPECT_EQ(self.linkTarget("p1.txt"), self.outside / "keep.txt");
                          }}),
    [](const auto& info) { return std::string(info.param.name); });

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
    if (::geteuid() != 0) {
        GTEST_SKIP() << "giving a link to another user needs the superuser";
    }
    TestFolder outside;
    outside.write("private.txt", "private");
    outside.write("mine.txt", "mine");
    ASSERT_EQ(::symlink((outside / "private.txt").c_str(), (folder / "a.txt").c_str()), 0);
    ASSERT_EQ(::lchown((folder / "a.txt").c_str(), 65534, 65534), 0);
    ASSERT_EQ(::symlink((outside / "mine.txt").c_str(), (folder / "b.txt").c_str()), 0);
    folder.write("c.txt", "C");
    run(BatchOperation::MergeIntoSummary);
    EXPECT_EQ(folder.read(summaryFileName()), "mineC");
    EXPECT_EQ(progress, (std::vector<int>{333, 666, 1000}));
}

TEST_F(BatchOperations, mergeReplacesTheSummaryKeepingItsPermissions) {
    folder.write(summaryFileName(), "old");
    const std::string summary = *nativeName(folder / summaryFileName());
    ASSERT_EQ(::chmod(summary.c_str(), 0640), 0);
    folder.write("a.txt", "A");
    set(BatchField::Type, "txt");
    run(BatchOperation::MergeIntoSummary);
    EXPECT_EQ(folder.read(summaryFileName()), "Aold");
    struct stat status {};
    ASSERT_EQ(::stat(summary.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    expectNoTemporaryFileIn(folder);
}

// Texts that become part of new names and would lead out of the folder are refused before
// anything is touched; texts that cannot lead anywhere else go through.
struct NameTextCase {
    const char* name;
    BatchOperation operation;
    Text type;
    Text parameter;
    const char* refusal; // UTF-8; null when the run goes on
    std::vector<Text> namesAfter;
};

class NameTexts : public BatchOperations, public ::testing::WithParamInterface<NameTextCase> {};

INSTANTIATE_TEST_SUITE_P(
    Texts, NameTexts,
    ::testing::Values(NameTextCase{"prefix_climbing_out",
                                   BatchOperation::RenameToSeries,
                                   "txt",
                                   "../../out/esc",
                                   "前缀名不能包含“/”：文件只能在所选目录中改名，请重新输入！",
                                   {"a.txt", "b.txt"}},
                      NameTextCase{"prefix_into_a_sub_folder",
                                   BatchOperation::RenameToSeries,
                                   "txt",
                                   "sub/x",
                                   "前缀名不能包含“/”：文件只能在所选目录中改名，请重新输入！",
                                   {"a.txt", "b.txt"}},
                      NameTextCase{"rename_type_with_a_separator",
                                   BatchOperation::RenameToSeries,
                                   "txt/..",
                                   "x",
                                   "文件类型不能包含“/”：文件只能在所选目录中改名，请重新输入！",
                                   {"a.txt", "b.txt"}},
                      NameTextCase{"extension_climbing_out",
                                   BatchOperation::ChangeExtension,
                                   "txt",
                                   "/../esc",
                                   "新扩展名不能包含“/”：文件只能在所选目录中改名，请重新输入！",
                                   {"a.txt", "b.txt"}},
                      NameTextCase{"extension_with_a_separator_inside",
                                   BatchOperation::ChangeExtension,
                                   "txt",
                                   "x/y",
                                   "新扩展名不能包含“/”：文件只能在所选目录中改名，请重新输入！",
                                   {"a.txt", "b.txt"}},
                      NameTextCase{"generated_type_climbing_out",
                                   BatchOperation::GenerateFiles,
                                   "/../../esc",
                                   "2",
                                   "文件类型不能包含“/”：文件只能在所选目录中生成，请重新输入！",
                                   {"a.txt", "b.txt"}},
                      NameTextCase{"generated_type_after_a_byte_of_no_character",
                                   BatchOperation::GenerateFiles,
                                   "\x81/x",
                                   "1",
                                   "文件类型不能包含“/”：文件只能在所选目录中生成，请重新输入！",
                                   {"a.txt", "b.txt"}},
                      NameTextCase{"dots_in_a_prefix_stay_a_name",
                                   BatchOperation::RenameToSeries,
                                   "txt",
                                   "..",
                                   nullptr,
                                   {"..1.txt", "..2.txt"}},
                      NameTextCase{"dots_as_a_type_stay_a_name",
                                   BatchOperation::GenerateFiles,
                                   "..",
                                   "1",
                                   nullptr,
                                   {"1...", "a.txt", "b.txt"}},
                      NameTextCase{"a_type_that_only_filters_is_no_name",
                                   BatchOperation::DeleteFiles,
                                   "a/b",
                                   "",
                                   nullptr,
                                   {"a.txt", "b.txt"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(NameTexts, refusedBeforeAnythingIsTouched) {
    folder.makeFolder("sub");
    folder.write("a.txt", "A");
    folder.write("b.txt", "B");
    set(BatchField::Type, GetParam().type);
    set(BatchField::Parameter, GetParam().parameter);
    run(GetParam().operation);
    std::vector<Text> expected = GetParam().namesAfter;
    expected.push_back("sub");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folder.names(), expected);
    EXPECT_TRUE(TestFolder::namesIn(folder / "sub").empty());
    if (GetParam().refusal) {
        EXPECT_EQ(refusals, std::vector<Text>{gbkFromUtf8(GetParam().refusal)});
        EXPECT_TRUE(progress.empty());
        EXPECT_EQ(folder.read("a.txt"), "A");
        EXPECT_EQ(refusalOfNames(GetParam().operation, GetParam().type, GetParam().parameter),
                  gbkFromUtf8(GetParam().refusal));
    } else {
        EXPECT_TRUE(refusals.empty());
    }
}

} // namespace
