#include "notes/NotesFile.h"
#include "FakeDialogs.h"
#include "common/Codec.h"
#include "common/FileSizeSignal.h"
#include "notes/NotesStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Test texts are written in UTF-8 and converted to GBK, as the program's literals are.
Text g(const char* utf8) {
    return gbkFromUtf8(utf8);
}

// A byte string that may hold NUL bytes.
template <std::size_t N> std::string bytes(const char (&literal)[N]) {
    return {literal, N - 1};
}

NoteRow row(const char* number, const char* title, const char* content, const char* remark) {
    return {g(number), g(title), g(content), g(remark)};
}

// "[自定义名称]" and CR LF, spelled out byte by byte.
const std::string kHeaderBytes = "[\xD7\xD4\xB6\xA8\xD2\xE5\xC3\xFB\xB3\xC6]\r\n";

class NotesFolder : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    QString fileName() const { return folder.path() + "/Documents/test.txt"; }
    Text path() const { return fromQt(fileName()); }

    void putFile(const QString& name, const std::string& bytes) {
        QDir().mkpath(QFileInfo(name).absolutePath());
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }

    static std::string bytesOf(const QString& name) {
        QFile file(name);
        if (!file.open(QIODevice::ReadOnly)) {
            return "<missing>";
        }
        return file.readAll().toStdString();
    }

    QStringList entriesOfFolder() const {
        return QDir(folder.path() + "/Documents")
            .entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
    }

    QTemporaryDir folder;
};

// --- The bytes a save writes ---

TEST_F(NotesFolder, EmptyListIsTheHeaderLineAloneFourteenBytes) {
    ASSERT_TRUE(writeNotesFile(path(), {}));
    EXPECT_EQ(bytesOf(fileName()), kHeaderBytes);
    EXPECT_EQ(bytesOf(fileName()).size(), 14u);
}

TEST_F(NotesFolder, RowsAreWrittenAsGbkWithSeparatorsAndCrLf) {
    ASSERT_TRUE(writeNotesFile(path(), {row("1", "标题", "内容", "备注"), row("", "", "", "")}));
    EXPECT_EQ(bytesOf(fileName()), kHeaderBytes +
                                       "1=\xB1\xEA\xCC\xE2\xA3\xAC\xC4\xDA\xC8\xDD\xA3\xAC"
                                       "\xB1\xB8\xD7\xA2\r\n"
                                       "=\xA3\xAC\xA3\xAC\r\n");
}

TEST_F(NotesFolder, CellsAreWrittenWithoutEscaping) {
    const Text awkward = bytes("a=b\xA3\xAC"
                               "c\\n%\0d");
    ASSERT_TRUE(writeNotesFile(path(), {{awkward, awkward, awkward, awkward}}));
    EXPECT_EQ(bytesOf(fileName()), kHeaderBytes + awkward + "=" + awkward + "\xA3\xAC" + awkward +
                                       "\xA3\xAC" + awkward + "\r\n");
}

TEST_F(NotesFolder, MissingDocumentsFolderIsCreatedOnSave) {
    const QString deeper = folder.path() + "/not/yet/there/test.txt";
    ASSERT_TRUE(writeNotesFile(fromQt(deeper), {row("0", "t", "c", "r")}));
    EXPECT_EQ(bytesOf(deeper), kHeaderBytes + "0=t\xA3\xAC"
                                              "c\xA3\xAC"
                                              "r\r\n");
}

// --- Save, then read ---

struct RoundTripCase {
    const char* name;
    std::vector<NoteRow> rows;
};

class RoundTrip : public NotesFolder, public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(RoundTrip, ReadingGivesBackTheSavedCells) {
    ASSERT_TRUE(writeNotesFile(path(), GetParam().rows));
    const NotesFileContent content = readNotesFile(path());
    EXPECT_FALSE(content.tooLarge);
    EXPECT_EQ(content.rows, GetParam().rows);
}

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
        RoundTripCase{"nul_and_control_bytes", {{"6", bytes("t\0t"), "\t\x01", "\r"}}},
        RoundTripCase{"characters_outside_gbk", {row("7", "𠀀", "😀", "€")}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Reading a file's bytes ---

struct ParseCase {
    const char* name;
    std::string text;
    std::vector<NoteRow> rows;
};

class Parse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(Parse, GivesTheseRows) {
    EXPECT_EQ(parseNotesText(GetParam().text), GetParam().rows);
}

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
        ParseCase{"lone_line_breaks_stay_in_the_cell",
                  "h\r\n1=a\nb\xA3\xAC\r\xA3\xAC\r\n",
                  {{"1", "a\nb", "\r", ""}}},
        // "=" never matches the second byte of a double-byte character, "，" never across two.
        ParseCase{"separators_only_on_character_boundaries",
                  "h\r\n\x81==\xB0\xA3\xAC\xA3\xAC\xA3\r\n",
                  {{"\x81=", "\xB0\xA3\xAC\xA3\xAC\xA3", "", ""}}},
        ParseCase{"lone_lead_byte_at_the_end", "h\r\n1=\xB0", {{"1", "\xB0", "", ""}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NotesFolder, MissingFileOrFolderInPlaceOfTheFileReadsAsNoRows) {
    EXPECT_TRUE(readNotesFile(path()).rows.empty());
    QDir().mkpath(fileName());
    EXPECT_TRUE(readNotesFile(path()).rows.empty());
    EXPECT_TRUE(readNotesFile({}).rows.empty());
    EXPECT_FALSE(readNotesFile(path()).tooLarge);
}

// --- Files beyond the limits are refused unread ---

struct LimitCase {
    const char* name;
    std::uint64_t bytes;  // the file's size: a sparse file of NUL bytes behind the text below
    std::size_t lineEnds; // rows: this many CR LF after the header line
    bool refused;
};

class Limits : public NotesFolder, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(Limits, FileBeyondALimitIsRefusedAndLeftAsItIs) {
    std::string text = kHeaderBytes;
    for (std::size_t i = 0; i < GetParam().lineEnds; ++i) {
        text += "\r\n";
    }
    putFile(fileName(), text);
    if (GetParam().bytes > 0) {
        ASSERT_TRUE(QFile::resize(fileName(), static_cast<qint64>(GetParam().bytes)));
    }
    const QFileInfo before(fileName());

    const NotesFileContent content = readNotesFile(path());

    EXPECT_EQ(content.tooLarge, GetParam().refused);
    if (GetParam().refused) {
        EXPECT_TRUE(content.rows.empty());
    } else {
        // The NUL bytes behind the last line end make one more row.
        const std::size_t sparseRow = GetParam().bytes > text.size() ? 1 : 0;
        EXPECT_EQ(content.rows.size(), GetParam().lineEnds + sparseRow);
    }
    const QFileInfo after(fileName());
    EXPECT_EQ(after.size(), before.size());
    EXPECT_EQ(after.lastModified(), before.lastModified());
}

INSTANTIATE_TEST_SUITE_P(
    NotesFile, Limits,
    ::testing::Values(LimitCase{"at_the_byte_limit", kNotesFileByteLimit, 3, false},
                      LimitCase{"one_byte_over", kNotesFileByteLimit + 1, 3, true},
                      LimitCase{"eight_gib_sparse", std::uint64_t{8} << 30, 3, true},
                      LimitCase{"at_the_row_limit", 0, kNotesRowLimit, false},
                      LimitCase{"one_row_over", 0, kNotesRowLimit + 1, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A line end hidden behind a lead byte is no line end, as in every other split of the text.
TEST(NotesFileLimits, RowsAreCountedAsTheyAreRead) {
    std::string text = "h\r\n";
    for (int i = 0; i < 3; ++i) {
        text += "\xB0\r\n";
    }
    EXPECT_EQ(parseNotesText(text, 1), parseNotesText(text));
    EXPECT_EQ(parseNotesText("h\r\n1\r\n2\r\n", 2)->size(), 2u);
    EXPECT_FALSE(parseNotesText("h\r\n1\r\n2\r\n3", 2));
    EXPECT_EQ(parseNotesText("h\r\n1\r\n2\r\n", 0), std::nullopt);
    EXPECT_EQ(parseNotesText("h\r\n", 0), std::vector<NoteRow>{});
}

// --- A save that cannot write keeps the earlier file ---

class FailedSave : public NotesFolder {
protected:
    void SetUp() override {
        NotesFolder::SetUp();
        putFile(fileName(), earlier);
    }

    // Saves through the operation the user runs and returns the box it showed.
    DialogCall save(const Text& target) {
        FakeDialogs dialogs;
        saveNotesAndReport(target, {row("1", "新的", "内容", "")}, dialogs);
        EXPECT_EQ(dialogs.boxes().size(), 1u);
        return dialogs.boxes().empty() ? DialogCall{} : dialogs.boxes().front();
    }

    static void expectFailureBox(const DialogCall& box) {
        EXPECT_EQ(box.kind, DialogCall::Message);
        EXPECT_EQ(box.text, g("保存失败"));
        EXPECT_EQ(box.title, g("提示信息："));
        EXPECT_EQ(box.style, MessageStyle::Ok | MessageStyle::IconWarning);
    }

    const std::string earlier = kHeaderBytes + "0=\xBE\xC9\xA3\xAC\xA3\xAC\r\n";
};

TEST_F(FailedSave, SuccessIsReportedWithTheInformationIcon) {
    const DialogCall box = save(path());
    EXPECT_EQ(box.text, g("保存成功"));
    EXPECT_EQ(box.title, g("提示信息："));
    EXPECT_EQ(box.style, MessageStyle::Ok | MessageStyle::IconInformation);
    EXPECT_EQ(bytesOf(fileName()), kHeaderBytes + g("1=新的，内容，") + "\r\n");
}

TEST_F(FailedSave, FileInPlaceOfTheFolderIsReportedAndLeftAlone) {
    const QString blocker = folder.path() + "/blocker";
    putFile(blocker, "not a folder");
    expectFailureBox(save(fromQt(blocker + "/test.txt")));
    EXPECT_EQ(bytesOf(blocker), "not a folder");
}

TEST_F(FailedSave, ReadOnlyFolderKeepsTheEarlierFile) {
    const QString documents = folder.path() + "/Documents";
    QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                             QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                             QFileDevice::ExeOther);
    QFile::setPermissions(documents, QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                         QFileDevice::ReadOther | QFileDevice::ExeOther);
    if (geteuid() != 0) {
        expectFailureBox(save(path()));
    } else {
        // The superuser writes into read-only folders, so the save runs as an ordinary user
        // in a child process, which answers with its exit code.
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            if (setgid(65534) != 0 || setuid(65534) != 0) {
                _exit(2);
            }
            FakeDialogs dialogs;
            saveNotesAndReport(path(), {row("1", "新的", "内容", "")}, dialogs);
            const bool failureShown =
                dialogs.boxes().size() == 1 && dialogs.boxes().front().text == g("保存失败") &&
                dialogs.boxes().front().style == (MessageStyle::Ok | MessageStyle::IconWarning);
            _exit(failureShown ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "1: no failure box, 2: could not become a user";
    }
    QFile::setPermissions(documents,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(bytesOf(fileName()), earlier);
    EXPECT_EQ(entriesOfFolder(), QStringList{"test.txt"});
}

// A full disk: the file-size limit makes every write beyond a few bytes fail, for the
// superuser too. The save runs in a child process whose signal dispositions are the default
// ones; only the program's own start-up routine may ignore SIGXFSZ there.
struct FileSizeLimitCase {
    const char* name;
    bool programStartUp; // the child runs the program's start-up routine first
};

class FileSizeLimit : public FailedSave, public ::testing::WithParamInterface<FileSizeLimitCase> {};

TEST_P(FileSizeLimit, SaveBeyondTheLimit) {
    const std::vector<NoteRow> many(2000, row("12", "很长的标题", "很长的内容很长的内容", "备注"));
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_DFL);
        // The signal's default action also dumps core; no core file is wanted here.
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        if (GetParam().programStartUp) {
            ignoreFileSizeSignal();
        }
        rlimit tight{};
        getrlimit(RLIMIT_FSIZE, &tight);
        tight.rlim_cur = 64;
        if (setrlimit(RLIMIT_FSIZE, &tight) != 0) {
            _exit(2);
        }
        FakeDialogs dialogs;
        const bool saved = saveNotesAndReport(path(), many, dialogs);
        const bool failureShown =
            !saved && dialogs.boxes().size() == 1 &&
            dialogs.boxes().front().text == g("保存失败") &&
            dialogs.boxes().front().style == (MessageStyle::Ok | MessageStyle::IconWarning);
        _exit(failureShown ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (GetParam().programStartUp) {
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0) << "1: no failure box, 2: no file-size limit";
        EXPECT_EQ(entriesOfFolder(), QStringList{"test.txt"});
    } else {
        // Without it the write ends the process: what the start-up routine is there for.
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
    }
    EXPECT_EQ(bytesOf(fileName()), earlier);
}

INSTANTIATE_TEST_SUITE_P(NotesFile, FileSizeLimit,
                         ::testing::Values(FileSizeLimitCase{"after_the_program_start_up", true},
                                           FileSizeLimitCase{"default_signal_action", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FailedSave, UnknownDocumentsFolderIsReportedAsFailure) {
    expectFailureBox(save(notesFilePath({})));
}

// --- Before closing: the store's rule, without a window ---

enum class CloseAnswer { SaveAndClose = 0, CloseWithoutSaving = 1, Stay = 2 };

struct StoreCloseCase {
    const char* name;
    bool rowsGathered; // false: the list's rows could not be gathered (no memory left)
    bool fileLeftUnread;
    CloseAnswer answer;
    int replaceAnswer; // the answer to "replace a file never read?", when it is asked
    bool mayClose;
    bool saved;
};

class StoreBeforeClosing : public NotesFolder,
                           public ::testing::WithParamInterface<StoreCloseCase> {};

TEST_P(StoreBeforeClosing, ClosesOnlyWhenNothingIsLostUnasked) {
    const StoreCloseCase& c = GetParam();
    const std::string earlier = kHeaderBytes + "0=a\xA3\xAC\xA3\xAC\r\n";
    putFile(fileName(), earlier);
    NotesStore store(path());
    FakeDialogs dialogs;
    if (c.fileLeftUnread) {
        ASSERT_TRUE(QFile::resize(fileName(), kNotesFileByteLimit + 1));
        ASSERT_FALSE(store.read(dialogs));
    } else {
        const std::optional<std::vector<NoteRow>> rows = store.read(dialogs);
        ASSERT_TRUE(rows);
        store.rememberRead(*rows);
    }
    const std::string before = bytesOf(fileName());
    dialogs.calls.clear();
    dialogs.choiceAnswers = {static_cast<int>(c.answer)};
    dialogs.messageAnswers = {c.replaceAnswer};
    const std::vector<NoteRow> changed{row("0", "a", "", ""), row("1", "new", "", "")};

    const bool mayClose =
        c.rowsGathered ? store.mayClose(changed, dialogs) : store.mayCloseWithoutRows(dialogs);

    EXPECT_EQ(mayClose, c.mayClose);
    ASSERT_FALSE(dialogs.boxes().empty());
    EXPECT_EQ(dialogs.boxes().front().kind, DialogCall::Choice);
    if (c.saved) {
        EXPECT_EQ(readNotesFile(path()).rows, changed);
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

} // namespace
