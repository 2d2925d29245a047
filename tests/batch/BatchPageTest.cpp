/*
 * Exercises BatchPage as one tab of a QTabWidget beside another page, driving it through its
 * widgets, timers and the recorded dialogs. A click on 按钮8 starts a run. 时钟5 relabels the page
 * after a choice in 组合框1, and 时钟8 hides the progress display one tick after a run. Drops go as
 * drag-enter, then drop, to widgets anywhere under the page control. 编辑框1 receives a folder or a
 * file depending on the chosen operation. The dialogs object answers open-file requests from
 * openFileAnswers, records pumps and message boxes, and lets duringCall act in the middle of a
 * run.
 */
#include "qt/batch/BatchPage.h"

#include "TestFolder.h"
#include "WidgetTest.h"
#include "core/batch/BatchOperations.h"
#include "core/batch/NativeName.h"
#include "qt/batch/DropTarget.h"
#include "qt/batch/FreedesktopTrash.h"
#include "qt/common/Codec.h"
#include "qt/common/FormTimer.h"

#include <QComboBox>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QUrl>

namespace {

// The batch page as the main window holds it: one page of the page control, beside a page
// of another subsystem.
class BatchPageTest : public WidgetTest {
protected:
    // The page is added as the second tab, after a plain page with its own edit box, so drops can
    // be aimed at another page. registerDropTarget on the page control lets drops anywhere under
    // it reach the page, and resetProgressDisplay starts each test with the progress hidden.
    void SetUp() override {
        WidgetTest::SetUp();
        pageControl = new QTabWidget;
        page = new BatchPage(dialogs, clock, nullptr, pageControl);
        otherPage = new QWidget;
        otherEditBox = new QLineEdit(otherPage);
        pageControl->addTab(otherPage, "other");
        pageControl->addTab(page, "batch");
        page->registerDropTarget(pageControl);
        page->resetProgressDisplay();
    }

    void TearDown() override {
        // The page control owns both tabs and, through otherPage, the other edit box, so deleting
        // it frees them all before the base tears down.
        delete pageControl;
        WidgetTest::TearDown();
    }

    void choose(BatchOperation operation) {
        // The enum value serves as the item index, the same order batchOperationAt maps.
        page->组合框1->setCurrentIndex(static_cast<int>(operation));
    }

    Text folderBox() const { return fromQt(page->编辑框1->text()); }

    void doubleClickFolderBox() { QTest::mouseDClick(page->编辑框1, Qt::LeftButton); }

    // Sends a drag carrying `paths` over `target` and drops it; true when it was claimed.
    static bool drop(QWidget* target, const QStringList& paths) {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& path : paths) {
            urls.append(QUrl::fromLocalFile(path));
        }
        data.setUrls(urls);
        return dropData(target, data);
    }

    // The drop is sent only when the drag-enter was accepted, as in a real drag. The result is
    // whether the drop itself was accepted.
    static bool dropData(QWidget* target, QMimeData& data) {
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        if (!enter.isAccepted()) {
            return false;
        }
        QDropEvent dropped(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &dropped);
        return dropped.isAccepted();
    }

    bool progressShown() const {
        // The progress counts as shown only when both 进度条1 and 标签进度条 are visible.
        return !page->进度条1->isHidden() && !page->标签进度条->isHidden();
    }

    void click() { page->按钮8->click(); }

    QTabWidget* pageControl = nullptr;
    BatchPage* page = nullptr;
    QWidget* otherPage = nullptr;
    QLineEdit* otherEditBox = nullptr;
    TestFolder folder;
};

// Captions and row visibility expected after the first tick for one operation.
struct RelabelCase {
    const char* name;
    BatchOperation operation;
    const char* folderCaption;
    const char* parameterCaption;
    bool parameterRow;
    bool contentRow;
};

class Relabelling : public BatchPageTest, public ::testing::WithParamInterface<RelabelCase> {};

// Rename and extension set their captions without the colon the laid-out captions carry. Delete,
// merge and split keep the laid-out captions and hide the parameter row, and only generate shows
// the content row.
INSTANTIATE_TEST_SUITE_P(Items, Relabelling,
                         ::testing::Values(RelabelCase{"rename", BatchOperation::RenameToSeries,
                                                       "文件目录", "取前缀名", true, false},
                                           RelabelCase{"extension", BatchOperation::ChangeExtension,
                                                       "文件目录", "新扩展名", true, false},
                                           RelabelCase{"generate", BatchOperation::GenerateFiles,
                                                       "文件目录：", "生成数量", true, true},
                                           RelabelCase{"delete", BatchOperation::DeleteFiles,
                                                       "文件目录：", "取前缀名：", false, false},
                                           RelabelCase{"merge", BatchOperation::MergeIntoSummary,
                                                       "文件目录：", "取前缀名：", false, false},
                                           RelabelCase{"split", BatchOperation::SplitLinesIntoFiles,
                                                       "文件目录：", "取前缀名：", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// From the laid-out captions, the first tick after the choice relabels the page.
TEST_P(Relabelling, firstTickFollowsTheChoice) {
    // Choosing alone changes no caption; the change waits until 时钟5 fires.
    choose(GetParam().operation);
    EXPECT_EQ(page->标签3->text(), QString::fromUtf8("取前缀名："));
    page->时钟5->fire();
    EXPECT_EQ(page->标签1->text(), QString::fromUtf8(GetParam().folderCaption));
    EXPECT_EQ(page->标签3->text(), QString::fromUtf8(GetParam().parameterCaption));
    EXPECT_EQ(!page->标签3->isHidden(), GetParam().parameterRow);
    EXPECT_EQ(!page->编辑框3->isHidden(), GetParam().parameterRow);
    EXPECT_EQ(!page->标签4->isHidden(), GetParam().contentRow);
    EXPECT_EQ(!page->编辑框4->isHidden(), GetParam().contentRow);
    EXPECT_FALSE(page->编辑框1->isHidden());
    EXPECT_FALSE(page->编辑框2->isHidden());
    EXPECT_FALSE(page->按钮8->isHidden());
}

// Delete sets no captions, so the extension caption stays while its box hides. Generate sets no
// folder caption either: it keeps the colon-less one left by extension, though from the laid-out
// captions it keeps the colon.
TEST_F(BatchPageTest, laterChoicesKeepCaptionsTheyDoNotSet) {
    choose(BatchOperation::ChangeExtension);
    page->时钟5->fire();
    choose(BatchOperation::DeleteFiles);
    page->时钟5->fire();
    EXPECT_EQ(page->标签3->text(), QString::fromUtf8("新扩展名"));
    EXPECT_TRUE(page->编辑框3->isHidden());
    choose(BatchOperation::GenerateFiles);
    page->时钟5->fire();
    EXPECT_EQ(page->标签1->text(), QString::fromUtf8("文件目录"));
    EXPECT_EQ(page->标签3->text(), QString::fromUtf8("生成数量"));
    EXPECT_FALSE(page->编辑框4->isHidden());
}

// With no file chosen earlier, a cancel empties the box instead of keeping the typed text. The
// dialog opens with an empty start text.
TEST_F(BatchPageTest, cancellingTheDialogBeforeAnyChoiceEmptiesTheFolderBox) {
    page->编辑框1->setText("/typed/");
    dialogs.openFileAnswers.push_back(std::nullopt);
    doubleClickFolderBox();
    EXPECT_EQ(folderBox(), "");
    ASSERT_EQ(dialogs.callsOf(DialogCall::OpenFile).size(), 1u);
    EXPECT_EQ(dialogs.callsOf(DialogCall::OpenFile)[0].text, "");
}

// A chosen file gives its folder with a trailing separator. A later cancel puts that folder back
// over the typed text.
TEST_F(BatchPageTest, theDialogGivesTheChosenFilesFolderAndCancellingPutsItBack) {
    dialogs.openFileAnswers.push_back(gbkFromUtf8("/数据/a.txt"));
    doubleClickFolderBox();
    EXPECT_EQ(folderBox(), gbkFromUtf8("/数据/"));
    page->编辑框1->setText("/typed/");
    dialogs.openFileAnswers.push_back(std::nullopt);
    doubleClickFolderBox();
    EXPECT_EQ(folderBox(), gbkFromUtf8("/数据/"));
    // The dialog opens on the file chosen last time.
    EXPECT_EQ(dialogs.callsOf(DialogCall::OpenFile).back().text, gbkFromUtf8("/数据/a.txt"));
}

// Split keeps the chosen file path itself. After switching to rename, a cancel gives that file's
// folder: /a.txt gives /.
TEST_F(BatchPageTest, forSplittingTheDialogGivesTheFileItself) {
    choose(BatchOperation::SplitLinesIntoFiles);
    dialogs.openFileAnswers.push_back("/a.txt");
    doubleClickFolderBox();
    EXPECT_EQ(folderBox(), "/a.txt");
    choose(BatchOperation::RenameToSeries);
    dialogs.openFileAnswers.push_back(std::nullopt);
    doubleClickFolderBox();
    EXPECT_EQ(folderBox(), "/");
}

struct DropCase {
    const char* name;
    BatchOperation operation;
    std::vector<const char*> dropped; // under the test folder
    Text expected;                    // with "<f>" for the test folder
};

class Dropping : public BatchPageTest, public ::testing::WithParamInterface<DropCase> {};

// For rename a dropped path is cut after its last separator, so even the folder sub gives the test
// folder. With two paths, all but the last stay whole, joined by CRLF. Split keeps every path
// whole, and with two paths each one ends in CRLF.
INSTANTIATE_TEST_SUITE_P(
    Drops, Dropping,
    ::testing::Values(
        DropCase{"one_file", BatchOperation::RenameToSeries, {"a.txt"}, "<f>/"},
        DropCase{"two_files",
                 BatchOperation::RenameToSeries,
                 {"a.txt", "sub/b.txt"},
                 "<f>/a.txt\r\n<f>/sub/"},
        DropCase{"folder", BatchOperation::RenameToSeries, {"sub"}, "<f>/"},
        DropCase{"one_file_split", BatchOperation::SplitLinesIntoFiles, {"a.txt"}, "<f>/a.txt"},
        DropCase{"two_files_split",
                 BatchOperation::SplitLinesIntoFiles,
                 {"a.txt", "sub/b.txt"},
                 "<f>/a.txt\r\n<f>/sub/b.txt\r\n"},
        DropCase{"folder_split", BatchOperation::SplitLinesIntoFiles, {"sub"}, "<f>/sub"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(Dropping, fillsTheFolderBoxFromWhereverItLands) {
    folder.write("a.txt", "A");
    folder.makeFolder("sub");
    folder.write("sub/b.txt", "B");
    QStringList paths;
    for (const char* name : GetParam().dropped) {
        paths.append(toQt(folder / name));
    }
    // replaceAll puts the test folder's path wherever <f> stands.
    const Text expected = replaceAll(GetParam().expected, "<f>", folder.path());
    choose(GetParam().operation);
    // The targets are an edit box and the bar on the page, the other page's edit box, and the page
    // control itself. The box is cleared before each drop so every result is checked on its own.
    const std::vector<QWidget*> targets = {page->编辑框3, page->进度条1, otherEditBox, pageControl};
    for (QWidget* target : targets) {
        page->编辑框1->clear();
        EXPECT_TRUE(drop(target, paths)) << target->objectName().toStdString();
        EXPECT_EQ(folderBox(), expected) << target->objectName().toStdString();
    }
}

TEST_F(BatchPageTest, dropsReachControlsAddedLater) {
    // The new edit box sits two levels under the other page and is made after registration, yet
    // its drop still reaches the page: /srv/x/a.txt gives /srv/x/.
    auto* later = new QLineEdit(new QWidget(otherPage));
    EXPECT_TRUE(drop(later, {"/srv/x/a.txt"}));
    EXPECT_EQ(folderBox(), "/srv/x/");
}

TEST_F(BatchPageTest, plainTextDragsAreLeftToTheEditBoxes) {
    page->编辑框1->setText("/kept/");
    QMimeData text;
    text.setText("plain");
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    // A text-only drag dropped on 编辑框3 must not make 拖放对象1 emit filesDropped or change the folder
    // box. Afterwards, a URL that is not a local file is not claimed.
    QSignalSpy dropped(page->拖放对象1, &DropTarget::filesDropped);
    QApplication::sendEvent(page->编辑框3, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(page->编辑框3, &drop);
    EXPECT_EQ(dropped.count(), 0);
    EXPECT_EQ(page->编辑框1->text(), "/kept/");
    QMimeData web;
    web.setUrls({QUrl("https://example.org/a.txt")});
    EXPECT_FALSE(dropData(page->编辑框3, web));
}

TEST_F(BatchPageTest, aDroppedNameOutsideGbkSurvivesIntoTheRun) {
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    folder.makeFolder(fromQt(emoji));
    folder.write(fromQt(emoji) + "/a.txt", "A");
    // Dropping a file puts its folder, whose name has no GBK form, into 编辑框1. The default item
    // renames with that name as prefix, so the file becomes <name>1.txt inside that folder.
    EXPECT_TRUE(drop(page->编辑框1, {toQt(folder / fromQt(emoji)) + "/a.txt"}));
    page->编辑框3->setText(emoji);
    click();
    EXPECT_EQ(folder.read(fromQt(emoji) + "/" + fromQt(emoji) + "1.txt"), "A");
}

TEST_F(BatchPageTest, theClickShowsTheProgressAndTheFirstTickHidesIt) {
    // The progress starts hidden. A run on the empty folder shows it and leaves the bar at 300,
    // and 时钟8 gets period 1000. One fire hides the progress and sets the period to 0.
    EXPECT_FALSE(progressShown());
    page->进度条1->setValue(300);
    page->编辑框1->setText(toQt(folder.path()));
    click();
    // A run that finds nothing leaves the bar where it was.
    EXPECT_TRUE(progressShown());
    EXPECT_EQ(page->进度条1->value(), 300);
    EXPECT_EQ(page->时钟8->period(), 1000);
    page->时钟8->fire();
    EXPECT_FALSE(progressShown());
    EXPECT_EQ(page->时钟8->period(), 0);
}

TEST_F(BatchPageTest, aTickDuringTheListingLeavesTheBarUpUntilTheRunEnds) {
    folder.write("a.txt", "A");
    page->编辑框1->setText(toQt(folder.path()));
    page->编辑框3->setText("x");
    bool shownDuringRun = false;
    // A fire from inside the pump must not hide the bar while the run goes on. Switching to
    // DeleteFiles mid-run does not take over: a.txt still becomes x1.txt and the bar ends at 1000,
    // and only the next fire hides it.
    dialogs.duringCall = [&](const DialogCall& call) {
        if (call.kind == DialogCall::Pump) {
            page->时钟8->fire();
            shownDuringRun = progressShown();
            // The choice changes in the middle of the run.
            choose(BatchOperation::DeleteFiles);
        }
    };
    click();
    EXPECT_TRUE(shownDuringRun);
    EXPECT_TRUE(progressShown());
    EXPECT_EQ(page->进度条1->value(), 1000);
    // Only the operation chosen at the click ran.
    EXPECT_EQ(folder.names(), std::vector<Text>{"x1.txt"});
    page->时钟8->fire();
    EXPECT_FALSE(progressShown());
}

// A second click on 确认 while the listing lets events through does nothing: the merge's
// summary keeps the content box's text, which an inner run would have taken and emptied.
TEST_F(BatchPageTest, aClickDuringARunIsIgnoredAndTheSummaryKeepsTheContentBox) {
    folder.write("a.txt", "A");
    folder.write("b.txt", "B");
    page->编辑框1->setText(toQt(folder.path()));
    page->编辑框4->setText(QString::fromUtf8("前言"));
    choose(BatchOperation::MergeIntoSummary);
    int nestedClicks = 0;
    dialogs.duringCall = [&](const DialogCall& call) {
        // The counter limits the nested click to one, from the first pump.
        if (call.kind == DialogCall::Pump && nestedClicks == 0) {
            ++nestedClicks;
            click();
        }
    };
    click();
    EXPECT_EQ(nestedClicks, 1);
    // An inner run would have listed the folder too, letting events through once more.
    EXPECT_EQ(dialogs.callsOf(DialogCall::Pump).size(), 1u);
    EXPECT_EQ(folder.read(summaryFileName()), gbkFromUtf8("前言") + "AB");
    EXPECT_EQ(page->编辑框4->text(), "");

    // Once the run is over a click runs again (the old summary matches the type too).
    dialogs.duringCall = {};
    page->编辑框4->setText("again ");
    click();
    // The new content leads, then a.txt and b.txt, then the old summary, which matches txt as
    // well.
    EXPECT_EQ(folder.read(summaryFileName()), "again AB" + gbkFromUtf8("前言") + "AB");
}

// With no item chosen the rows of the parameter and the content hide, the dialog gives the
// chosen file's folder, and a click shows the progress but runs nothing.
TEST_F(BatchPageTest, withNoItemChosenAClickRunsNothing) {
    folder.write("a.txt", "A");
    page->编辑框1->setText(toQt(folder.path()));
    page->编辑框3->setText("x");
    // An index of -1 leaves the chooser empty, which batchOperationAt maps to no operation.
    page->组合框1->setCurrentIndex(-1);
    page->时钟5->fire();
    EXPECT_TRUE(page->编辑框3->isHidden());
    EXPECT_TRUE(page->编辑框4->isHidden());
    click();
    EXPECT_TRUE(progressShown());
    EXPECT_EQ(folder.names(), std::vector<Text>{"a.txt"});
    dialogs.openFileAnswers.push_back(gbkFromUtf8("/数据/a.txt"));
    doubleClickFolderBox();
    EXPECT_EQ(folderBox(), gbkFromUtf8("/数据/"));
}

// File bytes go into the summary untouched, while the box's text goes through the page's
// conversion and matches gbkFromUtf8 of the same text.
TEST_F(BatchPageTest, mergeWritesFileBytesUntouchedAndEmptiesTheContentBox) {
    folder.write("a.txt", "\xE4\xB9\x99 utf-8\r\n");
    folder.write("b.txt", "\xFF\xFE\x81");
    page->编辑框1->setText(toQt(folder.path()));
    page->编辑框4->setText(QString::fromUtf8("前言"));
    choose(BatchOperation::MergeIntoSummary);
    click();
    EXPECT_EQ(folder.read(summaryFileName()),
              gbkFromUtf8("前言") + "\xE4\xB9\x99 utf-8\r\n\xFF\xFE\x81");
    EXPECT_EQ(page->编辑框4->text(), "");
}

// A full-width 2 counts as two files. The box's content, including a character with no GBK form,
// reaches the files as fromQt gives it and stays in the box. Then a negative count with type md
// makes nothing new.
TEST_F(BatchPageTest, generateWritesTheTypedContentAndAFullWidthCount) {
    page->编辑框1->setText(toQt(folder.path()));
    page->编辑框3->setText(QString::fromUtf8("２"));
    page->编辑框4->setText(QString::fromUtf8("内容\xF0\x9F\x98\x80"));
    choose(BatchOperation::GenerateFiles);
    click();
    EXPECT_EQ(folder.names(), (std::vector<Text>{"1.txt", "2.txt"}));
    EXPECT_EQ(folder.read("2.txt"), fromQt(QString::fromUtf8("内容\xF0\x9F\x98\x80")));
    EXPECT_EQ(page->编辑框4->text(), QString::fromUtf8("内容\xF0\x9F\x98\x80"));
    page->编辑框3->setText("-2");
    page->编辑框2->setText("md");
    click();
    EXPECT_EQ(folder.names(), (std::vector<Text>{"1.txt", "2.txt"}));
}

// For split, 编辑框1 names the source file, and the run sets the type box to txt. The line a b gives
// a.TXT holding a and b each on its own CRLF line, and c gives c.TXT. The bar ends at 1000.
TEST_F(BatchPageTest, splittingSetsTheTypeBoxAndFillsTheFolder) {
    folder.write("source.txt", "a b\r\nc");
    page->编辑框1->setText(toQt(folder / "source.txt"));
    page->编辑框2->setText("jpg");
    choose(BatchOperation::SplitLinesIntoFiles);
    click();
    EXPECT_EQ(page->编辑框2->text(), "txt");
    EXPECT_EQ(folder.read("a.TXT"), "a\r\nb\r\n");
    EXPECT_EQ(folder.read("c.TXT"), "c\r\n");
    EXPECT_EQ(page->进度条1->value(), 1000);
}

} // namespace

namespace {

// A name text that would lead out of the folder is refused with a warning box that says
// why; the files stay as they were.
TEST_F(BatchPageTest, aPrefixLeadingOutOfTheFolderIsRefusedWithAWarning) {
    // The refusal is one warning box with Ok, an empty title and the refusal text. Neither the
    // files nor the prefix box change.
    folder.write("a.txt", "A");
    page->编辑框1->setText(toQt(folder.path()));
    page->编辑框3->setText("../../out/esc");
    choose(BatchOperation::RenameToSeries);
    click();
    const std::vector<DialogCall> boxes = dialogs.boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, DialogCall::Message);
    EXPECT_EQ(boxes[0].text,
              gbkFromUtf8("前缀名不能包含“/”：文件只能在所选目录中改名，请重新输入！"));
    EXPECT_EQ(boxes[0].title, "");
    EXPECT_EQ(boxes[0].style, MessageStyle::Ok | MessageStyle::IconWarning);
    EXPECT_EQ(folder.names(), std::vector<Text>{"a.txt"});
    EXPECT_EQ(page->编辑框3->text(), "../../out/esc");
}

// The content box never holds the merged files: it is emptied once the summary is written,
// and keeps its text when the summary cannot be written.
TEST_F(BatchPageTest, aMergeThatCannotWriteKeepsTheContentBox) {
    folder.write("a.txt", "A");
    // A folder with the summary's name blocks the write, so the content box keeps its text and no
    // box is shown.
    folder.makeFolder(summaryFileName());
    page->编辑框1->setText(toQt(folder.path()));
    page->编辑框4->setText(QString::fromUtf8("收集的内容"));
    choose(BatchOperation::MergeIntoSummary);
    click();
    EXPECT_EQ(page->编辑框4->text(), QString::fromUtf8("收集的内容"));
    EXPECT_TRUE(dialogs.boxes().empty());
}

// The page hands its trash to the run: the deleted file can be taken back, and the page
// shows the run as it shows a deletion.
TEST_F(BatchPageTest, deleteMovesTheFilesIntoThePagesTrash) {
    TestFolder data;
    // The trash lives under share in its own test folder, and its lambda answers nullopt for every
    // name. The page is built with that trash and no parent.
    FreedesktopTrash trash(
        *nativeName(data / "share"), [](const std::string&) { return std::nullopt; }, clock);
    BatchPage withTrash(dialogs, clock, &trash, nullptr);
    folder.write("a.txt", "A");
    folder.write("b.md", "B");
    withTrash.编辑框1->setText(toQt(folder.path()));
    withTrash.组合框1->setCurrentIndex(static_cast<int>(BatchOperation::DeleteFiles));
    withTrash.按钮8->click();
    // Only a.txt matches the default txt type. It lands in Trash/files with one .trashinfo record,
    // and the bar stays shown at 1000 with no message box.
    EXPECT_EQ(folder.names(), std::vector<Text>{"b.md"});
    EXPECT_EQ(data.read("share/Trash/files/a.txt"), "A");
    EXPECT_EQ(TestFolder::namesIn(data / "share/Trash/info"), std::vector<Text>{"a.txt.trashinfo"});
    EXPECT_EQ(withTrash.进度条1->value(), 1000);
    EXPECT_FALSE(withTrash.进度条1->isHidden());
    EXPECT_TRUE(dialogs.boxes().empty());
}

} // namespace
