/*
 * Drives each batch operation against a real test folder and checks the names, bytes, progress
 * values and pumps it leaves behind. Each test fills the folder with folder.write, sets fields
 * with set, then calls run with one BatchOperation. The fixture collects the reported progress in
 * progress, counts pumps in pumps and gathers refusal texts in refusals. Progress comes in
 * thousandths of the matched files, truncated: three files give 1000/3 = 333, 2000/3 = 666, then
 * 1000. Two parameterized suites cover how GenerateFiles reads its count, and which name texts are
 * refused before any file is touched.
 */
#include "core/batch/BatchOperations.h"

#include "BatchOperationsFixture.h"
#include "core/batch/BatchPaths.h"
#include "core/common/GbkCodec.h"

#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>

namespace {

// Only the three jpg files match, and C.JPG counts despite its case. They are numbered in name
// order with case ignored (a, b, C), so A, B and C land in pic1, pic2 and pic3, and d.txt stays.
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
    // Rename pumps three times for three files, while GenerateFiles below expects no pump at all.
    EXPECT_EQ(pumps, 3);
}

// 1.txt is listed first (digits before letters); moving it onto its own name fails, and
// a.txt takes the next number.
TEST_F(BatchOperations, renameWithEmptyPrefixKeepsBothFiles) {
    folder.write("a.txt", "A");
    folder.write("1.txt", "1");
    run(BatchOperation::RenameToSeries);
    // The fixture's default type matches both .txt files, and with no prefix the series names are
    // the bare numbers.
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
    // The failed move is still counted, so both files report: 500, then 1000.
    EXPECT_EQ(progress, (std::vector<int>{500, 1000}));
}

TEST_F(BatchOperations, renameWithWildcardInPrefixMovesNothing) {
    // Each prefix holds a wildcard or reserved character, so no move succeeds. a.txt is written
    // again on each pass and is still listed, reporting 1000, but it keeps its name.
    for (const char* prefix : {"*", "a?", "x:", "<"}) {
        folder.write("a.txt", "A");
        set(BatchField::Parameter, prefix);
        run(BatchOperation::RenameToSeries);
        EXPECT_EQ(folder.names(), Names{"a.txt"}) << prefix;
        EXPECT_EQ(progress, std::vector<int>{1000}) << prefix;
    }
}

// The prefix and one file name both carry a character with no GBK form. b.txt is listed before the
// other file, so B takes number 1 and E takes 2, and the character must survive into both new
// names.
TEST_F(BatchOperations, renameCarriesNamesOutsideGbk) {
    const Text emoji = gbkFromUtf8("\xF0\x9F\x98\x80");
    folder.write(emoji + ".txt", "E");
    folder.write("b.txt", "B");
    set(BatchField::Parameter, emoji);
    run(BatchOperation::RenameToSeries);
    EXPECT_EQ(folder.read(emoji + "1.txt"), "B");
    EXPECT_EQ(folder.read(emoji + "2.txt"), "E");
    EXPECT_EQ(folder.names().size(), 2u);
}

// Only the part after the last dot of tar.gz is used, so both files end in .gz. The match on txt
// ignores case, which lets b.TXT in.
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
    // An empty extension, one with a space, and one with a separator all stop the run before
    // listing, so progress stays empty. This differs from the rename prefixes above, which still
    // report the listed file.
    for (const char* extension : {"", "a b", "x/y"}) {
        set(BatchField::Parameter, extension);
        run(BatchOperation::ChangeExtension);
        EXPECT_EQ(folder.names(), Names{"a.txt"}) << extension;
        EXPECT_TRUE(progress.empty()) << extension;
    }
}

// a.txt would become a.md, which already exists, so that move fails and both files keep their
// contents. b.txt still becomes b.md, and progress counts both sources.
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

// One count text for GenerateFiles, with the files and progress it should give; name becomes the
// test's suffix.
struct GenerateCase {
    const char* name;
    Text count;
    Names files;
    std::vector<int> progress;
};

// Runs the BatchOperations fixture once for each GenerateCase.
class GenerateFiles : public BatchOperations, public ::testing::WithParamInterface<GenerateCase> {};

// The count is read as a number and cut to its whole part: 2.9 gives two files, a full-width digit
// counts as 3, and .2e1 gives 2. Text, zero or a negative count makes no file and reports no
// progress.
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

// The content's raw bytes must reach each generated file unchanged, and generating pumps no
// events.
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

// The md type names 1.md and 2.md. The existing 1.md is overwritten with the empty content, and
// 3.md lies beyond the count, so it keeps its text.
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

// A count of two billion in a folder that does not exist must end at once rather than try each
// name. The five-second bound checks this, and nothing appears in the test folder.
TEST_F(BatchOperations, generateInAMissingFolderEndsAtOnceWhateverTheCount) {
    set(BatchField::Folder, folder / "missing");
    set(BatchField::Parameter, "2000000000");
    const auto start = std::chrono::steady_clock::now();
    run(BatchOperation::GenerateFiles);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_TRUE(folder.names().empty());
}

// The folder d.txt matches the type but is not a file, so only a.txt and b.TXT are removed,
// reporting 500 and 1000.
TEST_F(BatchOperations, deleteRemovesOnlyMatchingFiles) {
    folder.write("a.txt", "A");
    folder.write("b.TXT", "B");
    folder.write("c.md", "C");
    folder.makeFolder("d.txt");
    run(BatchOperation::DeleteFiles);
    EXPECT_EQ(folder.names(), (Names{"c.md", "d.txt"}));
    EXPECT_EQ(progress, (std::vector<int>{500, 1000}));
}

// The content field comes first, then each file's bytes in name order with nothing added between
// them, whatever their encoding, line ends or NUL bytes. The field is emptied once the summary is
// written.
TEST_F(BatchOperations, mergeAppendsEveryFileByteForByteAfterTheBuffer) {
    folder.write("a.txt", gbkFromUtf8("甲\r\n"));
    folder.write("b.txt", "\xE4\xB9\x99 utf-8, no line end");
    // The explicit length 16 keeps the NUL and the bytes after it, which a plain C string would
    // cut off.
    folder.write("c.txt", std::string("before NUL\0after", 16));
    folder.write("d.txt", "\xFF\xFE\x81");
    set(BatchField::Content, gbkFromUtf8("前言"));
    run(BatchOperation::MergeIntoSummary);
    EXPECT_EQ(folder.read(summaryFileName()),
              gbkFromUtf8("前言甲\r\n") + "\xE4\xB9\x99 utf-8, no line endbefore NUL\xFF\xFE\x81");
    EXPECT_EQ(fields.texts[BatchField::Content], "");
    EXPECT_EQ(progress, (std::vector<int>{250, 500, 750, 1000}));
}

// The first summary matches the txt type, so the second run merges A, B and the old AB, giving
// ABAB.
TEST_F(BatchOperations, mergingTwiceAlsoMergesTheFirstSummary) {
    folder.write("a.txt", "A");
    folder.write("b.txt", "B");
    run(BatchOperation::MergeIntoSummary);
    EXPECT_EQ(folder.read(summaryFileName()), "AB");
    run(BatchOperation::MergeIntoSummary);
    EXPECT_EQ(folder.read(summaryFileName()), "ABAB");
}

// With no md file, the summary holds only the content field. The field is emptied by that run, so
// a second run writes an empty summary.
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

// A folder that does not exist lists nothing, so rename, extension change and delete report no
// progress. The merge writes no summary into the test folder either.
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

// Texts that become part of new names and would lead out of the folder are refused before
// anything is touched; texts that cannot lead anywhere else go through.
struct NameTextCase {
    const char* name;
    BatchOperation operation;
    Text type;
    Text parameter;
    const char* refusal; // UTF-8; null when the run goes on
    // The top-level names expected afterwards; the test itself adds sub.
    std::vector<Text> namesAfter;
};

class NameTexts : public BatchOperations, public ::testing::WithParamInterface<NameTextCase> {};

// A prefix or type holding a separator is refused with a message that names the field and the
// operation. Dots alone pass: type .. with count 1 gives 1 + . + .., which is 1.... A type that
// DeleteFiles only uses to match files is never a name, so a/b passes.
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
    const auto endsInDot = [](const Text& name) { return !name.empty() && name.back() == '.'; };
    if (kPathSeparator == '\\' &&
        std::any_of(GetParam().namesAfter.begin(), GetParam().namesAfter.end(), endsInDot)) {
        GTEST_SKIP() << "Windows drops the dots that end a name; a name that keeps them (made "
                        "through the \\\\?\\ form) is one the standard library's listing "
                        "cannot step past here";
    }
    // sub is where a nested or climbing name could land, so it must stay empty in every case.
    folder.makeFolder("sub");
    folder.write("a.txt", "A");
    folder.write("b.txt", "B");
    set(BatchField::Type, GetParam().type);
    set(BatchField::Parameter, GetParam().parameter);
    run(GetParam().operation);
    // sub is added and the list sorted so it compares with folder.names, which returns names
    // sorted.
    std::vector<Text> expected = GetParam().namesAfter;
    expected.push_back("sub");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folder.names(), expected);
    EXPECT_TRUE(TestFolder::namesIn(folder / "sub").empty());
    if (GetParam().refusal) {
        // The message shows the platform's separator.
        Text refusal = gbkFromUtf8(GetParam().refusal);
        std::replace(refusal.begin(), refusal.end(), '/', kPathSeparator);
        EXPECT_EQ(refusals, std::vector<Text>{refusal});
        EXPECT_TRUE(progress.empty());
        EXPECT_EQ(folder.read("a.txt"), "A");
        // refusalOfNames must give the same text without a run, for the same operation and texts.
        EXPECT_EQ(refusalOfNames(GetParam().operation, GetParam().type, GetParam().parameter),
                  refusal);
    } else {
        // An accepted text raises no refusal.
        EXPECT_TRUE(refusals.empty());
    }
}

} // namespace
