/*
 * Tests a notes page whose QTreeWidget holds rows of four cells (number, title, content, remark):
 * its popup menu, saving and reading the notes file, the editor laid over a double-clicked cell,
 * unsaved-change detection and the question on close, files over the limits or unreadable, the
 * delayed recovery copy, and very long cells. The fixture builds and shows a NotesPage on the base
 * fixture's directories and waits until it is active, so mouse and key events reach it. Most tests
 * put rows in through the file and readNotes, then act through the menu actions or the list's
 * viewport. They check the results in the list, in the file bytes and in the dialog calls recorded
 * by `dialogs`.
 */
#include "qt/notes/NotesPage.h"
#include "WidgetTest.h"
#include "core/notes/NotesFile.h"
#include "qt/app/MainWindow.h"
#include "qt/common/Codec.h"
#include "qt/common/FormTimer.h"
#include "qt/notes/PressedCellDelegate.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Passes a UTF-8 literal through gbkFromUtf8, so expected cells and file bytes are in the same
// Text form that the page returns and writes.
Text g(const char* utf8) {
    return gbkFromUtf8(utf8);
}

// Builds a NoteRow in column order number, title, content, remark, with each cell passed through
// g.
NoteRow row(const char* number, const char* title, const char* content, const char* remark) {
    return {g(number), g(title), g(content), g(remark)};
}

// The question the save asks when the file last read or saved is gone or changed;
// FailedSaveIsReportedAndKeepsTheListUsable expects it as the first box.
const Text kChangedQuestion =
    "笔记文件在上次读取或保存之后被改动过，保存会用当前列表替换它。确定保存吗？"_gbk;

class NotesPageTest : public WidgetTest {
protected:
    // The page gets the documents and state directories from the base fixture's paths and no
    // parent. It is shown and must be the active window, because clicks, double clicks and focus
    // checks in the tests depend on it; a failed ASSERT here ends SetUp and the test.
    void SetUp() override {
        WidgetTest::SetUp();
        page = std::make_unique<NotesPage>(dialogs, services.paths.documentsDir,
                                           services.paths.stateDir, nullptr);
        page->resize(440, 280);
        page->show();
        page->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    }

    // The page is destroyed before the base tears down, because the page was built on the base's
    // dialogs and directories.
    void TearDown() override {
        page.reset();
        WidgetTest::TearDown();
    }

    // The file that showRows writes and readNotes then reads, so the page uses this path inside
    // documentsDir.
    QString notesFileName() const { return documentsDir() + "/test.txt"; }

    // Opening WriteOnly truncates, so each call replaces the whole file; a failed ASSERT returns
    // only from this helper.
    void putNotesFile(const std::string& bytes) const {
        QFile file(notesFileName());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }

    std::string notesFileBytes() const {
        QFile file(notesFileName());
        // A missing or unopenable file gives "<missing>" rather than an empty string, so it never
        // compares equal to an empty save.
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "<missing>";
    }

    // Puts rows into the list through the file and the operation "读取".
    void showRows(const std::vector<NoteRow>& rows) {
        // The section line is "[x]", not the "[自定义名称]" that a save writes, so reading does not
        // depend on the section name. Each row is written as number=title，content，remark with
        // CRLF; for example {"1","t","c","r"} becomes "1=t，c，r\r\n".
        std::string text = "[x]\r\n";
        for (const NoteRow& r : rows) {
            text += r[0] + "=" + r[1] + g("，") + r[2] + g("，") + r[3] + "\r\n";
        }
        putNotesFile(text);
        page->readNotes();
    }

    // Row i is {i, 标题i, 内容i, 备注i}, so numberedRows(2) equals the first two rows of
    // numberedRows(3). The deletion tests rely on this to say that the last row went.
    std::vector<NoteRow> numberedRows(int count) {
        std::vector<NoteRow> rows;
        for (int i = 0; i < count; ++i) {
            rows.push_back({decimal(i), g("标题") + decimal(i), g("内容") + decimal(i),
                            g("备注") + decimal(i)});
        }
        return rows;
    }

    // Mouse events go to the viewport, not to the tree widget itself, so every click helper
    // targets viewport().
    QTreeWidget& list() { return *page->超级列表框1; }
    QLineEdit& editor() { return *page->编辑框6; }
    QWidget& viewport() { return *list().viewport(); }

    // The centre of the cell's visual rectangle, in viewport coordinates, which is what the QTest
    // mouse calls on the viewport expect.
    QPoint cellPoint(int row, int column) {
        return list().visualRect(list().model()->index(row, column)).center();
    }

    void doubleClickCell(int row, int column) {
        QTest::mouseDClick(&viewport(), Qt::LeftButton, {}, cellPoint(row, column));
    }

    // Reads a cell back as Text so it compares with g() strings and raw byte strings.
    Text cell(int row, int column) { return fromQt(list().topLevelItem(row)->text(column)); }

    // Shows the main window on the notes page, opens the editor on the title of the first note
    // with a double click, types "x" and ends with `key`.
    static void typeInTheFirstTitle(MainWindow& window, Qt::Key key) {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // The notes page is shown first so that the double click lands on a visible list.
        window.showPage(Page::Notes);
        QTreeWidget& notesList = *window.notesPage->超级列表框1;
        QTest::mouseDClick(notesList.viewport(), Qt::LeftButton, {},
                           notesList.visualRect(notesList.model()->index(0, 1)).center());
        // If the editor did not get focus, the typed keys would go to another widget; callers
        // check HasFatalFailure, because this ASSERT only returns from the helper.
        ASSERT_TRUE(window.notesPage->编辑框6->hasFocus());
        QTest::keyClicks(window.notesPage->编辑框6, "x");
        QTest::keyClick(window.notesPage->编辑框6, key);
    }

    // Extends the file to the given size without writing data, so only the size-based limits of
    // the reader are tested.
    void growNotesFileTo(qint64 bytes) const { ASSERT_TRUE(QFile::resize(notesFileName(), bytes)); }

    // Held by pointer so TearDown can destroy the page before the base fixture.
    std::unique_ptr<NotesPage> page;
};

// --- The popup menu and its operations ---

TEST_F(NotesPageTest, RightClickInTheListOpensTheNotesMenu) {
    // A mouse-reason context menu event at (20, 30) in viewport coordinates, with the matching
    // global position, is sent straight to the viewport.
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(20, 30),
                            viewport().mapToGlobal(QPoint(20, 30)));
    QApplication::sendEvent(&viewport(), &click);
    EXPECT_TRUE(page->笔记->isVisible());
    EXPECT_EQ(page->笔记->title(), QString::fromUtf8("笔记"));
    QStringList items;
    for (QAction* action : page->笔记->actions()) {
        items << action->text();
    }
    EXPECT_EQ(items, QString::fromUtf8("加一条 删一条 保存 清空 读取").split(' '));
    // Closes the popup so that it does not stay open during teardown.
    page->笔记->close();
}

// A new row's number is the count of rows before it. Three adds give 0, 1 and 2; after one delete,
// two rows remain, so the next add is numbered "2" again.
TEST_F(NotesPageTest, AddedRowsAreNumberedByTheRowsBeforeThem) {
    for (int i = 0; i < 3; ++i) {
        page->加一条->trigger();
    }
    EXPECT_EQ(page->rows(),
              (std::vector<NoteRow>{{"0", "", "", ""}, {"1", "", "", ""}, {"2", "", "", ""}}));
    page->删一条->trigger();
    page->加一条->trigger();
    EXPECT_EQ(page->rows().back(), (NoteRow{"2", "", "", ""}));
    EXPECT_EQ(page->rows().size(), 3u);
}

TEST_F(NotesPageTest, DeleteRemovesTheLastRowWhateverIsSelected) {
    // Row 0 is made current before the delete, to show that the current row plays no part: the
    // last row goes.
    showRows(numberedRows(3));
    list().setCurrentItem(list().topLevelItem(0));
    page->删一条->trigger();
    EXPECT_EQ(page->rows(), numberedRows(2));
}

// Deleting from an empty list is a no-op and raises no message box.
TEST_F(NotesPageTest, DeleteOnAnEmptyListChangesNothingAndShowsNothing) {
    page->删一条->trigger();
    EXPECT_EQ(list().topLevelItemCount(), 0);
    EXPECT_TRUE(dialogs.boxes().empty());
}

// Clearing touches only the list; the file keeps its bytes and nothing is reported.
TEST_F(NotesPageTest, ClearRemovesAllRowsAndLeavesTheFile) {
    showRows(numberedRows(2));
    const std::string before = notesFileBytes();
    page->清空->trigger();
    EXPECT_EQ(list().topLevelItemCount(), 0);
    EXPECT_EQ(notesFileBytes(), before);
    EXPECT_TRUE(dialogs.boxes().empty());
}

TEST_F(NotesPageTest, SaveThenReadGivesBackEveryCellAndReportsSuccess) {
    // The content "白菜，萝卜" holds the separator itself, and the file line becomes 1=买菜，白菜，萝卜，周六前.
    // Reading it back gives the same row, so the first field is read as the title, the last as the
    // remark, and everything between as the content. The all-empty row is saved as "=，，".
    const std::vector<NoteRow> rows{row("1", "买菜", "白菜，萝卜", "周六前"), row("", "", "", "")};
    for (std::size_t r = 0; r < rows.size(); ++r) {
        page->加一条->trigger();
        for (int c = 0; c < 4; ++c) {
            list()
                .topLevelItem(static_cast<int>(r))
                ->setText(c, toQt(rows[r][static_cast<std::size_t>(c)]));
        }
    }
    // Saving writes the "[自定义名称]" section and reports success with a single information box.
    page->保存->trigger();
    ASSERT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_EQ(dialogs.boxes()[0].text, g("保存成功"));
    EXPECT_EQ(dialogs.boxes()[0].title, g("提示信息："));
    EXPECT_EQ(dialogs.boxes()[0].style, MessageStyle::Ok | MessageStyle::IconInformation);
    EXPECT_EQ(notesFileBytes(), g("[自定义名称]\r\n1=买菜，白菜，萝卜，周六前\r\n=，，\r\n"));

    page->清空->trigger();
    page->读取->trigger();
    EXPECT_EQ(page->rows(), rows);
    // Reading starts from an empty list: a second reading does not double the rows.
    page->读取->trigger();
    EXPECT_EQ(page->rows(), rows);
    EXPECT_EQ(dialogs.boxes().size(), 1u);
}

TEST_F(NotesPageTest, FailedSaveIsReportedAndKeepsTheListUsable) {
    // The documents directory is replaced by a plain file of the same name, so writing the notes
    // file inside it fails.
    showRows(numberedRows(2));
    QFile::remove(notesFileName());
    QDir(documentsDir()).removeRecursively();
    QFile blocker(documentsDir());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    // The file read is gone, which the save asks about first; answered OK, it fails.
    page->保存->trigger();
    ASSERT_EQ(dialogs.boxes().size(), 2u);
    EXPECT_EQ(dialogs.boxes()[0].text, kChangedQuestion);
    EXPECT_EQ(dialogs.boxes()[1].text, g("保存失败"));
    EXPECT_EQ(dialogs.boxes()[1].title, g("提示信息："));
    EXPECT_EQ(dialogs.boxes()[1].style, MessageStyle::Ok | MessageStyle::IconWarning);
    // After a failed save the rows are kept, and the add action still works on them.
    EXPECT_EQ(page->rows(), numberedRows(2));
    page->加一条->trigger();
    EXPECT_EQ(page->rows().size(), 3u);
}

// A missing file counts as an empty list and raises no message, unlike the unreadable file tested
// further down.
TEST_F(NotesPageTest, MissingFileReadsAsAnEmptyListWithoutAMessage) {
    showRows(numberedRows(2));
    QFile::remove(notesFileName());
    page->读取->trigger();
    EXPECT_EQ(list().topLevelItemCount(), 0);
    EXPECT_TRUE(dialogs.boxes().empty());
}

TEST_F(NotesPageTest, GarbageFileReadsAndSavesWithoutHarm) {
    // A fixed seed keeps the 2 << 20 = 2,097,152 random bytes the same on every run.
    std::mt19937 random(5);
    std::string garbage(2 << 20, '\0');
    for (char& byte : garbage) {
        byte = static_cast<char>(random());
    }
    // Plenty of line ends and separators, and lead bytes right before them.
    for (std::size_t i = 0; i + 4 < garbage.size(); i += 997) {
        garbage.replace(i, 4, "\xB0\r\n=");
    }
    putNotesFile(garbage);
    page->读取->trigger();
    EXPECT_GT(list().topLevelItemCount(), 100);
    page->保存->trigger();
    EXPECT_EQ(dialogs.boxes().back().text, g("保存成功"));
}

// The main window reads the notes file while it is constructed, before it is ever shown.
TEST_F(NotesPageTest, TheMainWindowShowsTheSavedNotesAtStart) {
    putNotesFile(g("[自定义名称]\r\n0=标题，内容，\r\n"));
    MainWindow window(services);
    EXPECT_EQ(window.notesPage->rows(), (std::vector<NoteRow>{row("0", "标题", "内容", "")}));
}

// --- Pressing and double-clicking cells ---

TEST_F(NotesPageTest, PressFillsTheHitRecordAndSelectsThePressedRow) {
    // Row 0 is current first, so the check on selectedItems shows that the press moves the
    // selection to the pressed row.
    showRows(numberedRows(3));
    list().setCurrentItem(list().topLevelItem(0));
    QTest::mouseClick(&viewport(), Qt::LeftButton, {}, cellPoint(2, 1));
    const CellHitInfo& hit = page->cellHitInfo();
    EXPECT_EQ(hit.row, 2);
    EXPECT_EQ(hit.column, 1);
    // The hit record stores the press position in viewport coordinates, which is the cell centre
    // here.
    EXPECT_EQ(QPoint(hit.x, hit.y), cellPoint(2, 1));
    EXPECT_EQ(list().selectedItems(), QList<QTreeWidgetItem*>{list().topLevelItem(2)});

    const QRect cellRect = list().visualRect(list().model()->index(2, 1));
    EXPECT_EQ(page->pressedCellRectangle().left, cellRect.left());
    EXPECT_EQ(page->pressedCellRectangle().top, cellRect.top());
    // The right edge is the cell's left edge plus 78 (80 minus 2), not the cell's own right edge.
    EXPECT_EQ(page->pressedCellRectangle().right, cellRect.left() + 80 - 2);
    EXPECT_EQ(page->pressedCellRectangle().bottom, cellRect.bottom());
}

// The frame follows the last pressed cell and leaves the cell pressed before.
TEST_F(NotesPageTest, PressedCellIsFramedInBlack) {
    showRows(numberedRows(3));
    // The frame is checked by one pixel: the cell's left edge at its vertical centre, on a fresh
    // grab of the viewport.
    auto frameAt = [this](int row, int column) {
        const QRect cellRect = list().visualRect(list().model()->index(row, column));
        const QImage image = viewport().grab().toImage();
        return image.pixelColor(cellRect.left(), cellRect.center().y()) == QColor(Qt::black);
    };
    QTest::mouseClick(&viewport(), Qt::LeftButton, {}, cellPoint(1, 1));
    EXPECT_TRUE(frameAt(1, 1));
    QTest::mouseClick(&viewport(), Qt::LeftButton, {}, cellPoint(2, 2));
    // A second press on another cell removes the frame from the first cell.
    EXPECT_FALSE(frameAt(1, 1));
    EXPECT_TRUE(frameAt(2, 2));
}

TEST_F(NotesPageTest, DoubleClickBelowTheLastRowOpensNothing) {
    showRows(numberedRows(2));
    list().setCurrentItem(list().topLevelItem(1));
    const QRect lastRow = list().visualRect(list().model()->index(1, 0));
    // 40 pixels below the last row hits no cell, so the hit row becomes -1 and the selection is
    // cleared. The closed editor keeps a width of 0 and has no focus, and updates of the list stay
    // enabled.
    QTest::mouseDClick(&viewport(), Qt::LeftButton, {}, QPoint(20, lastRow.bottom() + 40));
    EXPECT_EQ(page->cellHitInfo().row, -1);
    EXPECT_TRUE(list().selectedItems().isEmpty());
    EXPECT_EQ(editor().width(), 0);
    EXPECT_FALSE(editor().hasFocus());
    EXPECT_TRUE(list().updatesEnabled());
}

struct PlaceCase {
    // Used as the test name through the lambda of the instantiation.
    const char* name;
    int column;
    int columnStart; // pixels from the row's left edge
    // The column's width in pixels; the editor must be exactly this wide.
    int columnWidth;
    // Once in sight, the cell's left edge (false) or right edge (true) meets the list's edge.
    bool endsAtTheRightEdge;
};

// Runs EditorLiesOverTheCellOfTheScrolledList once per PlaceCase.
class EditorPlace : public NotesPageTest, public ::testing::WithParamInterface<PlaceCase> {};

// The list scrolled sideways and down: the editor still lands on the double-clicked cell, which
// is first scrolled into sight where the list's edge cut it, and it covers that cell whole from
// one pixel below the row's top, neither the next row nor anything beside the list.
TEST_P(EditorPlace, EditorLiesOverTheCellOfTheScrolledList) {
    // With 40 rows, row 25 scrolled to the top and the list scrolled 30 pixels sideways, the cell
    // lies off the origin on both axes.
    showRows(numberedRows(40));
    list().scrollToItem(list().topLevelItem(25), QAbstractItemView::PositionAtTop);
    list().horizontalScrollBar()->setValue(30);
    ASSERT_EQ(list().horizontalScrollBar()->value(), 30);
    // The row at the top left corner of the viewport. The edited row is 3 rows below it, so the
    // editor's y offset is 3 row heights.
    const int topRow = list().indexAt(QPoint(1, 1)).row();
    ASSERT_GT(topRow, 0);
    const int row = topRow + 3;
    const int rowHeight = list().visualRect(list().model()->index(row, 0)).height();

    doubleClickCell(row, GetParam().column);

    // The viewport's top left corner in the coordinates of the list's parent, where the editor's
    // geometry is measured.
    const QPoint listCorner = list().pos() + viewport().pos();
    const int scrolled = list().horizontalScrollBar()->value();
    // For the number cell, which starts at 0, the scroll goes back from 30 to 0. For the remark
    // cell (375 to 475), the scroll becomes 475 minus the viewport width, so that its right edge
    // meets the viewport's edge.
    EXPECT_EQ(scrolled, GetParam().endsAtTheRightEdge
                            ? GetParam().columnStart + GetParam().columnWidth - viewport().width()
                            : GetParam().columnStart);
    EXPECT_EQ(editor().x(), listCorner.x() - scrolled + GetParam().columnStart);
    // The editor starts one pixel below the row's top and is one pixel shorter than the row, so it
    // never reaches the next row.
    EXPECT_EQ(editor().y(), listCorner.y() + 3 * rowHeight + 1);
    EXPECT_EQ(editor().width(), GetParam().columnWidth);
    EXPECT_EQ(editor().height(), rowHeight - 1);
    EXPECT_TRUE(QRect(listCorner, viewport().size()).contains(editor().geometry()));
    EXPECT_TRUE(editor().isVisible());
    EXPECT_EQ(fromQt(editor().text()), cell(row, GetParam().column));
}

INSTANTIATE_TEST_SUITE_P(NotesPage, EditorPlace,
                         ::testing::Values(PlaceCase{"number_cell", 0, 0, 45, false},
                                           PlaceCase{"remark_cell", 3, 375, 100, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NotesPageTest, EditorOpensFocusedWithTheWholeTextSelectedAndTheListHeld) {
    showRows(numberedRows(3));
    doubleClickCell(1, 2);
    EXPECT_TRUE(editor().hasFocus());
    // The whole text is selected, so the first key typed replaces the cell rather than appending
    // to it.
    EXPECT_EQ(editor().selectedText(), editor().text());
    EXPECT_EQ(fromQt(editor().text()), g("内容1"));
    EXPECT_EQ(page->noteEditRow, 1);
    EXPECT_EQ(page->noteEditColumn, 2);
    // While the editor is open, the selection is cleared and updates of both the list and its
    // viewport are off.
    EXPECT_TRUE(list().selectedItems().isEmpty());
    EXPECT_FALSE(list().updatesEnabled());
    EXPECT_FALSE(viewport().updatesEnabled());
}

TEST_F(NotesPageTest, EnterWritesTheTypedTextOnceAndEndsTheEdit) {
    showRows(numberedRows(3));
    // Each write into a cell emits itemChanged, so the spy counts the writes.
    QSignalSpy writes(&list(), &QTreeWidget::itemChanged);
    doubleClickCell(1, 3);
    QTest::keyClicks(&editor(), "new");
    QTest::keyClick(&editor(), Qt::Key_Return);

    EXPECT_EQ(cell(1, 3), "new");
    EXPECT_FALSE(editor().isVisible());
    EXPECT_TRUE(list().hasFocus());
    EXPECT_TRUE(list().updatesEnabled());
    // The later loss of focus writes the same text again, which nobody sees.
    EXPECT_EQ(writes.count(), 1);
    page->保存->trigger();
    // The row's number "1" comes before the "=" that is searched for, so the match is row 1 with
    // its remark replaced.
    EXPECT_NE(notesFileBytes().find(g("=标题1，内容1，new\r\n")), std::string::npos);
}

TEST_F(NotesPageTest, LeavingTheEditorWritesItsTextEvenWithoutEnter) {
    showRows(numberedRows(3));
    doubleClickCell(2, 0);
    // The whole number text is selected, so one Backspace empties it; moving focus to the list
    // then writes the empty text.
    QTest::keyClick(&editor(), Qt::Key_Backspace);
    list().setFocus(Qt::MouseFocusReason);

    EXPECT_EQ(cell(2, 0), "");
    EXPECT_FALSE(editor().isVisible());
    EXPECT_TRUE(list().updatesEnabled());
}

TEST_F(NotesPageTest, TheEditorsOwnContextMenuDoesNotEndTheEdit) {
    showRows(numberedRows(1));
    doubleClickCell(0, 1);
    // A focus loss with the reason PopupFocusReason is treated as the editor's own menu opening,
    // so the edit stays open and the list stays held.
    QFocusEvent popupOut(QEvent::FocusOut, Qt::PopupFocusReason);
    QApplication::sendEvent(&editor(), &popupOut);
    EXPECT_TRUE(editor().isVisible());
    EXPECT_FALSE(list().updatesEnabled());
}

TEST_F(NotesPageTest, DoubleClickDuringAnEditEndsItAndOpensTheNewCell) {
    showRows(numberedRows(3));
    // The text typed into cell (0, 1) is not confirmed; the second double click must write it
    // before it opens cell (2, 2).
    doubleClickCell(0, 1);
    QTest::keyClicks(&editor(), "first");
    doubleClickCell(2, 2);

    EXPECT_EQ(cell(0, 1), "first");
    EXPECT_EQ(page->noteEditRow, 2);
    EXPECT_EQ(page->noteEditColumn, 2);
    EXPECT_EQ(fromQt(editor().text()), g("内容2"));
    EXPECT_TRUE(editor().hasFocus());
}

TEST_F(NotesPageTest, WritingToARowThatNoLongerExistsDoesNothing) {
    showRows(numberedRows(3));
    // The edit targets row 2. Two deletes leave one row, so the later write from editorLostFocus
    // has no row to go to; the list must still get its updates back.
    doubleClickCell(2, 1);
    page->deleteNote();
    page->deleteNote();
    page->editorLostFocus();
    EXPECT_EQ(page->rows(), numberedRows(1));
    EXPECT_TRUE(list().updatesEnabled());
}

TEST_F(NotesPageTest, ALongCellSurvivesOpeningAndLeavingTheEditor) {
    // 40,000 characters must pass through the editor and back unchanged.
    const std::string longText(40000, 'x');
    showRows({{"0", longText, "", ""}});
    doubleClickCell(0, 1);
    list().setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(cell(0, 1), longText);
}

// In the main window, a dialog, Enter would otherwise also press the window's default button.
TEST_F(NotesPageTest, EnterInTheEditorOfTheMainWindowOnlyEndsTheEdit) {
    putNotesFile(g("[自定义名称]\r\n0=标题，内容，\r\n"));
    MainWindow window(services);
    // A default button of the window; pressing Enter in the editor must not click it.
    auto* defaultButton = new QPushButton(&window);
    defaultButton->setDefault(true);
    QSignalSpy defaultClicks(defaultButton, &QPushButton::clicked);
    typeInTheFirstTitle(window, Qt::Key_Return);
    if (HasFatalFailure()) {
        return;
    }
    QTreeWidget& notesList = *window.notesPage->超级列表框1;

    EXPECT_EQ(defaultClicks.count(), 0);
    // The window must still show the same tab after the edit.
    EXPECT_EQ(window.选择夹2->currentIndex(), 2);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(fromQt(notesList.topLevelItem(0)->text(1)), "x");
    EXPECT_TRUE(dialogs.boxes().empty());
    // The base fixture counts requests to end the program; none must come from the editor's Enter.
    EXPECT_EQ(endProgramCalls, 0);
}

// The unseen editor is not a stop of the Tab key, so tabbing around writes into no cell.
TEST_F(NotesPageTest, TabbingAroundNeverWritesIntoACell) {
    // The list gets focus with the Tab reason, and four Tab presses then move focus around the
    // page.
    showRows(numberedRows(2));
    list().setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_FALSE(editor().hasFocus());
    EXPECT_EQ(page->rows(), numberedRows(2));
}

// --- Esc in the editor ---

TEST_F(NotesPageTest, EscCancelsTheEditAndTheCellKeepsItsText) {
    showRows(numberedRows(3));
    // The spy shows that Esc writes nothing at all, not even the cell's old text.
    QSignalSpy writes(&list(), &QTreeWidget::itemChanged);
    doubleClickCell(1, 2);
    QTest::keyClicks(&editor(), "typed");
    QTest::keyClick(&editor(), Qt::Key_Escape);

    EXPECT_EQ(cell(1, 2), g("内容1"));
    EXPECT_EQ(writes.count(), 0);
    EXPECT_FALSE(editor().isVisible());
    EXPECT_TRUE(list().hasFocus());
    EXPECT_TRUE(list().updatesEnabled());
    // A cancelled edit leaves nothing unsaved.
    EXPECT_FALSE(page->hasUnsavedNotes());

    // The next edit writes as usual.
    doubleClickCell(0, 1);
    QTest::keyClicks(&editor(), "x");
    QTest::keyClick(&editor(), Qt::Key_Return);
    EXPECT_EQ(cell(0, 1), "x");
}

// In the main window Esc would otherwise close the window, and the program with it.
TEST_F(NotesPageTest, EscInTheEditorOfTheMainWindowOnlyCancelsTheEdit) {
    putNotesFile(g("[自定义名称]\r\n0=标题，内容，\r\n"));
    MainWindow window(services);
    typeInTheFirstTitle(window, Qt::Key_Escape);
    if (HasFatalFailure()) {
        return;
    }
    QTreeWidget& notesList = *window.notesPage->超级列表框1;

    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.notesPage->编辑框6->isVisible());
    EXPECT_EQ(fromQt(notesList.topLevelItem(0)->text(1)), g("标题"));
    EXPECT_TRUE(dialogs.boxes().empty());
    EXPECT_EQ(endProgramCalls, 0);

    // With no edit open, Esc closes the window, and nothing is lost, so nothing is asked.
    QTest::keyClick(&notesList, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(dialogs.boxes().empty());
}

// --- What counts as unsaved ---

enum class NotesAction {
    // Each action runs after three numbered rows are read; the parameter says whether the list
    // should then count as unsaved.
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

struct UnsavedCase {
    // Used as the test name through the lambda of the instantiation.
    const char* name;
    NotesAction action;
    // The expected value of hasUnsavedNotes, and also whether mayClose must ask.
    bool unsaved;
};

class UnsavedNotes : public NotesPageTest, public ::testing::WithParamInterface<UnsavedCase> {
protected:
    void edit(int row, int column, const QString& typed, Qt::Key end) {
        // insert replaces the selected whole text in one step, so non-ASCII text such as 标题1 can
        // be typed, which keyClicks cannot do.
        doubleClickCell(row, column);
        // Typed over the selected whole text, as an input method hands it over.
        editor().insert(typed);
        QTest::keyClick(&editor(), end);
    }
};

// Unsaved means the rows differ from those last read or saved, not that something was done. Adding
// and then deleting a row, or typing 标题1 over 标题1, leaves the rows equal, so neither counts as
// unsaved.
TEST_P(UnsavedNotes, ListIsComparedWithWhatWasLastReadOrSaved) {
    showRows(numberedRows(3));
    ASSERT_FALSE(page->hasUnsavedNotes());
    switch (GetParam().action) {
    case NotesAction::Nothing:
        break;
    case NotesAction::AddNote:
        page->加一条->trigger();
        break;
    case NotesAction::AddThenDelete:
        page->加一条->trigger();
        page->删一条->trigger();
        break;
    case NotesAction::EnterWithoutTyping:
        doubleClickCell(1, 1);
        QTest::keyClick(&editor(), Qt::Key_Return);
        break;
    case NotesAction::RetypeTheSameText:
        edit(1, 1, QString::fromUtf8("标题1"), Qt::Key_Return);
        break;
    case NotesAction::TypeNewText:
        edit(1, 1, "new", Qt::Key_Return);
        break;
    case NotesAction::TypeThenEsc:
        edit(1, 1, "new", Qt::Key_Escape);
        break;
    case NotesAction::Clear:
        page->清空->trigger();
        break;
    case NotesAction::EditThenSave:
        edit(1, 1, "new", Qt::Key_Return);
        page->保存->trigger();
        break;
    case NotesAction::EditThenRead:
        edit(1, 1, "new", Qt::Key_Return);
        page->读取->trigger();
        break;
    }
    EXPECT_EQ(page->hasUnsavedNotes(), GetParam().unsaved);
    // Closing asks exactly when notes would be lost; unanswered, the question stays.
    EXPECT_EQ(page->mayClose(), !GetParam().unsaved);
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

TEST_F(NotesPageTest, TheQuestionBeforeClosingNamesItsThreeChoices) {
    // An added row makes the list unsaved, so mayClose asks its question.
    page->加一条->trigger();
    EXPECT_FALSE(page->mayClose());
    ASSERT_EQ(dialogs.boxes().size(), 1u);
    const DialogCall question = dialogs.boxes().front();
    EXPECT_EQ(question.kind, DialogCall::Choice);
    EXPECT_EQ(question.text, g("笔记已修改，尚未保存。退出前要保存吗？"));
    EXPECT_EQ(question.title, g("提示信息："));
    // The buttons come in this order, and their index is the answer that choiceAnswers gives.
    EXPECT_EQ(question.buttons, (std::vector<Text>{g("保存并退出"), g("不保存退出"), g("取消")}));
}

// Closing takes what is typed in an open editor as leaving the editor would.
TEST_F(NotesPageTest, ClosingWithAnEditOpenCountsTheTypedText) {
    showRows(numberedRows(2));
    doubleClickCell(0, 2);
    QTest::keyClicks(&editor(), "typed");
    // Answer 0 is the first button, which saves and then closes.
    dialogs.choiceAnswers = {0};
    EXPECT_TRUE(page->mayClose());
    EXPECT_FALSE(editor().isVisible());
    EXPECT_TRUE(list().updatesEnabled());
    // The open edit is written into the row before saving, so the saved content of row 0 is
    // "typed".
    EXPECT_NE(notesFileBytes().find("0=" + g("标题0，typed，备注0") + "\r\n"), std::string::npos);
    // Saving on the way out reports failure only.
    EXPECT_TRUE(dialogs.callsOf(DialogCall::Message).empty());
}

// While the question of the first mayClose is open, the hook calls mayClose again. The inner call
// returns false without a second box; the outer one, answered with 1, closes without saving.
TEST_F(NotesPageTest, ASecondCloseWhileTheQuestionIsOpenAsksNothingMore) {
    page->加一条->trigger();
    bool innerMayClose = true;
    dialogs.duringCall = [&](const DialogCall& call) {
        if (call.kind == DialogCall::Choice) {
            // The hook clears itself first, so the inner mayClose does not run it again.
            dialogs.duringCall = nullptr;
            innerMayClose = page->mayClose();
        }
    };
    dialogs.choiceAnswers = {1};
    EXPECT_TRUE(page->mayClose());
    EXPECT_FALSE(innerMayClose);
    EXPECT_EQ(dialogs.boxes().size(), 1u);
}

// --- A notes file beyond the limits ---

const Text kRefusalText = "笔记文件太大（上限64MB、10万条），没有读取，文件保持原样。"_gbk;
// The question a save asks when the file was not read, for example after a refused or failed read.
const Text kReplaceQuestion = "笔记文件没有读取过，保存会用当前列表替换整个文件。确定保存吗？"_gbk;

// "读取" of a file beyond the limits replaces nothing: the list keeps the notes it holds.
TEST_F(NotesPageTest, RefusedReadKeepsTheListAndASaveAsksBeforeReplacingTheFile) {
    showRows(numberedRows(2));
    // 8 << 30 is 8,589,934,592 bytes, far above the size limit named in the refusal text.
    growNotesFileTo(qint64{8} << 30);
    page->读取->trigger();

    EXPECT_EQ(page->rows(), numberedRows(2));
    ASSERT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_EQ(dialogs.boxes()[0].text, kRefusalText);
    EXPECT_EQ(dialogs.boxes()[0].title, g("提示信息："));
    EXPECT_EQ(dialogs.boxes()[0].style, MessageStyle::Ok | MessageStyle::IconWarning);
    EXPECT_EQ(QFileInfo(notesFileName()).size(), qint64{8} << 30);

    // Clearing the record makes the next dialog box index 0 again.
    dialogs.calls.clear();
    dialogs.messageAnswers = {MessageAnswer::Cancel};
    page->保存->trigger();
    ASSERT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_EQ(dialogs.boxes()[0].text, kReplaceQuestion);
    EXPECT_EQ(dialogs.boxes()[0].style, MessageStyle::OkCancel | MessageStyle::IconWarning);
    // With Cancel the file keeps its 8 GiB size, so nothing was written.
    EXPECT_EQ(QFileInfo(notesFileName()).size(), qint64{8} << 30) << "Cancel saves nothing";

    dialogs.calls.clear();
    dialogs.messageAnswers = {MessageAnswer::Ok};
    page->保存->trigger();
    ASSERT_EQ(dialogs.boxes().size(), 2u);
    EXPECT_EQ(dialogs.boxes()[1].text, g("保存成功"));
    // After the replacing save, the file read back holds exactly the two rows.
    EXPECT_EQ(readNotesFile(fromQt(notesFileName())).rows, numberedRows(2));
    EXPECT_FALSE(page->hasUnsavedNotes());

    // Once replaced, the file is an ordinary one again: saving asks nothing more.
    dialogs.calls.clear();
    // After a successful save, the file counts as read, so this save asks nothing.
    page->保存->trigger();
    ASSERT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_EQ(dialogs.boxes()[0].text, g("保存成功"));
}

// At start-up the file is refused from its size alone: the program starts, with an empty list,
// the message, and the file as it was. The child process has little address space to spare,
// so reading even part of the file whole would end it.
class LargeNotesFileAtStartUp : public NotesPageTest,
                                public ::testing::WithParamInterface<qint64> {};

// Leaves the process `headroom` bytes of address space beyond what it uses now.
bool limitAddressSpaceGrowth(std::uint64_t headroom) {
    // VmSize is given in kB. stoull skips the spaces after "VmSize:" and stops at " kB"; the value
    // times 1024 is the address space used now in bytes. Both the soft and the hard RLIMIT_AS are
    // set to that plus the headroom. It returns false if the line is missing or setrlimit fails.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmSize:", 0) == 0) {
            const std::uint64_t used = std::stoull(line.substr(7)) * 1024;
            const rlimit limit{used + headroom, used + headroom};
            return setrlimit(RLIMIT_AS, &limit) == 0;
        }
    }
    return false;
}

TEST_P(LargeNotesFileAtStartUp, ProgramStartsWithAnEmptyListAndTheFileUntouched) {
    // The death test runs its body in a child process; the address space limit is set there, so it
    // never holds for the test process itself.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    putNotesFile(g("[自定义名称]\r\n0=标题，内容，\r\n"));
    growNotesFileTo(GetParam());
    const QFileInfo before(notesFileName());
    // Each failed check sets one bit of the child's exit code, and the message after the macro
    // names the bits, so a nonzero code shows every check that failed.
    EXPECT_EXIT(
        {
            if (!limitAddressSpaceGrowth(std::uint64_t{1} << 30)) {
                // Exit code 8 means the limit could not be set, so the test fails rather than
                // running without it.
                _exit(8);
            }
            int code = 0;
            {
                MainWindow window(services);
                window.show();
                QApplication::processEvents();
                if (window.notesPage->超级列表框1->topLevelItemCount() != 0) {
                    code |= 1;
                }
                if (dialogs.boxes().size() != 1 || dialogs.boxes()[0].text != kRefusalText) {
                    code |= 2;
                }
            }
            const QFileInfo after(notesFileName());
            if (after.size() != before.size() || after.lastModified() != before.lastModified()) {
                code |= 4;
            }
            std::fflush(nullptr);
            _exit(code);
        },
        ::testing::ExitedWithCode(0), "")
        << "1: rows in the list, 2: no refusal, 4: the file changed, 8: no limit";
}

INSTANTIATE_TEST_SUITE_P(NotesPage, LargeNotesFileAtStartUp,
                         ::testing::Values(qint64{1} << 30, qint64{8} << 30), [](const auto& info) {
                             return std::to_string(info.param >> 30) + "_gib_sparse";
                         });

// --- A notes file that is there but cannot be read ---

const Text kUnreadableText = "笔记文件无法读取（没有读取权限或读取出错），文件保持原样。"_gbk;

// A read error is told like a refusal and leaves the list as it is; a save then asks first.
TEST_F(NotesPageTest, UnreadableFileKeepsTheListAndASaveAsksBeforeReplacingIt) {
    showRows(numberedRows(2));
    // A directory made at the notes file's path exists but cannot be read as a file. This gives
    // the unreadable message, whereas a missing file gives an empty list.
    ASSERT_TRUE(QFile::remove(notesFileName()));
    ASSERT_TRUE(QDir().mkpath(notesFileName()));
    page->读取->trigger();

    EXPECT_EQ(page->rows(), numberedRows(2));
    ASSERT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_EQ(dialogs.boxes()[0].text, kUnreadableText);
    EXPECT_EQ(dialogs.boxes()[0].title, g("提示信息："));
    EXPECT_EQ(dialogs.boxes()[0].style, MessageStyle::Ok | MessageStyle::IconWarning);

    dialogs.calls.clear();
    dialogs.messageAnswers = {MessageAnswer::Cancel};
    page->保存->trigger();
    ASSERT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_EQ(dialogs.boxes()[0].text, kReplaceQuestion);
    // With Cancel the directory is still there, so nothing was written.
    EXPECT_TRUE(QFileInfo(notesFileName()).isDir()) << "Cancel saves nothing";
}

// --- The recovery copy of unsaved notes ---

class RecoveryCopyOfThePage : public NotesPageTest {
protected:
    // The recovery copy lies in the state directory, apart from the notes file in the documents
    // directory.
    QString copyName() const { return stateDir() + "/unsaved-notes.txt"; }
    std::string copyBytes() const {
        QFile file(copyName());
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "<missing>";
    }
    // The page's timer for the delayed copy; these tests fire it by hand.
    FormTimer& delay() { return *page->recoveryCopyTimer; }
    // The delay ran out.
    void tick() {
        // The clock is moved on by one period before the timer is fired, so the copy is written at
        // a known time.
        ASSERT_TRUE(delay().isRunning());
        clock.advanceMs(delay().period());
        delay().fire();
    }
};

TEST_F(RecoveryCopyOfThePage, FollowsEveryChangeOfTheListAfterTheDelay) {
    showRows(numberedRows(2));
    // Reading also starts the delay, but when it runs out nothing is written, because the list
    // equals the file.
    ASSERT_NO_FATAL_FAILURE(tick());
    EXPECT_EQ(copyBytes(), "<missing>") << "the list read is the file";
    EXPECT_FALSE(delay().isRunning());

    page->加一条->trigger();
    EXPECT_EQ(delay().period(), kRecoveryCopyDelayMs);
    EXPECT_EQ(copyBytes(), "<missing>") << "written only once the delay ran out";
    ASSERT_NO_FATAL_FAILURE(tick());
    // The copy holds the same text that notesFileText makes from the current rows.
    EXPECT_EQ(copyBytes(), notesFileText(page->rows()));
    EXPECT_FALSE(delay().isRunning());

    // An edit and a deletion, the second while the delay already runs: both are taken along.
    doubleClickCell(0, 1);
    QTest::keyClicks(&editor(), "edited");
    QTest::keyClick(&editor(), Qt::Key_Return);
    // The edit starts the delay. The delete while it runs does not need a second delay, since the
    // one tick writes both changes.
    ASSERT_TRUE(delay().isRunning());
    page->删一条->trigger();
    ASSERT_NO_FATAL_FAILURE(tick());
    EXPECT_EQ(copyBytes(), notesFileText(page->rows()));
    EXPECT_EQ(cell(0, 1), "edited");
    EXPECT_EQ(page->rows().size(), 2u);

    // Saved, the notes need no copy; nor do they once the list is back to what was saved.
    page->保存->trigger();
    EXPECT_EQ(copyBytes(), "<missing>");
    page->加一条->trigger();
    ASSERT_NO_FATAL_FAILURE(tick());
    EXPECT_NE(copyBytes(), "<missing>");
    page->删一条->trigger();
    ASSERT_NO_FATAL_FAILURE(tick());
    EXPECT_EQ(copyBytes(), "<missing>");
    EXPECT_EQ(readNotesFile(fromQt(notesFileName())).rows, page->rows())
        << "the notes file is written by 保存 alone";
}

// Before the program ends from outside, the copy is written at once, with the text of an edit
// still open.
TEST_F(RecoveryCopyOfThePage, IsWrittenAtOnceBeforeAnEndWithTheOpenEdit) {
    showRows(numberedRows(2));
    doubleClickCell(1, 2);
    QTest::keyClicks(&editor(), "typed");
    // Writes the copy at once and stops the delay, taking the open editor's text as if the edit
    // had ended.
    page->keepUnsavedNotesBeforeEnd();
    EXPECT_FALSE(delay().isRunning());
    std::vector<NoteRow> expected = numberedRows(2);
    // The whole text was selected, so the typing replaced 内容1 entirely.
    expected[1][NoteColumn::Content] = "typed";
    EXPECT_EQ(copyBytes(), notesFileText(expected));
}

// --- Very long cells ---

TEST(DrawnCellText, IsCutOnlyBeyondTheDrawnLengthAndNeverInsideASurrogatePair) {
    // drawnCellText counts QString (UTF-16) units. Text up to kDrawnCharacters is kept as it is,
    // and one more unit is cut off.
    EXPECT_EQ(drawnCellText("short"), "short");
    const QString atTheLimit(kDrawnCharacters, QChar(u'x'));
    EXPECT_EQ(drawnCellText(atTheLimit), atTheLimit);
    EXPECT_EQ(drawnCellText(atTheLimit + "y"), atTheLimit);
    // The emoji takes two units, at positions kDrawnCharacters - 1 and kDrawnCharacters, so the
    // limit falls inside the pair and the whole pair is dropped, leaving kDrawnCharacters - 1
    // units.
    const QString pairAcross =
        QString(kDrawnCharacters - 1, QChar(u'x')) + QString::fromUtf8("😀") + "tail";
    EXPECT_EQ(drawnCellText(pairAcross), QString(kDrawnCharacters - 1, QChar(u'x')));
}

// Laying out millions of characters on every paint would hold the program for minutes.
TEST_F(NotesPageTest, AVeryLongCellDrawsAtOnceAndKeepsItsWholeText) {
    Text longText;
    const Text character = g("中");
    // Four million copies of one character make a single title cell.
    for (int i = 0; i < 4'000'000; ++i) {
        longText += character;
    }
    showRows({{"0", longText, "", ""}});
    QElapsedTimer timer;
    timer.start();
    // Three full paints of the viewport must take under 5 seconds in total, and the cell must
    // still return every character.
    for (int i = 0; i < 3; ++i) {
        viewport().grab();
    }
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_EQ(cell(0, 1), longText);
}

} // namespace
