/*
 * Tests the notes page flow's closing, reading and saving through a page whose list is a plain
 * vector, with dialogs answered by FakeDialogs. NotesPageFlowTest builds a fresh folder per test,
 * creates its state folder and constructs the page on it. readFileOf writes and reads a notes file
 * so that each test starts from a read list. The tests then set answers or failure flags, run one
 * operation, and check the box texts, the notes file's bytes, the recovery copy and the page's
 * delay.
 */
#include "core/notes/NotesPageFlow.h"
#include "FakeDialogs.h"
#include "NotesFolder.h"
#include "core/notes/NotesFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace {

using namespace notes_test;

// Box texts the tests compare with the flow's output; they are converted to GBK the same way as
// the texts in NotesFolder.h.
const Text kCloseQuestion = "笔记已修改，尚未保存。退出前要保存吗？"_gbk;
const Text kSaveFailed = "保存失败"_gbk;
const Text kReadOutOfMemory = "内存不足，没有读取笔记文件，文件保持原样。"_gbk;

// A page whose list is a vector: the flow sees only what a page gives it.
class FakeNotesPage final : public NotesPageFlow {
public:
    FakeNotesPage(Dialogs& dialogs, const Text& documentsDir, const Text& stateDir)
        : NotesPageFlow(dialogs, documentsDir, stateDir) {}

    // With rowsRunOutOfMemory set, gathering rows throws std::bad_alloc, so a test can make every
    // operation that needs the list fail at that step.
    std::vector<NoteRow> rows() const override {
        if (rowsRunOutOfMemory) {
            throw std::bad_alloc();
        }
        return list;
    }
    using NotesPageFlow::listChanged;

    // An open cell editor: the row, the column index into a NoteRow, and text that is typed but
    // not yet in the list.
    struct Edit {
        std::size_t row;
        std::size_t column;
        Text typed;
    };

    std::vector<NoteRow> list;
    std::optional<Edit> editor;
    bool rowsRunOutOfMemory = false;
    bool showRunsOutOfMemory = false;
    // Counts showRows calls; a refused read must leave it at 0.
    int shown = 0;
    // Zero means no recovery delay is running; the flow sets it through setRecoveryDelay.
    int delayMs = 0;

private:
    void showRows(const std::vector<NoteRow>& notes) override {
        ++shown;
        list.clear();
        for (const NoteRow& row : notes) {
            // Half the rows are in when the memory runs out.
            if (showRunsOutOfMemory && list.size() * 2 >= notes.size()) {
                // With two rows, the first goes in (0*2 >= 2 is false) and the second throws (1*2
                // >= 2), so the list holds one row when the exception leaves.
                throw std::bad_alloc();
            }
            list.push_back(row);
        }
    }
    void emptyList() override { list.clear(); }
    bool listExists() const override { return true; }
    bool editorOpen() const override { return editor.has_value(); }
    void closeEditorKeepingText() override {
        // at() throws std::out_of_range if the edit points outside the list; the editor is reset
        // only after the text is stored.
        list.at(editor->row).at(editor->column) = editor->typed;
        editor.reset();
    }
    bool recoveryDelayRunning() const override { return delayMs > 0; }
    void setRecoveryDelay(int periodMs) override { delayMs = periodMs; }
};

class NotesPageFlowTest : public NotesFolder {
protected:
    void SetUp() override {
        NotesFolder::SetUp();
        std::error_code error;
        std::filesystem::create_directories(fsPath(folderPath() + "/state"), error);
        // The page is built here rather than in the constructor because its folders depend on
        // root. dialogs is declared before page, so dialogs outlives it.
        page.emplace(dialogs, gbkFromUtf8(folderPath() + "/Documents"),
                     gbkFromUtf8(folderPath() + "/state"));
    }

    // The page after reading a notes file of `rows`.
    void readFileOf(const std::vector<NoteRow>& rows) {
        // An ASSERT in a helper returns only from the helper, so a failure here does not stop the
        // calling test.
        ASSERT_TRUE(writeNotesFile(path(), rows));
        page->readNotes();
        ASSERT_EQ(page->list, rows);
        ASSERT_TRUE(dialogs.boxes().empty());
    }

    std::vector<Text> boxTexts() const {
        std::vector<Text> texts;
        for (const DialogCall& box : dialogs.boxes()) {
            texts.push_back(box.text);
        }
        return texts;
    }

    // nullopt means there is no copy file, which differs from a copy that holds no rows.
    std::optional<std::vector<NoteRow>> recoveryCopy() const {
        if (!exists(recoveryName())) {
            return std::nullopt;
        }
        return readNotesFile(recoveryPath()).rows;
    }

    FakeDialogs dialogs;
    std::optional<FakeNotesPage> page;
};

// Row 1 has empty content, so an editor on that cell with "" typed matches the file.
const std::vector<NoteRow> kFileRows = {row("0", "标题", "内容", "备注"), row("1", "第二", "", "")};

// --- Closing ---

TEST_F(NotesPageFlowTest, SecondCloseWhileTheQuestionIsOpenWaitsAndTheNextCloseAsksAgain) {
    readFileOf(kFileRows);
    page->list.push_back(row("2", "新的", "", ""));
    std::vector<bool> nested;
    int questions = 0;
    dialogs.duringCall = [&](const DialogCall& call) {
        // Only the first Choice box calls mayClose again, so the nested call cannot recurse
        // without end.
        if (call.kind == DialogCall::Choice && questions++ == 0) {
            nested.push_back(page->mayClose());
        }
    };
    // Closing the box answers "取消": the window stays.
    EXPECT_FALSE(page->mayClose());
    EXPECT_EQ(nested, std::vector<bool>{false});
    EXPECT_EQ(boxTexts(), std::vector<Text>{kCloseQuestion});

    dialogs.duringCall = nullptr;
    dialogs.choiceAnswers = {1}; // "不保存退出"
    EXPECT_TRUE(page->mayClose());
    EXPECT_EQ(boxTexts(), (std::vector<Text>{kCloseQuestion, kCloseQuestion}));
}

struct OpenEditorCase {
    const char* name;
    bool asks;
    const char* typed;
};

class OpenEditorOnClosing : public NotesPageFlowTest,
                            public ::testing::WithParamInterface<OpenEditorCase> {};

TEST_P(OpenEditorOnClosing, TypedTextCountsAsInTheList) {
    readFileOf(kFileRows);
    // Typing "" leaves the list equal to the file, so nothing is unsaved and no question appears.
    // Typing new text makes the list differ.
    page->editor = FakeNotesPage::Edit{1, NoteColumn::Content, g(GetParam().typed)};
    // Answer 2 stays on the page, so mayClose returns false whenever it asks.
    dialogs.choiceAnswers = {2}; // "取消"
    EXPECT_EQ(page->mayClose(), !GetParam().asks);
    EXPECT_FALSE(page->editor);
    EXPECT_EQ(page->list[1][NoteColumn::Content], g(GetParam().typed));
    EXPECT_EQ(boxTexts().size(), GetParam().asks ? 1u : 0u);
    EXPECT_EQ(page->hasUnsavedNotes(), GetParam().asks);
}

INSTANTIATE_TEST_SUITE_P(Notes, OpenEditorOnClosing,
                         ::testing::Values(OpenEditorCase{"text_as_in_the_cell", false, ""},
                                           OpenEditorCase{"new_text", true, "刚输入的"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NotesPageFlowTest, OpenEditorTextGoesIntoTheRecoveryCopyBeforeTheEnd) {
    readFileOf(kFileRows);
    page->listChanged();
    // listChanged starts the delay; ending the program must stop it (0) and still write the
    // editor's text into the copy.
    ASSERT_EQ(page->delayMs, kRecoveryCopyDelayMs);
    page->editor = FakeNotesPage::Edit{0, NoteColumn::Remark, g("没离开编辑框")};
    page->keepUnsavedNotesBeforeEnd();
    std::vector<NoteRow> expected = kFileRows;
    expected[0][NoteColumn::Remark] = g("没离开编辑框");
    EXPECT_EQ(recoveryCopy(), expected);
    EXPECT_EQ(page->delayMs, 0);
    EXPECT_FALSE(page->editor);
}

// --- Reading ---

TEST_F(NotesPageFlowTest, RefusedFileLeavesTheListAsItIs) {
    const std::vector<NoteRow> typed = {row("0", "还没保存", "", "")};
    page->list = typed;
    // A folder where the file should be cannot be read.
    std::error_code error;
    // Creating a folder at the notes file's path makes the read fail.
    std::filesystem::create_directories(fsPath(fileName()), error);
    page->readNotes();
    EXPECT_EQ(page->list, typed);
    EXPECT_EQ(page->shown, 0);
    EXPECT_EQ(boxTexts(), std::vector<Text>{kUnreadableText});
}

TEST_F(NotesPageFlowTest, ListThatRunsOutOfMemoryWhileFillingIsEmptiedAndTheFileLeftUnread) {
    ASSERT_TRUE(writeNotesFile(path(), kFileRows));
    page->showRunsOutOfMemory = true;
    page->readNotes();
    EXPECT_TRUE(page->list.empty());
    EXPECT_EQ(boxTexts(), std::vector<Text>{kReadOutOfMemory});
    // Saving the empty list asks before it replaces the file it never read.
    page->showRunsOutOfMemory = false;
    // Cancel declines kReplaceUnreadQuestion, so the file must still hold kFileRows.
    dialogs.messageAnswers = {MessageAnswer::Cancel};
    page->saveNotes();
    EXPECT_EQ(boxTexts(), (std::vector<Text>{kReadOutOfMemory, kReplaceUnreadQuestion}));
    EXPECT_EQ(readNotesFile(path()).rows, kFileRows);
}

// --- Rows that cannot be gathered ---

enum class Operation { Save, Close, RecoveryCopyTick, EndOfTheProgram };

// What the operation returns; true where it returns nothing.
bool run(FakeNotesPage& page, Operation operation) {
    switch (operation) {
    case Operation::Save:
        page.saveNotes();
        return true;
    case Operation::Close:
        return page.mayClose();
    case Operation::RecoveryCopyTick:
        // Both recovery cases mark the list changed first, so that a copy is due and a delay is
        // running before the step runs.
        page.listChanged();
        page.keepUnsavedNotes();
        return true;
    case Operation::EndOfTheProgram:
        page.listChanged();
        page.keepUnsavedNotesBeforeEnd();
        return true;
    }
    // Reached only for a value outside the four enumerators.
    return false;
}

struct NoRowsCase {
    const char* name;
    Operation operation;
    // Answers to the close question, in order: 0 saves, 1 closes without saving, 2 stays.
    std::vector<int> choiceAnswers;
    std::vector<Text> boxes;
    bool result;
};

class RowsRunOutOfMemory : public NotesPageFlowTest,
                           public ::testing::WithParamInterface<NoRowsCase> {};

TEST_P(RowsRunOutOfMemory, NothingIsWrittenAndNothingCrashes) {
    const NoRowsCase& c = GetParam();
    readFileOf(kFileRows);
    // An earlier copy of unsaved notes, which nothing may replace with a lost list.
    const std::vector<NoteRow> earlierCopy = {row("0", "早先的", "", "")};
    // Each case starts with an existing recovery copy, so the test can show that a failed
    // gathering of rows never overwrites it.
    ASSERT_TRUE(writeNotesFile(recoveryPath(), earlierCopy));
    const std::string fileBefore = bytesOf(fileName());
    page->rowsRunOutOfMemory = true;
    dialogs.choiceAnswers.assign(c.choiceAnswers.begin(), c.choiceAnswers.end());
    EXPECT_EQ(run(*page, c.operation), c.result);
    EXPECT_EQ(boxTexts(), c.boxes);
    EXPECT_EQ(bytesOf(fileName()), fileBefore);
    // Every case must leave the delay stopped, including the tick.
    EXPECT_EQ(page->delayMs, 0);
    // Closing without saving lets the copy go; nothing else touches it.
    const bool letGo = c.choiceAnswers == std::vector<int>{1};
    EXPECT_EQ(recoveryCopy(), letGo ? std::optional<std::vector<NoteRow>>() : earlierCopy);
}

INSTANTIATE_TEST_SUITE_P(
    Notes, RowsRunOutOfMemory,
    ::testing::Values(
        NoRowsCase{"save", Operation::Save, {}, {kSaveFailed}, true},
        NoRowsCase{"close_and_save", Operation::Close, {0}, {kCloseQuestion, kSaveFailed}, false},
        NoRowsCase{"close_without_saving", Operation::Close, {1}, {kCloseQuestion}, true},
        NoRowsCase{"close_and_stay", Operation::Close, {2}, {kCloseQuestion}, false},
        NoRowsCase{"recovery_copy_tick", Operation::RecoveryCopyTick, {}, {}, true},
        NoRowsCase{"recovery_copy_before_the_end", Operation::EndOfTheProgram, {}, {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
