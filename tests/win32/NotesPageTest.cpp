// The notes page on Windows: the list and its menu driven by their messages, the editor by
// keys sent to it, the notes file and the recovery copy in a temporary folder, the boxes
// answered by the recorded dialogs.

#include "win32/notes/NotesPage.h"
#include "BoxDriver.h"
#include "FakeClock.h"
#include "FakeServices.h"
#include "RecordingDialogs.h"
#include "RecordingTimerHost.h"
#include "core/common/GbkCodec.h"
#include "core/common/ProgramState.h"
#include "core/notes/NotesFile.h"
#include "win32/app/MainWindow.h"
#include "win32/common/MessagePump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <numeric>
#include <optional>
#include <random>
#include <string>
#include <system_error>
#include <vector>

namespace {

// Converts a UTF-8 literal to the GBK Text that the program stores and compares.
Text g(const char* utf8) {
    return gbkFromUtf8(utf8);
}

// Builds a NoteRow with its cells in column order: number, title, content, remark.
NoteRow row(const char* number, const char* title, const char* content, const char* remark) {
    return {g(number), g(title), g(content), g(remark)};
}

// Row i gets number i and each caption followed by i, so row 1 is "1", "标题1", "内容1", "备注1"; later
// tests expect texts such as g("内容1") from these rows.
std::vector<NoteRow> numberedRows(int count) {
    std::vector<NoteRow> rows;
    for (int i = 0; i < count; ++i) {
        rows.push_back(
            {decimal(i), g("标题") + decimal(i), g("内容") + decimal(i), g("备注") + decimal(i)});
    }
    return rows;
}

// The texts are compared in full against recorded boxes. The tests below expect the first when the
// file changed since it was last read or saved, and the second when it was never read.
const Text kChangedQuestion =
    "笔记文件在上次读取或保存之后被改动过，保存会用当前列表替换它。确定保存吗？"_gbk;
const Text kReplaceQuestion = "笔记文件没有读取过，保存会用当前列表替换整个文件。确定保存吗？"_gbk;
const Text kUnreadableText = "笔记文件无法读取（没有读取权限或读取出错），文件保持原样。"_gbk;
const Text kOfferText =
    "找到上次没有保存的笔记。按“确定”恢复到列表（恢复后仍需保存），按“取消”丢弃它们。"_gbk;

// A fresh folder per test, holding the documents folder and the state folder.
class TemporaryFolder {
public:
    // Tries up to 100 random names. create_directory returns false for a name that already exists,
    // so the loop tries another; if every attempt fails, root_ stays empty and SetUp stops the
    // test. The state folder is not made here; putFile creates it when a test writes into it.
    TemporaryFolder() {
        std::random_device seed;
        const std::filesystem::path base = std::filesystem::temp_directory_path();
        for (int attempt = 0; attempt < 100 && root_.empty(); ++attempt) {
            const std::filesystem::path candidate =
                base / ("quorvell-win32-notes-" + std::to_string(seed()));
            std::error_code error;
            if (std::filesystem::create_directory(candidate, error)) {
                root_ = candidate;
            }
        }
        std::error_code error;
        std::filesystem::create_directory(root_ / "Documents", error);
    }
    // Uses the error_code overload so a failed removal cannot throw from the destructor.
    ~TemporaryFolder() {
        std::error_code error;
        std::filesystem::remove_all(root_, error);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& root() const { return root_; }
    // The program's own name of a folder: GBK in code page 936.
    static Text nameOf(const std::filesystem::path& path) {
        // u8string yields UTF-8 code units, which are copied into a std::string for gbkFromUtf8.
        const std::u8string name = path.u8string();
        return gbkFromUtf8(std::string(name.begin(), name.end()));
    }

private:
    std::filesystem::path root_;
};

class NotesPageTest : public ::testing::Test {
protected:
    // Stops each test whose temporary folder could not be made, before any path built from an
    // empty root is used.
    void SetUp() override { ASSERT_FALSE(folder.root().empty()); }

    std::filesystem::path notesFile() const { return folder.root() / "Documents" / "test.txt"; }
    std::filesystem::path copyFile() const { return folder.root() / "state" / "unsaved-notes.txt"; }

    // Creates missing parent folders, then truncates, and writes in binary so CR LF and GBK bytes
    // land unchanged.
    void putFile(const std::filesystem::path& path, const std::string& bytes) const {
        std::error_code error;
        std::filesystem::create_directories(path.parent_path(), error);
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    // Returns the "<missing>" marker when the file cannot be opened, which tests compare against
    // to check that a file is absent. Reading in binary keeps CR LF as written.
    static std::string bytesOf(const std::filesystem::path& path) {
        std::ifstream file(path, std::ios::binary);
        if (!file) {
            return "<missing>";
        }
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    // The main window as the program makes it, on the notes page, shown without taking the
    // foreground from anything.
    MainWindow& makeWindow() {
        // The same services as the program's, except that the documents and state folders point
        // into the temporary folder, given by their GBK names.
        MainWindowServices services{
            dialogs, clock, state, timers, power, sound, [this] { ++programEnded; }};
        services.paths.documentsDir = TemporaryFolder::nameOf(folder.root() / "Documents");
        services.paths.stateDir = TemporaryFolder::nameOf(folder.root() / "state");
        window = std::make_unique<MainWindow>(std::move(services));
        // Selects the notes page, which the window reports as page 2.
        window->showPage(Page::Notes);
        ShowWindow(window->handle(), SW_SHOWNOACTIVATE);
        UpdateWindow(window->handle());
        return *window;
    }
    NotesPage& page() { return window->notesPage(); }
    const ListView& list() { return page().超级列表框1; }
    const Edit& editor() { return page().编辑框6; }

    // Puts rows into the list through the file and "读取".
    void showRows(const std::vector<NoteRow>& rows) {
        // Fills the list the way a user's read would, then clears the recorded calls so later
        // checks count only the boxes the test itself causes.
        putFile(notesFile(), notesFileText(rows));
        page().readNotes();
        dialogs.calls.clear();
    }

    // A point inside the part of a cell that the list shows.
    POINT cellPoint(int row, int column) {
        // itemPosition gives the row's left edge, which is negative when the list is scrolled
        // sideways; adding the widths of the preceding columns gives the column's start. For
        // column 2 of an unscrolled row at x, the start is x + 45 + 80 and the point is 5 pixels
        // further in. Clamping at 0 keeps a partly hidden column's point on screen.
        const POINT corner = list().itemPosition(row);
        int left = corner.x;
        for (int c = 0; c < column; ++c) {
            left += list().columnWidth(c);
        }
        const RECT area = list().itemRect(row);
        return {std::max(left, 0) + 5, (area.top + area.bottom) / 2};
    }
    void pressAt(POINT at) {
        // Sends the mouse messages straight to the list, so the test works without the window
        // being in the foreground.
        list().send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        list().send(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    }
    void doubleClickAt(POINT at) {
        // The same order of messages that a real double click produces: down, up, double-click,
        // up.
        pressAt(at);
        list().send(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        list().send(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    }
    void doubleClickCell(int row, int column) { doubleClickAt(cellPoint(row, column)); }

    void type(const std::string& text) {
        for (const char c : text) {
            // Casting through unsigned char keeps GBK bytes above 0x7F from being sign-extended
            // into a huge WPARAM.
            editor().send(WM_CHAR, static_cast<unsigned char>(c), 1);
        }
    }
    void key(WPARAM code) {
        editor().send(WM_KEYDOWN, code, 1);
        // The key-up lParam sets the previous-state and transition bits, with a repeat count of 1.
        editor().send(WM_KEYUP, code, 0xC0000001);
    }
    // Sends WM_COMMAND with the id in the low word and a zero notification code, as a chosen menu
    // item does.
    void menu(int id) { page().window().send(WM_COMMAND, MAKEWPARAM(id, 0), 0); }

    std::vector<DialogCall> boxes() const {
        // Keeps only message boxes and choice questions, so other recorded dialog calls never
        // count as shown boxes.
        std::vector<DialogCall> shown;
        for (const DialogCall& call : dialogs.calls) {
            if (call.kind == DialogCall::Message || call.kind == DialogCall::Choice) {
                shown.push_back(call);
            }
        }
        return shown;
    }

    // Declared first, so it is destroyed last, after the window, and the folder is removed only
    // once nothing writes into it.
    TemporaryFolder folder;
    FakeClock clock;
    RecordingDialogs dialogs;
    RecordingTimerHost timers;
    FakePowerService power;
    FakeSoundPlayer sound;
    ProgramState state;
    int programEnded = 0;
    std::unique_ptr<MainWindow> window;
};

} // namespace

// --- The form and the menu ---

TEST_F(NotesPageTest, ListColumnsAndEditorStandAtTheirFormPlaces) {
    makeWindow();
    // Before anything is read or added: the list in report view with four left-aligned columns,
    // the editor hidden at zero width, and no box shown.
    EXPECT_EQ(list().place(), (FormRect{0, 10, 430, 254}));
    EXPECT_EQ(GetWindowLongA(list().handle(), GWL_STYLE) & LVS_TYPEMASK, LVS_REPORT);
    const struct {
        const char* caption;
        int width;
    } columns[] = {{"序号", 45}, {"标题", 80}, {"内容", 250}, {"备注", 100}};
    ASSERT_EQ(list().columnCount(), 4);
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(list().columnCaption(c), g(columns[c].caption)) << c;
        EXPECT_EQ(list().columnWidth(c), columns[c].width) << c;
        EXPECT_EQ(list().columnFormat(c), LVCFMT_LEFT) << c;
    }
    EXPECT_EQ(editor().place(), (FormRect{132, 72, 0, 24}));
    EXPECT_FALSE(editor().isVisible());
    EXPECT_EQ(list().itemCount(), 0) << "no notes file: an empty list";
    EXPECT_TRUE(boxes().empty());
}

TEST_F(NotesPageTest, RightClickInTheListOpensTheNotesMenuAtThePointer) {
    makeWindow();
    std::vector<Text> items;
    // The menu items in their order, checked before the menu is opened.
    for (int i = 0; i < page().笔记.count(); ++i) {
        items.push_back(page().笔记.itemText(i));
    }
    EXPECT_EQ(items,
              (std::vector<Text>{g("加一条"), g("删一条"), g("保存"), g("清空"), g("读取")}));

    // A point in the list's client area, turned into screen coordinates, as WM_CONTEXTMENU carries
    // them.
    POINT at{20, 40};
    ClientToScreen(list().handle(), &at);
    RECT menuRect{};
    const BoxDriver driver([&](HWND menuWindow) {
        GetWindowRect(menuWindow, &menuRect);
        EndMenu();
    });
    list().send(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list().handle()), MAKELPARAM(at.x, at.y));
    EXPECT_TRUE(driver.acted());
    // This menu opens exactly at the pointer, with no offset.
    EXPECT_EQ(menuRect.left, at.x);
    EXPECT_EQ(menuRect.top, at.y);
    EXPECT_EQ(list().itemCount(), 0) << "a menu closed without a choice runs nothing";
}

// Each new row is numbered by the count of rows before it: three adds give 0, 1, 2; deleting one
// and adding again gives "2" once more, because two rows precede it.
TEST_F(NotesPageTest, AddedRowsAreNumberedByTheRowsBeforeThem) {
    makeWindow();
    for (int i = 0; i < 3; ++i) {
        menu(NotesPageIds::加一条);
    }
    EXPECT_EQ(page().rows(),
              (std::vector<NoteRow>{{"0", "", "", ""}, {"1", "", "", ""}, {"2", "", "", ""}}));
    EXPECT_EQ(list().itemText(2, 0), "2") << "the list itself shows them";
    menu(NotesPageIds::删一条);
    menu(NotesPageIds::加一条);
    EXPECT_EQ(page().rows().back(), (NoteRow{"2", "", "", ""}));
    EXPECT_EQ(list().itemCount(), 3);
}

// With the first row selected, deletion still removes the last, leaving rows 0 and 1.
TEST_F(NotesPageTest, DeleteRemovesTheLastRowWhateverIsSelected) {
    makeWindow();
    showRows(numberedRows(3));
    list().selectItem(0);
    menu(NotesPageIds::删一条);
    EXPECT_EQ(page().rows(), numberedRows(2));
}

// Deleting from an empty list does nothing, and clearing empties the list but leaves the file's
// bytes untouched and shows no box.
TEST_F(NotesPageTest, DeleteOnAnEmptyListAndClearChangeNoFileAndShowNothing) {
    makeWindow();
    menu(NotesPageIds::删一条);
    EXPECT_EQ(list().itemCount(), 0);
    showRows(numberedRows(2));
    const std::string before = bytesOf(notesFile());
    menu(NotesPageIds::清空);
    EXPECT_EQ(list().itemCount(), 0);
    EXPECT_EQ(bytesOf(notesFile()), before);
    EXPECT_TRUE(boxes().empty());
}

// --- The notes file ---

TEST_F(NotesPageTest, SaveWritesGbkWithCrLfAndReadingGivesBackEveryCell) {
    makeWindow();
    // The cells are written straight into the list, the second row all empty, to check that empty
    // cells are saved and read back too.
    const std::vector<NoteRow> rows{row("1", "买菜", "白菜，萝卜", "周六前"), row("", "", "", "")};
    for (std::size_t r = 0; r < rows.size(); ++r) {
        menu(NotesPageIds::加一条);
        for (int c = 0; c < 4; ++c) {
            list().setItemText(static_cast<int>(r), c, rows[r][static_cast<std::size_t>(c)]);
        }
    }
    menu(NotesPageIds::保存);
    // With no notes file yet, the save asks nothing; only the success box is shown.
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, g("保存成功"));
    EXPECT_EQ(boxes()[0].title, g("提示信息："));
    EXPECT_EQ(boxes()[0].style, MessageStyle::Ok | MessageStyle::IconInformation);
    // The expected bytes are compared exactly, header line and CR LF line ends included.
    EXPECT_EQ(bytesOf(notesFile()),
              "[\xD7\xD4\xB6\xA8\xD2\xE5\xC3\xFB\xB3\xC6]\r\n"
              "1=\xC2\xF2\xB2\xCB\xA3\xAC\xB0\xD7\xB2\xCB\xA3\xAC\xC2\xDC\xB2\xB7\xA3\xAC"
              "\xD6\xDC\xC1\xF9\xC7\xB0\r\n"
              "=\xA3\xAC\xA3\xAC\r\n");

    menu(NotesPageIds::清空);
    menu(NotesPageIds::读取);
    EXPECT_EQ(page().rows(), rows);
    // A second read must not append to the rows already there; the box count stays at the one from
    // the save.
    menu(NotesPageIds::读取);
    EXPECT_EQ(page().rows(), rows) << "reading starts from an empty list";
    EXPECT_EQ(boxes().size(), 1u);
}

TEST_F(NotesPageTest, AnEmptyListIsSavedAsTheHeaderAlone) {
    makeWindow();
    menu(NotesPageIds::保存);
    // With no rows, only the header line with its CR LF is written, 14 bytes in all.
    EXPECT_EQ(bytesOf(notesFile()), "[\xD7\xD4\xB6\xA8\xD2\xE5\xC3\xFB\xB3\xC6]\r\n");
    EXPECT_EQ(bytesOf(notesFile()).size(), 14u);
}

// One file content for the start-up read, with the rows it must produce.
struct FileCase {
    const char* name;
    std::string bytes;
    std::vector<NoteRow> rows;
};

class NotesFileAtStart : public NotesPageTest, public ::testing::WithParamInterface<FileCase> {};

// The main window's creation reads the file; every line end another editor writes is taken.
TEST_P(NotesFileAtStart, TheMainWindowShowsItsRows) {
    // The file is put in place before the window exists, so the rows come from the read done at
    // creation.
    putFile(notesFile(), GetParam().bytes);
    makeWindow();
    EXPECT_EQ(page().rows(), GetParam().rows);
    EXPECT_TRUE(boxes().empty());
}

// CR LF, LF and a lone CR each end a line. A line with only three fields gets an empty remark.
// Without a header, the first line is taken as the header, so the note numbered 0 is lost and only
// the note numbered 1 remains.
INSTANTIATE_TEST_SUITE_P(
    NotesPage, NotesFileAtStart,
    ::testing::Values(
        FileCase{"crlf",
                 g("[自定义名称]\r\n0=标题，内容，\r\n1=甲，乙，丙\r\n"),
                 {row("0", "标题", "内容", ""), row("1", "甲", "乙", "丙")}},
        FileCase{"lf", g("[自定义名称]\n0=标题，内容，\n"), {row("0", "标题", "内容", "")}},
        FileCase{"lone_cr", g("[自定义名称]\r0=标题，内容，\r"), {row("0", "标题", "内容", "")}},
        FileCase{"no_header_loses_the_first_note",
                 g("0=a，b，\r\n1=c，d，\r\n"),
                 {row("1", "c", "d", "")}},
        FileCase{"header_alone", g("[自定义名称]\r\n"), {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NotesPageTest, FailedSaveIsReportedAndKeepsTheListUsable) {
    makeWindow();
    showRows(numberedRows(2));
    std::error_code error;
    // Replacing the Documents folder with a file of the same name makes the write fail. The file
    // read by showRows is gone, which counts as a change, so the save first asks kChangedQuestion;
    // it is answered Ok, then the failure is reported.
    std::filesystem::remove_all(folder.root() / "Documents", error);
    putFile(folder.root() / "Documents", "a file where the folder was");
    dialogs.answers = {MessageAnswer::Ok};
    menu(NotesPageIds::保存);
    ASSERT_EQ(boxes().size(), 2u);
    EXPECT_EQ(boxes()[0].text, kChangedQuestion);
    EXPECT_EQ(boxes()[1].text, g("保存失败"));
    EXPECT_EQ(boxes()[1].title, g("提示信息："));
    EXPECT_EQ(boxes()[1].style, MessageStyle::Ok | MessageStyle::IconWarning);
    // The failed save leaves the rows as they were.
    EXPECT_EQ(page().rows(), numberedRows(2));
}

TEST_F(NotesPageTest, MissingFileReadsAsAnEmptyListWithoutAMessage) {
    makeWindow();
    showRows(numberedRows(2));
    // A file that does not exist reads as an empty list, with no box.
    std::filesystem::remove(notesFile());
    menu(NotesPageIds::读取);
    EXPECT_EQ(list().itemCount(), 0);
    EXPECT_TRUE(boxes().empty());
}

TEST_F(NotesPageTest, UnreadableFileKeepsTheListAndASaveAsksBeforeReplacingIt) {
    makeWindow();
    showRows(numberedRows(2));
    std::filesystem::remove(notesFile());
    // A folder at the notes file's path makes the read fail. The list keeps its rows and a warning
    // is shown.
    std::filesystem::create_directory(notesFile());
    menu(NotesPageIds::读取);
    EXPECT_EQ(page().rows(), numberedRows(2));
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, kUnreadableText);
    EXPECT_EQ(boxes()[0].title, g("提示信息："));
    EXPECT_EQ(boxes()[0].style, MessageStyle::Ok | MessageStyle::IconWarning);

    dialogs.calls.clear();
    // Because the failed read counts as not read, the save asks kReplaceQuestion; Cancel leaves
    // the folder in place.
    dialogs.answers = {MessageAnswer::Cancel};
    menu(NotesPageIds::保存);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, kReplaceQuestion);
    EXPECT_TRUE(std::filesystem::is_directory(notesFile())) << "Cancel saves nothing";
}

// --- Pressing and double-clicking cells ---

TEST_F(NotesPageTest, PressFillsTheHitRecordAndTheListSelectsThePressedRow) {
    makeWindow();
    showRows(numberedRows(3));
    list().selectItem(0);
    // The press moves the selection from row 0 to the pressed row 2, and records the row, the
    // column and the exact point.
    const POINT at = cellPoint(2, 1);
    pressAt(at);
    const CellHitInfo& hit = page().cellHitInfo();
    EXPECT_EQ(hit.row, 2);
    EXPECT_EQ(hit.column, 1);
    EXPECT_EQ(hit.x, at.x);
    EXPECT_EQ(hit.y, at.y);
    EXPECT_EQ(list().selectedItem(), 2);
}

// The frame follows the last pressed cell and leaves the cell pressed before; a double click
// takes it away.
TEST_F(NotesPageTest, PressedCellIsFramedInBlack) {
    makeWindow();
    showRows(numberedRows(3));
    // Samples the pixel 5 to the left of cellPoint, which is the column's left edge where the
    // frame's left line is drawn. UpdateWindow first, so no paint is still pending.
    const auto frameAt = [this](int r, int c) {
        UpdateWindow(list().handle());
        const POINT inside = cellPoint(r, c);
        const HDC dc = GetDC(list().handle());
        const COLORREF pixel = GetPixel(dc, inside.x - 5, inside.y);
        ReleaseDC(list().handle(), dc);
        return pixel == RGB(0, 0, 0);
    };
    pressAt(cellPoint(1, 1));
    const std::optional<CellRectangle> frame = page().pressedCellRectangle();
    ASSERT_TRUE(frame.has_value());
    const POINT corner = list().itemPosition(1);
    const RECT rowArea = list().itemRect(1);
    // For cell (1, 1), the frame starts after the 45-pixel number column and ends 2 pixels short
    // of the 80-pixel title column. With the row at x 0, left is 45 and right is 123; bottom is
    // one pixel above the row's end.
    EXPECT_EQ(frame->left, corner.x + 45);
    EXPECT_EQ(frame->top, corner.y);
    EXPECT_EQ(frame->right, corner.x + 45 + 80 - 2);
    EXPECT_EQ(frame->bottom, corner.y + (rowArea.bottom - rowArea.top) - 1);
    EXPECT_TRUE(frameAt(1, 1));
    // Pressing another cell moves the frame there and repaints the old cell without it.
    pressAt(cellPoint(2, 2));
    EXPECT_FALSE(frameAt(1, 1));
    EXPECT_TRUE(frameAt(2, 2));
    doubleClickCell(0, 1);
    EXPECT_FALSE(page().pressedCellRectangle().has_value());
}

TEST_F(NotesPageTest, DoubleClickBelowTheLastRowOpensNothing) {
    makeWindow();
    showRows(numberedRows(2));
    list().selectItem(1);
    const RECT last = list().itemRect(1);
    // A double click 40 pixels below the last row hits no row: the hit row is -1, the earlier
    // selection is cleared, and no editor opens or takes the focus.
    doubleClickAt({20, last.bottom + 40});
    EXPECT_EQ(page().cellHitInfo().row, -1);
    EXPECT_EQ(list().selectedItem(), -1);
    EXPECT_FALSE(editor().isVisible());
    EXPECT_FALSE(page().editorOpen());
    EXPECT_NE(GetFocus(), editor().handle());
}

struct PlaceCase {
    const char* name;
    int column;
    // For the remark column, the start of 375 is the sum of the three earlier widths: 45 + 80 +
    // 250.
    int columnStart; // pixels from the row's left edge
    int columnWidth;
};

class EditorPlace : public NotesPageTest, public ::testing::WithParamInterface<PlaceCase> {};

// The list scrolled down and sideways: the editor lands on the double-clicked cell, scrolled
// into sight where the list's edge cut it, one pixel below the row's top, as wide as its column.
TEST_P(EditorPlace, EditorLiesOverTheCellOfTheScrolledList) {
    makeWindow();
    // Scrolling to row 39 and then 30 pixels right puts both scroll offsets to work; the assertion
    // on row checks that the list really scrolled down.
    showRows(numberedRows(40));
    list().ensureVisible(39);
    list().scroll(30, 0);
    const int row = list().topIndex() + 3;
    ASSERT_GT(row, 3);
    doubleClickCell(row, GetParam().column);

    RECT client{};
    GetClientRect(list().handle(), &client);
    POINT origin{0, 0};
    // The editor is placed in page coordinates, so the list's client origin is mapped into the
    // page for the comparisons below.
    MapWindowPoints(list().handle(), page().handle(), &origin, 1);
    const POINT corner = list().itemPosition(row);
    const RECT rowArea = list().itemRect(row);
    const FormRect place = editor().place();
    EXPECT_EQ(place.left, origin.x + corner.x + GetParam().columnStart);
    // The editor sits one pixel below the row's top and is one pixel shorter than the row.
    EXPECT_EQ(place.top, origin.y + corner.y + 1);
    // Wine's list scrolls no further than its rows' width, which it counts two pixels short of
    // the columns' (Windows counts them whole), so the remark's last two pixels may stay cut.
    const int cellRight = place.left + GetParam().columnWidth;
    EXPECT_EQ(place.width,
              std::min(cellRight, static_cast<int>(origin.x + client.right)) - place.left);
    EXPECT_GE(place.width, GetParam().columnWidth - 2);
    EXPECT_EQ(place.height, rowArea.bottom - rowArea.top - 1);
    EXPECT_GE(place.left, origin.x) << "the cell was scrolled into sight";
    EXPECT_LE(place.left + place.width, origin.x + client.right);
    EXPECT_TRUE(editor().isVisible());
    // The editor opens holding the cell's current text.
    EXPECT_EQ(editor().text(), list().itemText(row, GetParam().column));
}

INSTANTIATE_TEST_SUITE_P(NotesPage, EditorPlace,
                         ::testing::Values(PlaceCase{"number_cell", 0, 0, 45},
                                           PlaceCase{"remark_cell", 3, 375, 100}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NotesPageTest, EditorOpensFocusedWithTheWholeTextSelectedAndTheSelectionCleared) {
    makeWindow();
    showRows(numberedRows(3));
    doubleClickCell(1, 2);
    // On opening, the editor takes the focus, the edit position is recorded as row 1, column 2,
    // and the list's selection is cleared.
    EXPECT_EQ(GetFocus(), editor().handle());
    EXPECT_EQ(editor().text(), g("内容1"));
    EXPECT_EQ(page().noteEditRow, 1);
    EXPECT_EQ(page().noteEditColumn, 2);
    EXPECT_EQ(list().selectedItem(), -1);
    EXPECT_TRUE(page().editorOpen());
    type("z");
    EXPECT_EQ(editor().text(), "z") << "the whole text was selected, so typing replaced it";
}

TEST_F(NotesPageTest, EnterWritesTheTypedTextAndEndsTheEdit) {
    makeWindow();
    showRows(numberedRows(3));
    doubleClickCell(1, 3);
    type("new");
    key(VK_RETURN);
    // Enter writes the text into the cell, hides the editor and gives the focus back to the list;
    // the saved file carries the new remark on row 1's line.
    EXPECT_EQ(list().itemText(1, 3), "new");
    EXPECT_FALSE(editor().isVisible());
    EXPECT_FALSE(page().editorOpen());
    EXPECT_EQ(GetFocus(), list().handle());
    menu(NotesPageIds::保存);
    EXPECT_NE(bytesOf(notesFile()).find(g("=标题1，内容1，new\r\n")), std::string::npos);
}

TEST_F(NotesPageTest, LeavingTheEditorWritesItsTextEvenWithoutEnter) {
    makeWindow();
    showRows(numberedRows(3));
    doubleClickCell(2, 0);
    // The key and its WM_CHAR together delete the selected whole text; moving the focus to the
    // list then writes the empty text into the cell.
    key(VK_BACK);
    editor().send(WM_CHAR, VK_BACK, 1);
    list().setFocus();
    EXPECT_EQ(list().itemText(2, 0), "");
    EXPECT_FALSE(editor().isVisible());
    EXPECT_FALSE(page().editorOpen());
}

TEST_F(NotesPageTest, DoubleClickDuringAnEditEndsItAndOpensTheNewCell) {
    makeWindow();
    showRows(numberedRows(3));
    doubleClickCell(0, 1);
    type("first");
    // A double click on another cell first writes the open edit into its cell, then opens the new
    // cell with its own text.
    doubleClickCell(2, 2);
    EXPECT_EQ(list().itemText(0, 1), "first");
    EXPECT_EQ(page().noteEditRow, 2);
    EXPECT_EQ(page().noteEditColumn, 2);
    EXPECT_EQ(editor().text(), g("内容2"));
    EXPECT_EQ(GetFocus(), editor().handle());
}

TEST_F(NotesPageTest, WritingToARowThatNoLongerExistsDoesNothing) {
    makeWindow();
    showRows(numberedRows(3));
    // The edit is open on row 2 while rows 2 and 1 are deleted. When the focus leaves, the write
    // targets a row that no longer exists and changes nothing, leaving only row 0.
    doubleClickCell(2, 1);
    page().deleteNote();
    page().deleteNote();
    list().setFocus();
    EXPECT_EQ(page().rows(), numberedRows(1));
    EXPECT_FALSE(page().editorOpen());
}

TEST_F(NotesPageTest, ALongCellSurvivesOpeningAndLeavingTheEditor) {
    makeWindow();
    // A 40000-character cell must come back whole after a trip through the editor.
    const std::string longText(40000, 'x');
    showRows({{"0", longText, "", ""}});
    doubleClickCell(0, 1);
    list().setFocus();
    EXPECT_EQ(list().itemText(0, 1), longText);
}

TEST_F(NotesPageTest, EscCancelsTheEditAndTheCellKeepsItsText) {
    makeWindow();
    showRows(numberedRows(3));
    doubleClickCell(1, 2);
    type("typed");
    key(VK_ESCAPE);
    EXPECT_EQ(list().itemText(1, 2), g("内容1"));
    EXPECT_FALSE(editor().isVisible());
    EXPECT_EQ(GetFocus(), list().handle());
    // Esc restores the cell, gives the focus back to the list, and leaves nothing unsaved.
    EXPECT_FALSE(page().hasUnsavedNotes());
    // The next edit writes as usual.
    doubleClickCell(0, 1);
    type("x");
    key(VK_RETURN);
    EXPECT_EQ(list().itemText(0, 1), "x");
}

// The keys come through the program's message loop, where the main window's dialog keys would
// take Enter and Esc (Esc closes the window, and the program with it).
TEST_F(NotesPageTest, EnterAndEscInTheEditorOfTheMainWindowOnlyEndTheEdit) {
    putFile(notesFile(), g("[自定义名称]\r\n0=标题，内容，\r\n"));
    makeWindow();
    const auto keyThroughTheLoop = [this](WPARAM code) {
        // Posting the keys and then dispatching pending messages puts them through the program's
        // loop, rather than straight into the editor's window procedure.
        PostMessageA(editor().handle(), WM_KEYDOWN, code, 1);
        PostMessageA(editor().handle(), WM_KEYUP, code, 0xC0000001);
        dispatchPendingMessages();
    };
    doubleClickCell(0, 1);
    type("x");
    keyThroughTheLoop(VK_RETURN);
    EXPECT_EQ(list().itemText(0, 1), "x");
    EXPECT_TRUE(IsWindow(window->handle()));

    doubleClickCell(0, 2);
    type("y");
    keyThroughTheLoop(VK_ESCAPE);
    EXPECT_EQ(list().itemText(0, 2), g("内容"));
    EXPECT_TRUE(IsWindow(window->handle()));
    EXPECT_TRUE(window->window().isVisible());
    // Page 2 is still the notes page, and no box was shown on the way.
    EXPECT_EQ(window->currentPage(), 2);
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(programEnded, 0);
}

// --- What counts as unsaved, and closing ---

enum class NotesAction {
    // Each value is one thing the UnsavedNotes test does after reading three numbered rows;
    // Nothing is the baseline.
    Nothing,
    AddNote,
    AddThenDelete,
    EnterWithoutTyping,
    RetypeTheSameText,
    TypeNewText,
    TypeThenEsc,
    Clear,
    EditThenSave,
    EditThenRead,
};

// One action and whether the list must then count as unsaved.
struct UnsavedCase {
    const char* name;
    NotesAction action;
    bool unsaved;
};

class UnsavedNotes : public NotesPageTest, public ::testing::WithParamInterface<UnsavedCase> {
protected:
    // Typed over the selected whole text, as an input method hands it over.
    void edit(int r, int c, const Text& typed, WPARAM end) {
        // Opens the cell, replaces its selected whole text, and ends with the given key, Enter or
        // Esc.
        doubleClickCell(r, c);
        editor().replaceSelection(typed);
        key(end);
    }
};

// Unsaved means the list differs from what was last read or saved, not that something was done.
// Adding and then deleting, or typing the same text again, is not unsaved. A save or a read makes
// the list the new baseline.
TEST_P(UnsavedNotes, ListIsComparedWithWhatWasLastReadOrSaved) {
    makeWindow();
    showRows(numberedRows(3));
    ASSERT_FALSE(page().hasUnsavedNotes());
    switch (GetParam().action) {
    case NotesAction::Nothing:
        break;
    case NotesAction::AddNote:
        menu(NotesPageIds::加一条);
        break;
    case NotesAction::AddThenDelete:
        menu(NotesPageIds::加一条);
        menu(NotesPageIds::删一条);
        break;
    case NotesAction::EnterWithoutTyping:
        doubleClickCell(1, 1);
        key(VK_RETURN);
        break;
    case NotesAction::RetypeTheSameText:
        edit(1, 1, g("标题1"), VK_RETURN);
        break;
    case NotesAction::TypeNewText:
        edit(1, 1, "new", VK_RETURN);
        break;
    case NotesAction::TypeThenEsc:
        edit(1, 1, "new", VK_ESCAPE);
        break;
    case NotesAction::Clear:
        menu(NotesPageIds::清空);
        break;
    case NotesAction::EditThenSave:
        edit(1, 1, "new", VK_RETURN);
        menu(NotesPageIds::保存);
        break;
    case NotesAction::EditThenRead:
        edit(1, 1, "new", VK_RETURN);
        menu(NotesPageIds::读取);
        break;
    }
    EXPECT_EQ(page().hasUnsavedNotes(), GetParam().unsaved);
    // Closing asks exactly when notes would be lost; unanswered, the question stays.
    EXPECT_EQ(page().mayClose(), !GetParam().unsaved);
    // A choice question is recorded only when notes are unsaved.
    EXPECT_EQ(dialogs.callsOf(DialogCall::Choice).size(), GetParam().unsaved ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    NotesPage, UnsavedNotes,
    ::testing::Values(UnsavedCase{"nothing_done", NotesAction::Nothing, false},
                      UnsavedCase{"note_added", NotesAction::AddNote, true},
                      UnsavedCase{"note_added_and_deleted", NotesAction::AddThenDelete, false},
                      UnsavedCase{"enter_without_typing", NotesAction::EnterWithoutTyping, false},
                      UnsavedCase{"same_text_typed_again", NotesAction::RetypeTheSameText, false},
                      UnsavedCase{"new_text_typed", NotesAction::TypeNewText, true},
                      UnsavedCase{"typing_cancelled_with_esc", NotesAction::TypeThenEsc, false},
                      UnsavedCase{"list_cleared", NotesAction::Clear, true},
                      UnsavedCase{"edit_saved", NotesAction::EditThenSave, false},
                      UnsavedCase{"edit_discarded_by_reading", NotesAction::EditThenRead, false}),
    [](const auto& info) { return std::string(info.param.name); });

// One answer to the close question, with whether the window must close and whether the notes file
// must exist afterwards.
struct CloseCase {
    const char* name;
    int answer; // of the question: 0 save and close, 1 close, 2 stay
    bool closes;
    bool saved;
};

class ClosingWithUnsavedNotes : public NotesPageTest,
                                public ::testing::WithParamInterface<CloseCase> {};

// The system's close asks first; its answer decides.
TEST_P(ClosingWithUnsavedNotes, TheQuestionNamesItsThreeChoicesAndItsAnswerDecides) {
    makeWindow();
    // The one added note is unsaved. No file existed before, so the file exists afterwards only if
    // the answer saved it.
    menu(NotesPageIds::加一条);
    dialogs.choiceAnswers = {GetParam().answer};
    window->window().send(WM_CLOSE);
    const std::vector<DialogCall> questions = dialogs.callsOf(DialogCall::Choice);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].text, g("笔记已修改，尚未保存。退出前要保存吗？"));
    EXPECT_EQ(questions[0].title, g("提示信息："));
    EXPECT_EQ(questions[0].buttons,
              (std::vector<Text>{g("保存并退出"), g("不保存退出"), g("取消")}));
    EXPECT_EQ(!IsWindow(window->handle()), GetParam().closes);
    EXPECT_EQ(bytesOf(notesFile()) != "<missing>", GetParam().saved);
}

INSTANTIATE_TEST_SUITE_P(NotesPage, ClosingWithUnsavedNotes,
                         ::testing::Values(CloseCase{"save_and_close", 0, true, true},
                                           CloseCase{"close_without_saving", 1, true, false},
                                           CloseCase{"stay", 2, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NotesPageTest, TheExitCommandsAskToo) {
    makeWindow();
    menu(NotesPageIds::加一条);
    // Both the tray's exit and the close button ask. Answering 2 twice keeps the program running;
    // answering 1 to the next exit ends it.
    dialogs.choiceAnswers = {2, 2};
    window->window().send(WM_COMMAND, MainWindowIds::退出软件);
    window->window().send(WM_COMMAND, MainWindowIds::图形按钮2);
    EXPECT_EQ(programEnded, 0);
    EXPECT_EQ(dialogs.callsOf(DialogCall::Choice).size(), 2u);
    dialogs.choiceAnswers = {1};
    window->window().send(WM_COMMAND, MainWindowIds::退出软件);
    EXPECT_EQ(programEnded, 1);
}

// --- The recovery copy of unsaved notes ---

TEST_F(NotesPageTest, RecoveryCopyFollowsEveryChangeOfTheListAfterTheDelay) {
    makeWindow();
    showRows(numberedRows(2));
    // The recovery copy is written by this timer, which tests fire by hand.
    Win32FormTimer& delay = page().recoveryCopyTimer;
    ASSERT_TRUE(delay.isRunning());
    // Firing while the list still equals the file writes no copy and stops the timer.
    delay.fire();
    EXPECT_EQ(bytesOf(copyFile()), "<missing>") << "the list read is the file";
    EXPECT_FALSE(delay.isRunning());

    menu(NotesPageIds::加一条);
    // A change restarts the timer with the recovery delay; the copy appears only when the timer
    // fires, holding the list in the notes file's format.
    EXPECT_EQ(delay.period(), kRecoveryCopyDelayMs);
    EXPECT_EQ(bytesOf(copyFile()), "<missing>") << "written only once the delay ran out";
    delay.fire();
    EXPECT_EQ(bytesOf(copyFile()), notesFileText(page().rows()));

    doubleClickCell(0, 1);
    type("edited");
    key(VK_RETURN);
    ASSERT_TRUE(delay.isRunning());
    delay.fire();
    EXPECT_EQ(bytesOf(copyFile()), notesFileText(page().rows()));

    // A save removes the copy.
    menu(NotesPageIds::保存);
    EXPECT_EQ(bytesOf(copyFile()), "<missing>") << "saved notes need no copy";
}

TEST_F(NotesPageTest, RecoveryCopyIsWrittenAtOnceWhenTheSessionEndsWithTheOpenEdit) {
    makeWindow();
    showRows(numberedRows(2));
    doubleClickCell(1, 2);
    type("typed");
    // Ending the session writes the copy at once, without waiting for the timer. The text still
    // open in the editor is included, and the timer is stopped.
    window->window().send(WM_ENDSESSION, TRUE, 0);
    std::vector<NoteRow> expected = numberedRows(2);
    expected[1][NoteColumn::Content] = "typed";
    EXPECT_EQ(bytesOf(copyFile()), notesFileText(expected));
    EXPECT_FALSE(page().recoveryCopyTimer.isRunning());
}

// Closed with nothing unsaved, the program leaves no copy behind, however late it asks for one.
TEST_F(NotesPageTest, ClosingWithTheNotesSavedLeavesNoRecoveryCopy) {
    makeWindow();
    showRows(numberedRows(2));
    window->window().send(WM_CLOSE);
    ASSERT_FALSE(IsWindow(window->handle()));
    // Both calls come after the window is destroyed; with nothing unsaved, neither writes a copy.
    window->keepUnsavedNotes();
    page().keepUnsavedNotes();
    EXPECT_EQ(bytesOf(copyFile()), "<missing>");
    EXPECT_TRUE(boxes().empty());
}

// Closed while a new note is unsaved, the window's end keeps it in the copy unless the user
// let it go.
TEST_F(NotesPageTest, ClosingWithoutSavingLeavesNoCopyAndStayingKeepsOne) {
    makeWindow();
    showRows(numberedRows(2));
    menu(NotesPageIds::加一条);
    // Writes the copy now. Closing with answer 1 then deletes it, and the window's later
    // keepUnsavedNotes does not write it again.
    page().keepUnsavedNotesBeforeEnd();
    EXPECT_EQ(bytesOf(copyFile()), notesFileText(page().rows()));
    dialogs.choiceAnswers = {1};
    window->window().send(WM_CLOSE);
    ASSERT_FALSE(IsWindow(window->handle()));
    window->keepUnsavedNotes();
    EXPECT_EQ(bytesOf(copyFile()), "<missing>") << "closing without saving gives the notes up";
}

// A file written by another program (GBK, CR LF) comes back byte for byte from a save.
TEST_F(NotesPageTest, TheNotesFileRoundTripsItsBytes) {
    const std::string bytes =
        g("[自定义名称]\r\n0=买菜，白菜，萝卜，周六前\r\n1=€符号，内容，\r\n2=，，\r\n");
    // The file is read at creation and has not changed since, so the save asks nothing, and its
    // only box is the success box.
    putFile(notesFile(), bytes);
    makeWindow();
    menu(NotesPageIds::保存);
    EXPECT_EQ(bytesOf(notesFile()), bytes);
    EXPECT_EQ(boxes().size(), 1u) << "saved without a question";
}

// Something else changed the file since it was read: a save asks, and Cancel keeps that file.
TEST_F(NotesPageTest, ASaveAsksBeforeReplacingAFileChangedOnDisk) {
    makeWindow();
    showRows(numberedRows(2));
    const std::string theirs = notesFileText(numberedRows(5));
    // Another writer replaces the file after it was read. Cancel keeps their file byte for byte;
    // Ok writes the list's two rows over it.
    putFile(notesFile(), theirs);
    dialogs.answers = {MessageAnswer::Cancel};
    menu(NotesPageIds::保存);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, kChangedQuestion);
    EXPECT_EQ(boxes()[0].style, MessageStyle::OkCancel | MessageStyle::IconWarning);
    EXPECT_EQ(bytesOf(notesFile()), theirs);
    dialogs.answers = {MessageAnswer::Ok};
    menu(NotesPageIds::保存);
    EXPECT_EQ(bytesOf(notesFile()), notesFileText(numberedRows(2)));
}

TEST_F(NotesPageTest, ANextStartOffersTheRecoveryCopyBack) {
    putFile(notesFile(), notesFileText(numberedRows(1)));
    // The notes file holds one row and the recovery copy three. The offer is made after creation
    // and answered Ok, which puts the copy's three rows into the list.
    putFile(copyFile(), notesFileText(numberedRows(3)));
    makeWindow();
    dialogs.answers = {MessageAnswer::Ok};
    window->offerRecoveredNotes();
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, kOfferText);
    EXPECT_EQ(page().rows(), numberedRows(3));
    // The recovered rows differ from the file, so they still count as unsaved.
    EXPECT_TRUE(page().hasUnsavedNotes()) << "taken back, the notes still need a save";
}
