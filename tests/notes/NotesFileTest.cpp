/*
 * Tests the notes file and the store built on it: the bytes a save writes, how a file's text
 * parses back into rows, the size and row limits that make a read refuse a file, the atomic
 * replacement of the file, and the NotesStore rules for closing, for saving over a file changed on
 * disk and for keeping a recovery copy of unsaved notes. Most cases run in the NotesFolder
 * fixture, whose path(), fileName() and recoveryName() name files in a scratch folder. The store
 * tests keep one order: read, then rememberRead with the rows it gave, then save, mayClose or
 * keepUnsavedNotes, since later lists and the disk are compared with what was remembered. Answers
 * are queued in choiceAnswers and messageAnswers, and the boxes shown are checked through boxes();
 * calls.clear() starts a new count.
 */
#include "core/notes/NotesFile.h"
#include "FakeDialogs.h"
#include "NotesFolder.h"
#include "core/common/GbkCodec.h"
#include "core/notes/NotesStore.h"
#include "core/notes/ReplaceFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>

namespace {

using namespace notes_test;

// --- The bytes a save writes ---

TEST_F(NotesFolder, EmptyListIsTheHeaderLineAloneFourteenBytes) {
    // writeNotesFile reports whether the write worked; with no rows it still writes the header
    // line.
    ASSERT_TRUE(writeNotesFile(path(), {}));
    EXPECT_EQ(bytesOf(fileName()), kHeaderBytes);
    // The size check pins the header's length, so changing the header means changing this number
    // as well.
    EXPECT_EQ(bytesOf(fileName()).size(), 14u);
}

// Each row is written as number, "=", title, separator, content, separator, remark, CR LF.
TEST_F(NotesFolder, RowsAreWrittenAsGbkWithSeparatorsAndCrLf) {
    // The second row has every cell empty, yet its line still carries the "=" and both separators.
    ASSERT_TRUE(writeNotesFile(path(), {row("1", "标题", "内容", "备注"), row("", "", "", "")}));
    // The expected bytes give the same four cells in the file's double-byte encoding.
    EXPECT_EQ(bytesOf(fileName()), kHeaderBytes +
                                       "1=\xB1\xEA\xCC\xE2\xA3\xAC\xC4\xDA\xC8\xDD\xA3\xAC"
                                       "\xB1\xB8\xD7\xA2\r\n"
                                       "=\xA3\xAC\xA3\xAC\r\n");
}

// Cells go out byte for byte: an "=", a separator, a backslash, "%" and a NUL inside a cell are
// written as they are, with nothing added around them.
TEST_F(NotesFolder, CellsAreWrittenWithoutEscaping) {
    // bytes() keeps the embedded NUL. The literal is split after the separator because "c" is a
    // hex digit and would otherwise extend the hex escape.
    const Text awkward = bytes("a=b\xA3\xAC"
                               "c\\n%\0d");
    // The same awkward text goes into all four cells, so each cell's place in the line is checked.
    ASSERT_TRUE(writeNotesFile(path(), {{awkward, awkward, awkward, awkward}}));
    EXPECT_EQ(bytesOf(fileName()), kHeaderBytes + awkward + "=" + awkward + "\xA3\xAC" + awkward +
                                       "\xA3\xAC" + awkward + "\r\n");
}

// The folders on the way to the file do not exist yet; the save has to create each of them.
TEST_F(NotesFolder, MissingDocumentsFolderIsCreatedOnSave) {
    const std::string deeper = folderPath() + "/not/yet/there/test.txt";
    // gbkFromUtf8 turns the test's UTF-8 path into the encoding the notes functions take.
    ASSERT_TRUE(writeNotesFile(gbkFromUtf8(deeper), {row("0", "t", "c", "r")}));
    EXPECT_EQ(bytesOf(deeper), kHeaderBytes + "0=t\xA3\xAC"
                                              "c\xA3\xAC"
                                              "r\r\n");
}

// --- Save, then read ---

struct RoundTripCase {
    // The name becomes the test's suffix through the naming lambda at the instantiation.
    const char* name;
    std::vector<NoteRow> rows;
};

class RoundTrip : public NotesFolder, public ::testing::WithParamInterface<RoundTripCase> {};

// Writes the rows, then reads the same path. content.read says whether the file was read at all,
// and content.rows holds what it gave.
TEST_P(RoundTrip, ReadingGivesBackTheSavedCells) {
    ASSERT_TRUE(writeNotesFile(path(), GetParam().rows));
    const NotesFileContent content = readNotesFile(path());
    EXPECT_EQ(content.read, NotesFileRead::Read);
    EXPECT_EQ(content.rows, GetParam().rows);
}

// The content cases require this split: the title runs to the first separator; with two or more
// separators the remark follows the last one and the content lies between. So "清单" with content
// "一，二，，三" and an empty remark is written as 清单，一，二，，三， and reads back whole.
INSTANTIATE_TEST_SUITE_P(
    NotesFile, RoundTrip,
    ::testing::Values(
        RoundTripCase{"no_rows", {}},
        RoundTripCase{"chinese_cells_with_remark",
                      {row("1", "买菜", "白菜两颗", "周六"), row("2", "会议", "三点", "")}},
        RoundTripCase{"all_cells_empty", {row("", "", "", ""), row("", "", "", "")}},
        RoundTripCase{"only_remark", {row("", "", "", "只有备注")}},
        RoundTripCase{"content_holding_commas", {row("3", "清单", "一，二，，三", "")}},
        RoundTripCase{"content_ending_in_comma", {row("4", "题", "内容，", "")}},
        RoundTripCase{"equals_behind_the_number", {row("5", "a=b", "x==y", "=")}},
        RoundTripCase{"nul_and_control_bytes", {{"6", bytes("t\0t"), "\t\x01", "\x0B\x0C\x7F"}}},
        // A lead byte in front of the line end stands alone and keeps the line end.
        RoundTripCase{"cells_ending_in_a_lone_lead_byte",
                      {{"7", "a", "b", "\xB0"}, {"8", "", "", ""}}},
        RoundTripCase{"characters_outside_gbk", {row("7", "𠀀", "😀", "€")}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Reading a file's bytes ---

struct ParseCase {
    // Shares the naming lambda with the other parameter structs.
    const char* name;
    // The file's raw bytes, header line included.
    std::string text;
    std::vector<NoteRow> rows;
};

// No folder is needed here; these cases parse text held in memory.
class Parse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(Parse, GivesTheseRows) {
    // The one-argument parseNotesText returns the rows themselves; the form with a row limit, used
    // further down, returns an optional.
    EXPECT_EQ(parseNotesText(GetParam().text), GetParam().rows);
}

// An empty line gives a row of four empty cells. In lf_then_cr_are_two_line_ends, "h" ends at the
// LF, the CR then ends an empty line, and "1=a" follows. In the boundary case the bytes pair up
// from the start of the line, so the first "=" is the second byte of a pair and only the second
// "=" splits; after it, the separator's two bytes always fall in different pairs, so everything
// after the "=" becomes the title.
INSTANTIATE_TEST_SUITE_P(
    NotesFile, Parse,
    ::testing::Values(
        ParseCase{"empty_file", "", {}}, ParseCase{"header_only", kHeaderBytes, {}},
        ParseCase{"header_without_line_end", "[x]", {}},
        ParseCase{"last_line_without_line_end",
                  kHeaderBytes + "1=a\xA3\xAC"
                                 "b\xA3\xAC"
                                 "c",
                  {row("1", "a", "b", "c")}},
        // The first line is skipped whatever it holds, so a file without the header loses its
        // first note.
        ParseCase{"no_header_loses_first_line",
                  "1=a\xA3\xAC"
                  "b\xA3\xAC\r\n2=c\xA3\xAC"
                  "d\xA3\xAC\r\n",
                  {row("2", "c", "d", "")}},
        ParseCase{"two_pieces_are_title_and_content",
                  "h\r\n1=a\xA3\xAC"
                  "b\r\n",
                  {row("1", "a", "b", "")}},
        ParseCase{"one_piece_is_the_title", "h\r\n1=a\r\n", {row("1", "a", "", "")}},
        ParseCase{"nothing_after_equals", "h\r\n9=\r\n", {row("9", "", "", "")}},
        ParseCase{"second_equals_stays_in_the_title",
                  "h\r\n1=a=b\xA3\xAC"
                  "c\xA3\xAC\r\n",
                  {row("1", "a=b", "c", "")}},
        ParseCase{"empty_number",
                  "h\r\n=a\xA3\xAC"
                  "b\xA3\xAC\r\n",
                  {row("", "a", "b", "")}},
        // Lines that a save never writes still give their row, keep their text, and do not stop
        // the lines after them.
        ParseCase{"line_without_equals_keeps_its_text",
                  "h\r\nfree text\r\n2=t\xA3\xAC"
                  "c\xA3\xAC"
                  "r\r\n",
                  {row("free text", "", "", ""), row("2", "t", "c", "r")}},
        ParseCase{"empty_line_between_notes",
                  "h\r\n1=a\xA3\xAC\xA3\xAC\r\n\r\n2=b\xA3\xAC\xA3\xAC\r\n",
                  {row("1", "a", "", ""), row("", "", "", ""), row("2", "b", "", "")}},
        ParseCase{"nul_in_the_middle",
                  bytes("h\r\n1=a\0z\xA3\xAC\xA3\xAC\r\n2=b\xA3\xAC\xA3\xAC\r\n"),
                  {{"1", bytes("a\0z"), "", ""}, row("2", "b", "", "")}},
        // A lone LF or CR ends a line as CR LF does, so a cell never holds a line break.
        ParseCase{"lone_line_breaks_end_lines",
                  "h\r\n1=a\nb\xA3\xAC\r\xA3\xAC\r\n",
                  {{"1", "a", "", ""}, {"b\xA3\xAC", "", "", ""}, {"\xA3\xAC", "", "", ""}}},
        ParseCase{"lf_then_cr_are_two_line_ends",
                  "h\n\r1=a\r\n",
                  {row("", "", "", ""), row("1", "a", "", "")}},
        ParseCase{"lead_byte_before_a_line_end_stands_alone",
                  "h\r\n1=\xB0\r\n2=\xB0\n3=\xB0\r",
                  {{"1", "\xB0", "", ""}, {"2", "\xB0", "", ""}, {"3", "\xB0", "", ""}}},
        // "=" never matches the second byte of a double-byte character, "，" never across two.
        ParseCase{"separators_only_on_character_boundaries",
                  "h\r\n\x81==\xB0\xA3\xAC\xA3\xAC\xA3\r\n",
                  {{"\x81=", "\xB0\xA3\xAC\xA3\xAC\xA3", "", ""}}},
        ParseCase{"lone_lead_byte_at_the_end", "h\r\n1=\xB0", {{"1", "\xB0", "", ""}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Each call reads the file afresh. A missing file counts as read with no rows, and its stamp
// records that no file was there; the ChangedOnDisk "appeared" case depends on that.
TEST_F(NotesFolder, MissingFileReadsAsNoRowsAndFolderInPlaceOfTheFileAsUnreadable) {
    EXPECT_TRUE(readNotesFile(path()).rows.empty());
    EXPECT_EQ(readNotesFile(path()).read, NotesFileRead::Read);
    EXPECT_FALSE(readNotesFile(path()).stamp.exists);
    // An empty path reads the same way as a missing file.
    EXPECT_EQ(readNotesFile({}).read, NotesFileRead::Read);
    // A folder with the file's name can't be read as a file, so this read is marked Unreadable
    // rather than Read.
    std::filesystem::create_directories(fsPath(fileName()));
    EXPECT_TRUE(readNotesFile(path()).rows.empty());
    EXPECT_EQ(readNotesFile(path()).read, NotesFileRead::Unreadable);
}

// --- Files beyond the limits are refused unread ---

struct LimitCase {
    const char* name;
    std::uint64_t bytes;  // the file's size: a sparse file of NUL bytes behind the text below
    std::size_t lineEnds; // rows: this many CR LF after the header line
    // Whether the read has to come back TooLarge.
    bool refused;
};

// Each case writes its file into the scratch folder of the NotesFolder fixture.
class Limits : public NotesFolder, public ::testing::WithParamInterface<LimitCase> {};

// A refused read has to leave the file exactly as it found it, in size and in modification time.
TEST_P(Limits, FileBeyondALimitIsRefusedAndLeftAsItIs) {
    std::string text = kHeaderBytes;
    for (std::size_t i = 0; i < GetParam().lineEnds; ++i) {
        text += "\r\n";
    }
    putFile(fileName(), text);
    // A size of 0 leaves the file as written, so only the row count is tested.
    if (GetParam().bytes > 0) {
        ASSERT_TRUE(growFile(fileName(), GetParam().bytes));
    }
    // Taken before the read, so that a truncating or touching read would show.
    const std::uint64_t sizeBefore = fileSize(fileName());
    const std::filesystem::file_time_type timeBefore =
        std::filesystem::last_write_time(fsPath(fileName()));

    const NotesFileContent content = readNotesFile(path());

    // TooLarge exactly when the case expects a refusal, and Read or another result otherwise.
    EXPECT_EQ(content.read == NotesFileRead::TooLarge, GetParam().refused);
    if (GetParam().refused) {
        EXPECT_TRUE(content.rows.empty());
    } else {
        // The NUL bytes behind the last line end make one more row.
        const std::size_t sparseRow = GetParam().bytes > text.size() ? 1 : 0;
        // For at_the_byte_limit: 3 line ends plus the NUL tail give 4 rows.
        EXPECT_EQ(content.rows.size(), GetParam().lineEnds + sparseRow);
    }
    // The checks below hold for refused and read files alike.
    EXPECT_EQ(fileSize(fileName()), sizeBefore);
    EXPECT_EQ(std::filesystem::last_write_time(fsPath(fileName())), timeBefore);
}

// 8 << 30 is 8589934592 bytes. The file is sparse, so it costs little disk space even though it is
// far over the limit. The row cases add no bytes: kNotesRowLimit line ends give exactly
// kNotesRowLimit rows.
INSTANTIATE_TEST_SUITE_P(
    NotesFile, Limits,
    ::testing::Values(LimitCase{"at_the_byte_limit", kNotesFileByteLimit, 3, false},
                      LimitCase{"one_byte_over", kNotesFileByteLimit + 1, 3, true},
                      LimitCase{"eight_gib_sparse", std::uint64_t{8} << 30, 3, true},
                      LimitCase{"at_the_row_limit", 0, kNotesRowLimit, false},
                      LimitCase{"one_row_over", 0, kNotesRowLimit + 1, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Every line end counts, behind a lead byte too, whichever kind it is.
TEST(NotesFileLimits, RowsAreCountedAsTheyAreRead) {
    // A header line, then three lines that each hold a lone lead byte and end with a different
    // kind of line end.
    std::string text = "h\r\n";
    for (const char* lineEnd : {"\r\n", "\n", "\r"}) {
        text += std::string("\xB0") + lineEnd;
    }
    // A limit equal to the row count gives the same rows as no limit at all.
    EXPECT_EQ(parseNotesText(text, 3), parseNotesText(text));
    EXPECT_EQ(parseNotesText(text).size(), 3u);
    // One row over the limit gives no list at all, rather than a shortened one.
    EXPECT_FALSE(parseNotesText(text, 2));
    EXPECT_EQ(parseNotesText("h\r\n1\r\n2\r\n", 2)->size(), 2u);
    // The unended "3" still counts as a row, which makes three and goes over a limit of 2.
    EXPECT_FALSE(parseNotesText("h\r\n1\r\n2\r\n3", 2));
    // With a limit of 0, a single row is already too many.
    EXPECT_EQ(parseNotesText("h\r\n1\r\n2\r\n", 0), std::nullopt);
    // A header alone has no rows, so even a limit of 0 gives an empty list rather than nullopt.
    EXPECT_EQ(parseNotesText("h\r\n", 0), std::vector<NoteRow>{});
}

// --- A save that cannot write keeps the earlier file ---

TEST_F(FailedSave, SuccessIsReportedWithTheInformationIcon) {
    // The fixture's save helper returns the box the save showed; here the path is writable, so the
    // save succeeds.
    const DialogCall box = save(path());
    EXPECT_EQ(box.text, g("保存成功"));
    EXPECT_EQ(box.title, g("提示信息："));
    EXPECT_EQ(box.style, MessageStyle::Ok | MessageStyle::IconInformation);
    // The helper saves one row, so the file holds the header and that row's line.
    EXPECT_EQ(bytesOf(fileName()), kHeaderBytes + g("1=新的，内容，") + "\r\n");
}

// Replacing the file itself, on each platform's own calls: the name holds the old bytes or the
// new ones, and no temporary file is left beside it either way.
struct ReplaceCase {
    const char* name;
    // The "/" marker is checked before the text is used as bytes.
    const char* before; // the file's bytes first; nullptr: no file, "/": a folder in its place
    // Whether replaceFileAtomically must report success.
    bool replaced;
};

class ReplaceFile : public NotesFolder, public ::testing::WithParamInterface<ReplaceCase> {};

// The tests cover no file yet, a longer file that the new bytes must not leave a tail of, an empty
// file, and a folder that can't be replaced.
TEST_P(ReplaceFile, NameHoldsTheOldBytesOrTheNewAndNothingIsLeftBeside) {
    const ReplaceCase& c = GetParam();
    const std::string documents = folderPath() + "/Documents";
    // The folder has to exist beforehand, because replaceFileAtomically is called directly and not
    // through a save.
    std::filesystem::create_directories(fsPath(documents));
    if (c.before != nullptr && std::string_view(c.before) == "/") {
        std::filesystem::create_directories(fsPath(fileName()));
    } else if (c.before != nullptr) {
        putFile(fileName(), c.before);
    }
    const std::string native = fileName();

    // The NUL and CR LF in the new bytes show they are written in full and unchanged.
    EXPECT_EQ(replaceFileAtomically(native, bytes("new\0bytes\r\n")), c.replaced);

    if (c.replaced) {
        EXPECT_EQ(bytesOf(fileName()), bytes("new\0bytes\r\n"));
    } else if (c.before != nullptr && std::string_view(c.before) == "/") {
        EXPECT_TRUE(std::filesystem::is_directory(fsPath(fileName())));
    }
    // A single entry: any temporary file has been renamed into place or removed.
    EXPECT_EQ(entriesOfFolder(), std::vector<std::string>{"test.txt"});
}

INSTANTIATE_TEST_SUITE_P(NotesFile, ReplaceFile,
                         ::testing::Values(ReplaceCase{"no_file_yet", nullptr, true},
                                           ReplaceCase{"longer_file", "older and longer", true},
                                           ReplaceCase{"empty_file", "", true},
                                           ReplaceCase{"folder_in_its_place", "/", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A plain file stands where a folder of the path should be, so the folders can't be created and
// the save fails.
TEST_F(FailedSave, FileInPlaceOfTheFolderIsReportedAndLeftAlone) {
    const std::string blocker = folderPath() + "/blocker";
    putFile(blocker, "not a folder");
    expectFailureBox(save(gbkFromUtf8(blocker + "/test.txt")));
    // The failed save must neither replace nor change the blocking file.
    EXPECT_EQ(bytesOf(blocker), "not a folder");
}

TEST_F(FailedSave, UnknownDocumentsFolderIsReportedAsFailure) {
    // notesFilePath with no documents folder gives a path that no save can write to, and the
    // failure is reported.
    expectFailureBox(save(notesFilePath({})));
}

// --- Before closing: the store's rule, without a window ---

enum class CloseAnswer { SaveAndClose = 0, CloseWithoutSaving = 1, Stay = 2 };

struct StoreCloseCase {
    const char* name;
    // The existing comment gives the reason: with no rows, only mayCloseWithoutRows can be asked.
    bool rowsGathered; // false: the list's rows could not be gathered (no memory left)
    // A file grown over the byte limit, so that read refuses it and the store remembers it as
    // unread.
    bool fileLeftUnread;
    CloseAnswer answer;
    int replaceAnswer; // the answer to "replace a file never read?", when it is asked
    bool mayClose;
    // Whether the file on disk must end up holding the changed list.
    bool saved;
};

class StoreBeforeClosing : public NotesFolder,
                           public ::testing::WithParamInterface<StoreCloseCase> {};

// Every case shows the choice box first; a save is the only thing that writes the file.
TEST_P(StoreBeforeClosing, ClosesOnlyWhenNothingIsLostUnasked) {
    const StoreCloseCase& c = GetParam();
    const std::string earlier = kHeaderBytes + "0=a\xA3\xAC\xA3\xAC\r\n";
    putFile(fileName(), earlier);
    NotesStore store(path());
    FakeDialogs dialogs;
    // A file over the limit makes read return nothing, so nothing is remembered, and a save over
    // it must ask first.
    if (c.fileLeftUnread) {
        ASSERT_TRUE(growFile(fileName(), kNotesFileByteLimit + 1));
        ASSERT_FALSE(store.read(dialogs));
    } else {
        const std::optional<std::vector<NoteRow>> rows = store.read(dialogs);
        ASSERT_TRUE(rows);
        store.rememberRead(*rows);
    }
    // Taken after the read, to show that a close without a save leaves the file byte for byte.
    const std::string before = bytesOf(fileName());
    dialogs.calls.clear();
    // The choice answer is consumed by the close question and the message answer by the replace
    // question, when that is asked.
    dialogs.choiceAnswers = {static_cast<int>(c.answer)};
    dialogs.messageAnswers = {c.replaceAnswer};
    // One row more than the file holds, so the list differs and mayClose has to ask.
    const std::vector<NoteRow> changed{row("0", "a", "", ""), row("1", "new", "", "")};

    // The case decides which entry point is used; mayCloseWithoutRows has no list it could save.
    const bool mayClose =
        c.rowsGathered ? store.mayClose(changed, dialogs) : store.mayCloseWithoutRows(dialogs);

    EXPECT_EQ(mayClose, c.mayClose);
    ASSERT_FALSE(dialogs.boxes().empty());
    // The close question always comes first, ahead of any replace question or failure box.
    EXPECT_EQ(dialogs.boxes().front().kind, DialogCall::Choice);
    if (c.saved) {
        EXPECT_EQ(readNotesFile(path()).rows, changed);
        // After the save the store's remembered rows follow the saved list, and the unread mark is
        // cleared.
        EXPECT_FALSE(store.differsFrom(changed));
        EXPECT_FALSE(store.fileLeftUnread());
    } else {
        EXPECT_EQ(bytesOf(fileName()), before);
    }
    // On the way out only a failure is reported.
    for (const DialogCall& box : dialogs.boxes()) {
        EXPECT_NE(box.text, g("保存成功"));
    }
}

// Cancelling the replace question turns "save and close" into staying, with nothing written.
// Without gathered rows the save choice can't be carried out, so the window stays open and the
// file stays unchanged.
INSTANTIATE_TEST_SUITE_P(
    NotesStore, StoreBeforeClosing,
    ::testing::Values(
        StoreCloseCase{"save", true, false, CloseAnswer::SaveAndClose, 0, true, true},
        StoreCloseCase{"discard", true, false, CloseAnswer::CloseWithoutSaving, 0, true, false},
        StoreCloseCase{"stay", true, false, CloseAnswer::Stay, 0, false, false},
        StoreCloseCase{"save_over_an_unread_file_confirmed", true, true, CloseAnswer::SaveAndClose,
                       MessageAnswer::Ok, true, true},
        StoreCloseCase{"save_over_an_unread_file_cancelled", true, true, CloseAnswer::SaveAndClose,
                       MessageAnswer::Cancel, false, false},
        StoreCloseCase{"rows_not_gathered_save_fails", false, false, CloseAnswer::SaveAndClose, 0,
                       false, false},
        StoreCloseCase{"rows_not_gathered_discard", false, false, CloseAnswer::CloseWithoutSaving,
                       0, true, false},
        StoreCloseCase{"rows_not_gathered_stay", false, false, CloseAnswer::Stay, 0, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A list equal to what was read closes at once, with no box at all.
TEST_F(NotesFolder, UnchangedNotesCloseWithoutAQuestion) {
    putFile(fileName(), kHeaderBytes + "0=a\xA3\xAC\xA3\xAC\r\n");
    NotesStore store(path());
    FakeDialogs dialogs;
    std::optional<std::vector<NoteRow>> rows = store.read(dialogs);
    ASSERT_TRUE(rows);
    store.rememberRead(*rows);
    EXPECT_TRUE(store.mayClose(*rows, dialogs));
    EXPECT_TRUE(dialogs.calls.empty());
}

// --- Line ends of other editors ---

const std::vector<NoteRow> kLineEndRows = {row("1", "甲", "乙", ""), row("2", "丙", "内，容", "丁"),
                                           row("", "", "", ""), row("3", "x", "", "")};

// The lines of kLineEndRows as an editor may have left them, each ended as `ends` says (the
// header's first); an empty end leaves the last line without one.
std::string linesEndedBy(const std::vector<std::string>& ends) {
    // g gives each line in the file's encoding. The empty fourth line is the row of empty cells.
    const std::vector<Text> lines = {g("[自定义名称]"), g("1=甲，乙，"), g("2=丙，内，容，丁"), "",
                                     g("3=x")};
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // at() throws when a case gives fewer than five ends; each case below gives exactly five.
        text += lines[i] + ends.at(i);
    }
    return text;
}

struct LineEndCase {
    const char* name;
    std::vector<std::string> ends;
};

class LineEnds : public NotesFolder, public ::testing::WithParamInterface<LineEndCase> {};

// Reading both directly and through the store shows that every line-end style gives the same rows,
// and that a save rewrites them with CR LF.
TEST_P(LineEnds, ReadToTheSameRowsAndSaveBackWithCrLf) {
    putFile(fileName(), linesEndedBy(GetParam().ends));
    const NotesFileContent content = readNotesFile(path());
    EXPECT_EQ(content.read, NotesFileRead::Read);
    EXPECT_EQ(content.rows, kLineEndRows);

    NotesStore store(path());
    FakeDialogs dialogs;
    const std::optional<std::vector<NoteRow>> rows = store.read(dialogs);
    ASSERT_TRUE(rows);
    store.rememberRead(*rows);
    // rememberRead comes first, so the store sees a file it has read whole and saves without
    // asking.
    ASSERT_TRUE(store.save(*rows, dialogs, SaveReport::FailureOnly));
    EXPECT_TRUE(dialogs.boxes().empty()) << "a file read whole is saved without a question";
    EXPECT_EQ(bytesOf(fileName()), notesFileText(kLineEndRows));
}

// In the last case "3=x" has no line end, yet it still gives its row.
INSTANTIATE_TEST_SUITE_P(
    NotesFile, LineEnds,
    ::testing::Values(LineEndCase{"cr_lf", {"\r\n", "\r\n", "\r\n", "\r\n", "\r\n"}},
                      LineEndCase{"lf", {"\n", "\n", "\n", "\n", "\n"}},
                      LineEndCase{"cr", {"\r", "\r", "\r", "\r", "\r"}},
                      LineEndCase{"mixed", {"\r\n", "\n", "\n", "\r", "\r\n"}},
                      LineEndCase{"mixed_last_line_unended", {"\n", "\r", "\r\n", "\r", ""}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- A file that is there but cannot be read ---

// --- A file that something else changed since it was read or saved ---

enum class Meanwhile {
    Nothing,
    OwnSave,          // this store saved once more
    RewriteSameBytes, // another program wrote what was there
    TouchOnly,        // only the modification time moved
    ChangeSameSize,   // other bytes of the same length
    ChangeOtherSize,  // a note more
    OtherStoreSaves,  // a second running copy of the program saved its own notes
    Remove,           // the file is gone
    Create,           // a file appeared where none was read
};

// One case of a save made after something may have changed the file since this store last read or
// saved it.
struct ChangedCase {
    const char* name;
    // False: the store reads a missing file and remembers that none was there.
    bool fileAtRead;
    Meanwhile meanwhile;
    // Whether the next save must ask before it replaces the file.
    bool asks;
};

class ChangedOnDisk : public NotesFolder, public ::testing::WithParamInterface<ChangedCase> {};

// The cases together show what the check rests on: a new time or the same bytes written again does
// not ask, while other bytes, even of the same size, a removal or a new file do.
TEST_P(ChangedOnDisk, SaveAsksBeforeReplacingAFileSomethingElseChanged) {
    const ChangedCase& c = GetParam();
    const std::string earlier = kHeaderBytes + "0=a\xA3\xAC\xA3\xAC\r\n";
    const std::string other = kHeaderBytes + "0=b\xA3\xAC\xA3\xAC\r\n";
    if (c.fileAtRead) {
        putFile(fileName(), earlier);
    }
    NotesStore store(path());
    FakeDialogs dialogs;
    std::optional<std::vector<NoteRow>> rows = store.read(dialogs);
    ASSERT_TRUE(rows);
    // The remembered state is what later saves compare the disk against.
    store.rememberRead(*rows);
    switch (c.meanwhile) {
    case Meanwhile::Nothing:
        break;
    case Meanwhile::OwnSave:
        // The store's own save updates what it remembers, so the next save finds no foreign
        // change.
        ASSERT_TRUE(store.save({row("9", "own", "", "")}, dialogs, SaveReport::FailureOnly));
        break;
    case Meanwhile::RewriteSameBytes:
        putFile(fileName(), earlier);
        break;
    case Meanwhile::TouchOnly: {
        std::error_code error;
        // An hour back is far beyond any clock's resolution, so the time differs for certain while
        // the bytes stay the same.
        std::filesystem::last_write_time(
            fsPath(fileName()),
            std::filesystem::file_time_type::clock::now() - std::chrono::hours(1), error);
        ASSERT_FALSE(error) << error.message();
        break;
    }
    case Meanwhile::ChangeSameSize:
        putFile(fileName(), other);
        break;
    case Meanwhile::ChangeOtherSize:
        putFile(fileName(), other + "1=c\xA3\xAC\xA3\xAC\r\n");
        break;
    case Meanwhile::OtherStoreSaves: {
        // A second store on the same path reads, adds a row and saves; the first store's memory of
        // the file is now out of date.
        NotesStore second(path());
        FakeDialogs secondDialogs;
        std::optional<std::vector<NoteRow>> secondRows = second.read(secondDialogs);
        ASSERT_TRUE(secondRows);
        second.rememberRead(*secondRows);
        secondRows->push_back(row("1", "second", "", ""));
        ASSERT_TRUE(second.save(*secondRows, secondDialogs, SaveReport::FailureOnly));
        break;
    }
    case Meanwhile::Remove:
        ASSERT_TRUE(std::filesystem::remove(fsPath(fileName())));
        break;
    case Meanwhile::Create:
        putFile(fileName(), other);
        break;
    }
    // Nothing has been shown yet: the own save used FailureOnly, and its success stays silent.
    ASSERT_TRUE(dialogs.boxes().empty());
    // Kept to show that a cancelled save leaves whatever is on disk now.
    const std::string onDisk = bytesOf(fileName());
    const std::vector<NoteRow> mine{row("0", "a", "", ""), row("1", "mine", "", "")};

    // Cancel is used only if the save asks; in the cases that don't ask, it goes unused.
    dialogs.messageAnswers = {MessageAnswer::Cancel};
    const bool saved = store.save(mine, dialogs, SaveReport::SuccessAndFailure);

    if (!c.asks) {
        EXPECT_TRUE(saved);
        ASSERT_EQ(dialogs.boxes().size(), 1u);
        EXPECT_EQ(dialogs.boxes()[0].text, g("保存成功"));
        EXPECT_EQ(bytesOf(fileName()), notesFileText(mine));
        return;
    }
    // Cancel saves nothing and says nothing else.
    EXPECT_FALSE(saved);
    ASSERT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_EQ(dialogs.boxes()[0].text, kChangedQuestion);
    EXPECT_EQ(dialogs.boxes()[0].title, g("提示信息："));
    EXPECT_EQ(dialogs.boxes()[0].style, MessageStyle::OkCancel | MessageStyle::IconWarning);
    EXPECT_EQ(bytesOf(fileName()), onDisk);
    // A cancelled save does not count the list as saved.
    EXPECT_TRUE(store.differsFrom(mine));

    dialogs.calls.clear();
    // Answering OK writes the file; that question and then the success box make two boxes.
    dialogs.messageAnswers = {MessageAnswer::Ok};
    EXPECT_TRUE(store.save(mine, dialogs, SaveReport::SuccessAndFailure));
    ASSERT_EQ(dialogs.boxes().size(), 2u);
    EXPECT_EQ(dialogs.boxes()[1].text, g("保存成功"));
    EXPECT_EQ(bytesOf(fileName()), notesFileText(mine));

    // The file replaced is the one last saved: the next save asks nothing.
    dialogs.calls.clear();
    // No question this time, because the store now remembers its own write.
    EXPECT_TRUE(store.save(mine, dialogs, SaveReport::FailureOnly));
    EXPECT_TRUE(dialogs.boxes().empty());
}

// Each named case fixes whether the file existed at the read, what happens before the save, and
// whether that save must ask.
INSTANTIATE_TEST_SUITE_P(
    NotesStore, ChangedOnDisk,
    ::testing::Values(
        ChangedCase{"untouched", true, Meanwhile::Nothing, false},
        ChangedCase{"still_missing", false, Meanwhile::Nothing, false},
        ChangedCase{"own_save_in_between", true, Meanwhile::OwnSave, false},
        ChangedCase{"same_bytes_written_again", true, Meanwhile::RewriteSameBytes, false},
        ChangedCase{"only_the_time_moved", true, Meanwhile::TouchOnly, false},
        ChangedCase{"changed_at_the_same_size", true, Meanwhile::ChangeSameSize, true},
        ChangedCase{"changed_size", true, Meanwhile::ChangeOtherSize, true},
        ChangedCase{"second_copy_of_the_program_saved", true, Meanwhile::OtherStoreSaves, true},
        ChangedCase{"removed", true, Meanwhile::Remove, true},
        ChangedCase{"appeared", false, Meanwhile::Create, true}),
    [](const auto& info) { return std::string(info.param.name); });

// --- The recovery copy of unsaved notes ---

class RecoveryCopy : public NotesFolder {
protected:
    // The base SetUp runs first so that the folder exists. The file is then written and read, and
    // the store remembers fileRows as the file's content.
    void SetUp() override {
        NotesFolder::SetUp();
        putFile(fileName(), notesFileText(fileRows));
        std::optional<std::vector<NoteRow>> rows = store.read(dialogs);
        ASSERT_TRUE(rows);
        store.rememberRead(*rows);
    }

    // Existence alone; the copy's bytes are checked where they matter.
    bool copyExists() const { return exists(recoveryName()); }

    const std::vector<NoteRow> fileRows{row("0", "文件里的", "", "")};
    // fileRows plus one row, so this list differs from the file.
    const std::vector<NoteRow> unsaved{row("0", "文件里的", "", ""), row("1", "没保存的", "", "")};
    // This in-class initializer runs when the fixture is constructed, before SetUp has written or
    // read anything.
    NotesStore store{path(), recoveryPath()};
    FakeDialogs dialogs;
};

TEST(RecoveryCopyPath, LiesInTheStateFolderAndIsNoneWithoutOne) {
    // The copy's name is joined onto the state folder given.
    EXPECT_EQ(recoveryCopyPath("/home/u/.local/state/quorvell"),
              "/home/u/.local/state/quorvell/unsaved-notes.txt");
    // No state folder gives an empty path, which means the store keeps no copy.
    EXPECT_EQ(recoveryCopyPath({}), "");
}

// While the list differs from the file the copy holds the list, in the notes file's own
// format; once it is back to the file, the copy goes. The notes file is never written.
TEST_F(RecoveryCopy, FollowsTheListInTheNotesFilesFormat) {
    // A list equal to the file needs no copy, so none is written.
    store.keepUnsavedNotes(fileRows);
    EXPECT_FALSE(copyExists());
    // A differing list is written as a notes file would be, header and all.
    store.keepUnsavedNotes(unsaved);
    EXPECT_EQ(bytesOf(recoveryName()), notesFileText(unsaved));
    const std::vector<NoteRow> emptied;
    // An empty list differs from the file's single row, so it is kept too, as the header line
    // alone.
    store.keepUnsavedNotes(emptied);
    EXPECT_EQ(bytesOf(recoveryName()), kHeaderBytes) << "an emptied list is kept as such";
    // The end-of-program call writes the copy in the same way.
    store.keepUnsavedNotesBeforeEnd(unsaved);
    EXPECT_EQ(bytesOf(recoveryName()), notesFileText(unsaved));
    // Back to the file's rows: the copy is removed again.
    store.keepUnsavedNotes(fileRows);
    EXPECT_FALSE(copyExists());
    // None of these calls wrote the notes file itself.
    EXPECT_EQ(bytesOf(fileName()), notesFileText(fileRows));
    EXPECT_TRUE(dialogs.boxes().empty());

    // With the state folder gone, a store made without a recovery path writes nothing and creates
    // no folder.
    ASSERT_TRUE(std::filesystem::remove_all(fsPath(folderPath() + "/state")) > 0);
    NotesStore withoutStateFolder(path());
    withoutStateFolder.keepUnsavedNotes(unsaved);
    // The one-argument constructor leaves the recovery path empty.
    EXPECT_EQ(withoutStateFolder.recoveryPath(), "");
    EXPECT_FALSE(exists(folderPath() + "/state"));
}

enum class AfterCopy {
    Save,
    SaveCancelled,
    SaveFails,
    CloseSaving,
    CloseWithoutSaving,
    Stay,
    Read
};

struct AfterCopyCase {
    // The name becomes the test's suffix through the naming lambda at the instantiation.
    const char* name;
    AfterCopy action;
    // Whether the copy must still exist afterwards, holding the unsaved list.
    bool copyStays;
};

class WhatBecomesOfTheCopy : public RecoveryCopy,
                             public ::testing::WithParamInterface<AfterCopyCase> {};

// Only a successful save, a read that brings back the file, or a close that saves or gives the
// notes up removes the copy; a cancel, a failed save or staying keeps it.
TEST_P(WhatBecomesOfTheCopy, OnlyASaveOrGivingTheNotesUpRemovesIt) {
    store.keepUnsavedNotes(unsaved);
    ASSERT_TRUE(copyExists());
    switch (GetParam().action) {
    case AfterCopy::Save:
        ASSERT_TRUE(store.save(unsaved, dialogs, SaveReport::SuccessAndFailure));
        break;
    case AfterCopy::SaveCancelled:
        // The file now differs from what was read, so the save asks, and the Cancel answer stops
        // it.
        putFile(fileName(), kHeaderBytes);
        dialogs.messageAnswers = {MessageAnswer::Cancel};
        ASSERT_FALSE(store.save(unsaved, dialogs, SaveReport::SuccessAndFailure));
        break;
    case AfterCopy::SaveFails:
        // A plain file takes the folder's place, so the save can't write and fails.
        ASSERT_TRUE(std::filesystem::remove_all(fsPath(folderPath() + "/Documents")) > 0);
        putFile(folderPath() + "/Documents", "a file where the folder was");
        ASSERT_FALSE(store.save(unsaved, dialogs, SaveReport::SuccessAndFailure));
        break;
    case AfterCopy::CloseSaving:
        // Choice 0 saves and closes, 1 closes without saving, 2 stays.
        dialogs.choiceAnswers = {0};
        ASSERT_TRUE(store.mayClose(unsaved, dialogs));
        break;
    case AfterCopy::CloseWithoutSaving:
        dialogs.choiceAnswers = {1};
        ASSERT_TRUE(store.mayClose(unsaved, dialogs));
        // Given up by the user: whatever ends the program afterwards keeps nothing.
        store.keepUnsavedNotesBeforeEnd(unsaved);
        break;
    case AfterCopy::Stay:
        dialogs.choiceAnswers = {2};
        ASSERT_FALSE(store.mayClose(unsaved, dialogs));
        break;
    case AfterCopy::Read: {
        // "读取" discards the list's changes, and with them the copy once it follows.
        std::optional<std::vector<NoteRow>> rows = store.read(dialogs);
        ASSERT_TRUE(rows);
        store.rememberRead(*rows);
        // The reread rows equal the file, so following them removes the copy.
        store.keepUnsavedNotes(*rows);
        break;
    }
    }
    EXPECT_EQ(copyExists(), GetParam().copyStays);
    if (GetParam().copyStays) {
        // A copy that stays still holds the unsaved list in the notes file's format.
        EXPECT_EQ(bytesOf(recoveryName()), notesFileText(unsaved));
    }
}

// Each named case pairs an action with whether the copy must survive it.
INSTANTIATE_TEST_SUITE_P(
    NotesStore, WhatBecomesOfTheCopy,
    ::testing::Values(AfterCopyCase{"saved", AfterCopy::Save, false},
                      AfterCopyCase{"save_cancelled", AfterCopy::SaveCancelled, true},
                      AfterCopyCase{"save_failed", AfterCopy::SaveFails, true},
                      AfterCopyCase{"saved_on_closing", AfterCopy::CloseSaving, false},
                      AfterCopyCase{"closed_without_saving", AfterCopy::CloseWithoutSaving, false},
                      AfterCopyCase{"stayed", AfterCopy::Stay, true},
                      AfterCopyCase{"read_again", AfterCopy::Read, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Unreadable puts a folder where the copy would be.
enum class CopyAtStart { None, EqualToFile, Differs, Unreadable };

struct OfferCase {
    const char* name;
    CopyAtStart copy;
    // The notes file is grown over the byte limit, so the read refuses it and the list starts
    // empty.
    bool fileTooLarge;
    // The answer to the offer; it is unused when no offer is made.
    int answer; // to the offer, when it is made
    bool offered;
    bool restored;
    bool copyStays;
};

class OfferAtStart : public NotesFolder, public ::testing::WithParamInterface<OfferCase> {};

// A copy is offered only when it can be read and differs from the list. Restoring it keeps the
// copy, because the list still differs from the file; discarding it or finding it equal removes
// the copy.
TEST_P(OfferAtStart, ACopyThatDiffersIsOfferedAndRestoredOrDiscarded) {
    const OfferCase& c = GetParam();
    const std::vector<NoteRow> fileRows{row("0", "文件里的", "", "")};
    const std::vector<NoteRow> copyRows{row("0", "文件里的", "", ""), row("1", "没保存的", "", "")};
    putFile(fileName(), notesFileText(fileRows));
    if (c.fileTooLarge) {
        ASSERT_TRUE(growFile(fileName(), kNotesFileByteLimit + 1));
    }
    switch (c.copy) {
    case CopyAtStart::None:
        break;
    case CopyAtStart::EqualToFile:
        putFile(recoveryName(), notesFileText(fileRows));
        break;
    case CopyAtStart::Differs:
        putFile(recoveryName(), notesFileText(copyRows));
        break;
    case CopyAtStart::Unreadable:
        // A folder in the copy's place can't be read, so it is neither offered nor removed.
        ASSERT_TRUE(std::filesystem::create_directories(fsPath(recoveryName())));
        break;
    }
    NotesStore store(path(), recoveryPath());
    FakeDialogs dialogs;
    std::vector<NoteRow> list;
    // A refused file gives no rows; the list then stays empty and nothing is remembered.
    if (std::optional<std::vector<NoteRow>> rows = store.read(dialogs)) {
        list = *rows;
        store.rememberRead(list);
    }
    // Boxes from the read are cleared, so only the offer is counted.
    dialogs.calls.clear();
    dialogs.messageAnswers = {c.answer};

    // Returns the copy's rows when the user takes them back, and nothing otherwise.
    const std::optional<std::vector<NoteRow>> recovered = store.offerRecoveryCopy(list, dialogs);

    ASSERT_EQ(dialogs.boxes().size(), c.offered ? 1u : 0u);
    if (c.offered) {
        EXPECT_EQ(dialogs.boxes()[0].text, kOfferText);
        EXPECT_EQ(dialogs.boxes()[0].title, g("提示信息："));
        EXPECT_EQ(dialogs.boxes()[0].style, MessageStyle::OkCancel | MessageStyle::IconQuestion);
    }
    EXPECT_EQ(recovered.has_value(), c.restored);
    if (c.restored) {
        // Taken back unsaved: the list differs from the file, so closing asks.
        EXPECT_EQ(*recovered, copyRows);
        EXPECT_TRUE(store.differsFrom(*recovered));
    }
    // For the refused file the restored copy stays too, while the file remains unread.
    EXPECT_EQ(exists(recoveryName()), c.copyStays);
    // Whether the copy was offered, restored or discarded, the notes file keeps its size.
    EXPECT_EQ(fileSize(fileName()),
              c.fileTooLarge ? static_cast<std::uint64_t>(kNotesFileByteLimit + 1)
                             : static_cast<std::uint64_t>(notesFileText(fileRows).size()))
        << "the notes file is written only by a save";
}

// The offer does not depend on the notes file having been read.
INSTANTIATE_TEST_SUITE_P(
    NotesStore, OfferAtStart,
    ::testing::Values(
        OfferCase{"no_copy", CopyAtStart::None, false, MessageAnswer::Ok, false, false, false},
        OfferCase{"copy_equal_to_the_file_goes_unasked", CopyAtStart::EqualToFile, false,
                  MessageAnswer::Ok, false, false, false},
        OfferCase{"restored", CopyAtStart::Differs, false, MessageAnswer::Ok, true, true, true},
        OfferCase{"discarded", CopyAtStart::Differs, false, MessageAnswer::Cancel, true, false,
                  false},
        OfferCase{"offered_beside_a_file_left_unread", CopyAtStart::Differs, true,
                  MessageAnswer::Ok, true, true, true},
        OfferCase{"unreadable_copy_stays_for_later", CopyAtStart::Unreadable, false,
                  MessageAnswer::Ok, false, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The program told to end while the offer is open: the box's answer as it goes no longer
// counts, and the copy stays as it was for the next start.
TEST_F(NotesFolder, AnEndDuringTheOfferLeavesTheCopyForTheNextStart) {
    // There is only a copy and no notes file, so the read gives an empty list.
    const std::vector<NoteRow> copyRows{row("1", "没保存的", "", "")};
    putFile(recoveryName(), notesFileText(copyRows));
    NotesStore store(path(), recoveryPath());
    FakeDialogs dialogs;
    std::optional<std::vector<NoteRow>> rows = store.read(dialogs);
    ASSERT_TRUE(rows);
    store.rememberRead(*rows);
    // duringCall runs while the box is open, as the program's end would arrive then. The rows
    // passed equal the file, which outside an open offer would remove the copy.
    dialogs.duringCall = [&](const DialogCall&) { store.keepUnsavedNotesBeforeEnd(*rows); };
    dialogs.messageAnswers = {MessageAnswer::Cancel};

    // The Cancel answer counts for nothing after the end: no rows come back and the copy is not
    // discarded.
    EXPECT_FALSE(store.offerRecoveryCopy(*rows, dialogs));

    EXPECT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_EQ(bytesOf(recoveryName()), notesFileText(copyRows));
    // After the end, further calls leave the copy alone, both an equal list that would remove it
    // and a differing one that would rewrite it.
    store.keepUnsavedNotes(*rows);
    store.keepUnsavedNotes({row("9", "later", "", "")});
    EXPECT_EQ(bytesOf(recoveryName()), notesFileText(copyRows));
}

} // namespace
