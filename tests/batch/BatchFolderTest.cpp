// The folder's own steps for a file put in place of another in one step, on every platform:
// what an entry is, a new file that never opens what is there, the replacement itself, and a
// summary that a write never reached.

#include "core/batch/BatchFolder.h"
#include "core/batch/ReplacementFile.h"

#include "TestFolder.h"
#include "core/common/GbkCodec.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

struct PlainKindCase {
    const char* name;
    void (*make)(const TestFolder& folder); // puts "entry" in place, or nothing
    BatchFolder::EntryKind kind;
};

class PlainEntryKindOf : public ::testing::TestWithParam<PlainKindCase> {};

TEST_P(PlainEntryKindOf, TellsRegularFilesFromFolders) {
    const TestFolder folder;
    GetParam().make(folder);
    const BatchFolder batchFolder(folder.path());
    EXPECT_EQ(batchFolder.entryKind("entry"), GetParam().kind);
}

INSTANTIATE_TEST_SUITE_P(
    BatchFolder, PlainEntryKindOf,
    ::testing::Values(
        PlainKindCase{"missing", [](const TestFolder&) {}, BatchFolder::EntryKind::Missing},
        PlainKindCase{"regular_file", [](const TestFolder& f) { f.write("entry", "x"); },
                      BatchFolder::EntryKind::RegularFile},
        PlainKindCase{"folder", [](const TestFolder& f) { f.makeFolder("entry"); },
                      BatchFolder::EntryKind::Other}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BatchFolder, CreateNewNeverOpensAFileThatIsThere) {
    const TestFolder folder;
    folder.write("taken", "old");
    const BatchFolder batchFolder(folder.path());
    EXPECT_FALSE(batchFolder.createNew("taken").isOpen());
    EXPECT_EQ(folder.read("taken"), "old");
    const FileDescriptor created = batchFolder.createNew("fresh");
    ASSERT_TRUE(created.isOpen());
    EXPECT_TRUE(writeAll(created.get(), "new"));
    EXPECT_EQ(folder.read("fresh"), "new");
}

TEST(BatchFolder, ReplaceTakesTheOldPlaceInOneStep) {
    const TestFolder folder;
    folder.write("summary", "old");
    folder.write(".summary.new", "new");
    const BatchFolder batchFolder(folder.path());
    ASSERT_TRUE(batchFolder.replace(".summary.new", "summary"));
    EXPECT_EQ(folder.read("summary"), "new");
    EXPECT_FALSE(folder.exists(".summary.new"));
    folder.write(".fresh.new", "fresh");
    ASSERT_TRUE(batchFolder.replace(".fresh.new", "fresh"));
    EXPECT_EQ(folder.read("fresh"), "fresh");
    EXPECT_FALSE(batchFolder.replace("no-such-entry", "summary"));
    EXPECT_EQ(folder.read("summary"), "new");
    EXPECT_EQ(folder.names(), (std::vector<Text>{"fresh", "summary"}));
}

TEST(BatchFolder, ListsFilesOnly) {
    const TestFolder folder;
    folder.write("a.txt", "");
    folder.write("汇总.TXT"_gbk, "");
    folder.makeFolder("sub");
    std::vector<std::string> names;
    ASSERT_TRUE(BatchFolder(folder.path()).listFiles([&](const std::string& name) {
        names.push_back(name);
    }));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a.txt", "\xE6\xB1\x87\xE6\x80\xBB.TXT"}));
    EXPECT_FALSE(BatchFolder("relative").listFiles([](const std::string&) {}));
}

// A name never leaves the folder: every form of a name that leads elsewhere is no entry name.
TEST(BatchFolder, ANameNeverLeavesTheFolder) {
    for (const char* name : {"", ".", "..", "../x", "sub/x", "/x"}) {
        EXPECT_EQ(BatchFolder::entryName(name), std::nullopt) << name;
    }
    EXPECT_EQ(BatchFolder::entryName(Text("a\0b", 3)), std::nullopt);
    EXPECT_EQ(BatchFolder::entryName("..."), "...");
    EXPECT_EQ(BatchFolder::entryName("汇总.TXT"_gbk), "\xE6\xB1\x87\xE6\x80\xBB.TXT");
}

// A replacement that is never committed (a write failed on the way) leaves the old summary
// byte for byte and nothing beside it; a committed one leaves only the new summary.
struct ReplacementCase {
    const char* name;
    const char* old; // null: no summary before
    bool commit;
    std::vector<Text> namesAfter;
    const char* summaryAfter; // null: none
};

class Replacement : public ::testing::TestWithParam<ReplacementCase> {};

TEST_P(Replacement, LosesNothingAndLeavesNoTemporaryFile) {
    const TestFolder folder;
    if (GetParam().old) {
        folder.write("summary", GetParam().old);
    }
    const BatchFolder batchFolder(folder.path());
    {
        ReplacementFile replacement(batchFolder, "summary");
        ASSERT_TRUE(replacement.isOpen());
        ASSERT_TRUE(writeAll(replacement.descriptor(), "new summary"));
        if (GetParam().commit) {
            ASSERT_TRUE(replacement.commit());
        }
        if (GetParam().old) {
            EXPECT_EQ(folder.read("summary"), GetParam().commit ? "new summary" : GetParam().old);
        }
    }
    EXPECT_EQ(folder.names(), GetParam().namesAfter);
    EXPECT_EQ(folder.read("summary"), GetParam().summaryAfter
                                          ? std::optional<std::string>(GetParam().summaryAfter)
                                          : std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    BatchFolder, Replacement,
    ::testing::Values(
        ReplacementCase{"over_an_old_summary", "old", true, {"summary"}, "new summary"},
        ReplacementCase{"first_summary", nullptr, true, {"summary"}, "new summary"},
        ReplacementCase{"failed_over_an_old_summary", "old", false, {"summary"}, "old"},
        ReplacementCase{"failed_first_summary", nullptr, false, {}, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// A run killed while it wrote leaves its temporary file behind; the next replacement of that
// name removes it, but never the file of a writer still at work, nor another name's.
TEST(BatchFolder, AReplacementRemovesOnlyWhatWritersThatAreGoneLeft) {
    const TestFolder folder;
    folder.write("summary", "old");
    const BatchFolder batchFolder(folder.path());
    ReplacementFile atWork(batchFolder, "summary");
    ASSERT_TRUE(atWork.isOpen());
    ASSERT_TRUE(writeAll(atWork.descriptor(), "later summary"));
    const Text left = ".summary.quorvell-k1ll3d00";
    const std::vector<Text> kept = {".other.quorvell-k1ll3d00", ".summary.quorvell-UPPER123",
                                    ".summary.quorvell-short"};
    folder.write(left, "cut off");
    for (const Text& name : kept) {
        folder.write(name, "not a temporary file of the summary");
    }
    {
        ReplacementFile next(batchFolder, "summary");
        ASSERT_TRUE(next.isOpen());
        ASSERT_TRUE(writeAll(next.descriptor(), "new summary"));
        ASSERT_TRUE(next.commit());
    }
    EXPECT_FALSE(folder.exists(left));
    EXPECT_EQ(folder.read("summary"), "new summary");
    ASSERT_TRUE(atWork.commit());
    EXPECT_EQ(folder.read("summary"), "later summary");
    std::vector<Text> expected = kept;
    expected.push_back("summary");
    EXPECT_EQ(folder.names(), expected);
}

TEST(BatchFolder, NoReplacementForAFolderUnderTheName) {
    const TestFolder folder;
    folder.makeFolder("summary");
    const BatchFolder batchFolder(folder.path());
    EXPECT_FALSE(ReplacementFile(batchFolder, "summary").isOpen());
    EXPECT_EQ(folder.names(), std::vector<Text>{"summary"});
}

} // namespace
