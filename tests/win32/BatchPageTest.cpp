// The batch page on Windows: real controls on Wine's display, driven by their messages, runs on
// real temporary folders, the fake dialogs recording what the user is told, timers ticked by
// hand.

#include "win32/batch/BatchPage.h"

#include "FakeClock.h"
#include "FakeDialogs.h"
#include "RecordingTimerHost.h"
#include "TestFolder.h"
#include "core/batch/BatchOperations.h"
#include "core/batch/Trash.h"
#include "core/common/GbkCodec.h"
#include "win32/controls/Tab.h"

#include <shlobj.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Deletions it is handed are refused after they are recorded, so the run deletes for good.
class RecordingTrash final : public Trash {
public:
    bool moveToTrash(const BatchFolder&, const std::string& name) override {
        names.push_back(name);
        return false;
    }
    std::vector<std::string> names;
};

// The page stands on a page control in a top-level window made once for the whole run, beside
// another page whose controls take drops too.
class BatchPageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!host) {
            host = CreateWindowExA(0, "STATIC", "host", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 520, 340,
                                   nullptr, nullptr, nullptr, nullptr);
            pageControl = Tab::create({0, 0, 440, 280}, host, 1);
            pageControl.insertItem(0, "定时关机"_gbk);
            pageControl.insertItem(1, "批量操作"_gbk);
        }
    }
    void SetUp() override {
        page = std::make_unique<BatchPage>(pageControl.handle(), nullptr, dialogs, clock, &trash,
                                           timers);
        page->registerDropTarget(pageControl.handle());
        page->resetProgressDisplay();
        ShowWindow(page->handle(), SW_SHOWNA);
    }
    void TearDown() override { page.reset(); }

    // Picks the item as a user does: the list tells its page the selection changed.
    void choose(int index) const {
        page->组合框1.setCurrent(index);
        SendMessageA(page->handle(), WM_COMMAND, MAKEWPARAM(BatchPageIds::组合框1, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(page->组合框1.handle()));
    }
    void choose(BatchOperation operation) const { choose(static_cast<int>(operation)); }
    static void type(const Window& box, const Text& text) {
        SendMessageA(box.handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    void click() const { page->按钮8.send(BM_CLICK); }
    void doubleClickFolderBox() const {
        page->编辑框1.send(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
    }
    Text folderBox() const { return page->编辑框1.text(); }
    static bool shown(const Window& control) {
        return (GetWindowLongA(control.handle(), GWL_STYLE) & WS_VISIBLE) != 0;
    }
    bool progressShown() const { return shown(page->进度条1) && shown(page->标签进度条); }

    // Drops `paths` as the shell does: a DROPFILES block with the ANSI names, each ended by a
    // NUL, the list by another.
    static void drop(const std::vector<Text>& paths) {
        std::string names;
        for (const Text& path : paths) {
            names += path;
            names.push_back('\0');
        }
        names.push_back('\0');
        const HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + names.size());
        auto* header = static_cast<DROPFILES*>(GlobalLock(memory));
        header->pFiles = sizeof(DROPFILES);
        header->fWide = FALSE;
        std::memcpy(reinterpret_cast<char*>(header) + sizeof(DROPFILES), names.data(),
                    names.size());
        GlobalUnlock(memory);
        // The page control takes the drop and frees the block.
        SendMessageA(pageControl.handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0);
    }

    FakeClock clock;
    FakeDialogs dialogs;
    RecordingTimerHost timers;
    RecordingTrash trash;
    TestFolder folder;
    static inline HWND host = nullptr;
    static inline Tab pageControl;
    std::unique_ptr<BatchPage> page;
};

// Every control at its form place with its text.
TEST_F(BatchPageTest, controlsStandAtTheirPlacesWithTheirTexts) {
    const struct {
        const char* name;
        const Window& control;
        FormRect place;
        const char* text;
    } rows[] = {
        {"标签1", page->标签1, {30, 55, 60, 24}, "文件目录："},
        {"编辑框1", page->编辑框1, {90, 56, 328, 24}, ""},
        {"标签2", page->标签2, {30, 90, 60, 24}, "文件类型："},
        {"编辑框2", page->编辑框2, {90, 88, 328, 24}, "txt"},
        {"标签3", page->标签3, {30, 120, 60, 24}, "取前缀名："},
        {"编辑框3", page->编辑框3, {90, 120, 328, 24}, ""},
        {"标签4", page->标签4, {30, 150, 60, 24}, "生成内容："},
        {"编辑框4", page->编辑框4, {90, 152, 328, 24}, ""},
        {"按钮8", page->按钮8, {340, 200, 72, 24}, "确认"},
        {"标签进度条", page->标签进度条, {28, 232, 56, 16}, "处理进度："},
        {"进度条1", page->进度条1, {92, 232, 328, 20}, ""},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.control.place(), row.place) << row.name;
        EXPECT_EQ(row.control.text(), gbkFromUtf8(row.text)) << row.name;
    }
    const FormRect chooser = page->组合框1.place();
    EXPECT_EQ(chooser.left, 12);
    EXPECT_EQ(chooser.top, 16);
    EXPECT_EQ(chooser.width, 416);
    const char* items[] = {"批量更改文件名",      "批量更改扩展名",
                           "批量生成文件",        "批量删除文件",
                           "txt合并（汇总.txt）", "每行拆分新TXT（1空格换行，第一行为文档标题）"};
    ASSERT_EQ(page->组合框1.count(), 6);
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(page->组合框1.itemText(k), gbkFromUtf8(items[k])) << k;
    }
    EXPECT_EQ(page->组合框1.current(), 0);
    EXPECT_EQ(page->时钟5.period(), 1000);
    EXPECT_EQ(page->时钟8.period(), 0);
    // The progress display starts hidden; files may be dropped on the page control.
    EXPECT_FALSE(progressShown());
    EXPECT_NE(GetWindowLongA(pageControl.handle(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES, 0);
}

struct RelabelCase {
    const char* name;
    BatchOperation operation;
    const char* folderCaption;
    const char* parameterCaption;
    bool parameterRow;
    bool contentRow;
};

class Relabelling : public BatchPageTest, public ::testing::WithParamInterface<RelabelCase> {};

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
    choose(GetParam().operation);
    EXPECT_EQ(page->标签3.text(), "取前缀名："_gbk);
    page->时钟5.fire();
    EXPECT_EQ(page->标签1.text(), gbkFromUtf8(GetParam().folderCaption));
    EXPECT_EQ(page->标签3.text(), gbkFromUtf8(GetParam().parameterCaption));
    EXPECT_EQ(shown(page->标签3), GetParam().parameterRow);
    EXPECT_EQ(shown(page->编辑框3), GetParam().parameterRow);
    EXPECT_EQ(shown(page->标签4), GetParam().contentRow);
    EXPECT_EQ(shown(page->编辑框4), GetParam().contentRow);
    EXPECT_TRUE(shown(page->编辑框1));
    EXPECT_TRUE(shown(page->编辑框2));
    EXPECT_TRUE(shown(page->按钮8));
}

TEST_F(BatchPageTest, laterChoicesKeepCaptionsTheyDoNotSet) {
    choose(BatchOperation::ChangeExtension);
    page->时钟5.fire();
    choose(BatchOperation::DeleteFiles);
    page->时钟5.fire();
    EXPECT_EQ(page->标签3.text(), "新扩展名"_gbk);
    EXPECT_FALSE(shown(page->编辑框3));
    choose(BatchOperation::GenerateFiles);
    page->时钟5.fire();
    EXPECT_EQ(page->标签1.text(), "文件目录"_gbk);
    EXPECT_EQ(page->标签3.text(), "生成数量"_gbk);
    EXPECT_TRUE(shown(page->编辑框4));
}

TEST_F(BatchPageTest, cancellingTheDialogBeforeAnyChoiceEmptiesTheFolderBox) {
    type(page->编辑框1, "C:\\typed\\");
    dialogs.openFileAnswers.push_back(std::nullopt);
    doubleClickFolderBox();
    EXPECT_EQ(folderBox(), "");
    ASSERT_EQ(dialogs.callsOf(DialogCall::OpenFile).size(), 1u);
    EXPECT_EQ(dialogs.callsOf(DialogCall::OpenFile)[0].text, "");
}

TEST_F(BatchPageTest, theDialogGivesTheChosenFilesFolderAndCancellingPutsItBack) {
    dialogs.openFileAnswers.push_back(gbkFromUtf8("C:\\数据\\a.txt"));
    doubleClickFolderBox();
    EXPECT_EQ(folderBox(), gbkFromUtf8("C:\\数据\\"));
    type(page->编辑框1, "C:\\typed\\");
    dialogs.openFileAnswers.push_back(std::nullopt);
    doubleClickFolderBox();
    EXPECT_EQ(folderBox(), gbkFromUtf8("C:\\数据\\"));
    // The dialog opens on the file chosen last time.
    EXPECT_EQ(dialogs.callsOf(DialogCall::OpenFile).back().text, gbkFromUtf8("C:\\数据\\a.txt"));
}

TEST_F(BatchPageTest, forSplittingTheDialogGivesTheFileItself) {
    choose(BatchOperation::SplitLinesIntoFiles);
    dialogs.openFileAnswers.push_back("C:\\a.txt");
    doubleClickFolderBox();
    EXPECT_EQ(folderBox(), "C:\\a.txt");
    choose(BatchOperation::RenameToSeries);
    dialogs.openFileAnswers.push_back(std::nullopt);
    doubleClickFolderBox();
    EXPECT_EQ(folderBox(), "C:\\");
}

struct DropCase {
    const char* name;
    BatchOperation operation;
    std::vector<const char*> dropped; // under the test folder
    Text expected;                    // with "<f>" for the test folder
};

class Dropping : public BatchPageTest, public ::testing::WithParamInterface<DropCase> {};

INSTANTIATE_TEST_SUITE_P(
    Drops, Dropping,
    ::testing::Values(
        DropCase{"one_file", BatchOperation::RenameToSeries, {"a.txt"}, "<f>\\"},
        DropCase{"two_files",
                 BatchOperation::RenameToSeries,
                 {"a.txt", "sub\\b.txt"},
                 "<f>\\a.txt\r\n<f>\\sub\\"},
        DropCase{"folder", BatchOperation::RenameToSeries, {"sub"}, "<f>\\"},
        DropCase{"one_file_split", BatchOperation::SplitLinesIntoFiles, {"a.txt"}, "<f>\\a.txt"},
        DropCase{"two_files_split",
                 BatchOperation::SplitLinesIntoFiles,
                 {"a.txt", "sub\\b.txt"},
                 "<f>\\a.txt\r\n<f>\\sub\\b.txt\r\n"},
        DropCase{"folder_split", BatchOperation::SplitLinesIntoFiles, {"sub"}, "<f>\\sub"}),
    [](const auto& info) { return std::string(info.param.name); });

Text replaceAll(Text text, const Text& from, const Text& to) {
    for (std::size_t at = text.find(from); at != Text::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// Wherever on the page control the files land (this page or another), the page control takes
// them and the folder box follows.
TEST_P(Dropping, fillsTheFolderBoxFromTheDrop) {
    folder.write("a.txt", "A");
    folder.makeFolder("sub");
    folder.write("sub\\b.txt", "B");
    std::vector<Text> paths;
    for (const char* name : GetParam().dropped) {
        paths.push_back(folder / name);
    }
    choose(GetParam().operation);
    drop(paths);
    EXPECT_EQ(folderBox(), replaceAll(GetParam().expected, "<f>", folder.path()));
}

// A dropped folder's files are then run on as the box shows them.
TEST_F(BatchPageTest, aDroppedFilesFolderIsRunOn) {
    folder.write("a.txt", "A");
    drop({folder / "a.txt"});
    type(page->编辑框3, "x");
    click();
    EXPECT_EQ(folder.names(), std::vector<Text>{"x1.txt"});
}

TEST_F(BatchPageTest, theClickShowsTheProgressAndTheFirstTickHidesIt) {
    EXPECT_FALSE(progressShown());
    page->进度条1.setPosition(300);
    type(page->编辑框1, folder.path());
    click();
    // A run that finds nothing leaves the bar where it was.
    EXPECT_TRUE(progressShown());
    EXPECT_EQ(page->进度条1.position(), 300);
    EXPECT_EQ(page->时钟8.period(), 1000);
    page->时钟8.fire();
    EXPECT_FALSE(progressShown());
    EXPECT_EQ(page->时钟8.period(), 0);
}

TEST_F(BatchPageTest, aTickDuringTheListingLeavesTheBarUpUntilTheRunEnds) {
    folder.write("a.txt", "A");
    type(page->编辑框1, folder.path());
    type(page->编辑框3, "x");
    bool shownDuringRun = false;
    dialogs.duringCall = [&](const DialogCall& call) {
        if (call.kind == DialogCall::Pump) {
            page->时钟8.fire();
            shownDuringRun = progressShown();
            // The choice changes in the middle of the run.
            choose(BatchOperation::DeleteFiles);
        }
    };
    click();
    EXPECT_TRUE(shownDuringRun);
    EXPECT_TRUE(progressShown());
    EXPECT_EQ(page->进度条1.position(), 1000);
    // Only the operation chosen at the click ran.
    EXPECT_EQ(folder.names(), std::vector<Text>{"x1.txt"});
    page->时钟8.fire();
    EXPECT_FALSE(progressShown());
}

// A second click on 确认 while the listing lets events through does nothing: the merge's
// summary keeps the content box's text, which an inner run would have taken and emptied.
TEST_F(BatchPageTest, aClickDuringARunIsIgnoredAndTheSummaryKeepsTheContentBox) {
    folder.write("a.txt", "A");
    folder.write("b.txt", "B");
    type(page->编辑框1, folder.path());
    type(page->编辑框4, "前言"_gbk);
    choose(BatchOperation::MergeIntoSummary);
    int nestedClicks = 0;
    dialogs.duringCall = [&](const DialogCall& call) {
        if (call.kind == DialogCall::Pump && nestedClicks == 0) {
            ++nestedClicks;
            click();
        }
    };
    click();
    EXPECT_EQ(nestedClicks, 1);
    // An inner run would have listed the folder too, letting events through once more.
    EXPECT_EQ(dialogs.callsOf(DialogCall::Pump).size(), 1u);
    EXPECT_EQ(folder.read(summaryFileName()), "前言"_gbk + "AB");
    EXPECT_EQ(page->编辑框4.text(), "");

    // Once the run is over a click runs again (the old summary matches the type too).
    dialogs.duringCall = {};
    type(page->编辑框4, "again ");
    click();
    EXPECT_EQ(folder.read(summaryFileName()), "again AB" + "前言"_gbk + "AB");
}

// With no item chosen the rows of the parameter and the content hide, the dialog gives the
// chosen file's folder, and a click shows the progress but runs nothing.
TEST_F(BatchPageTest, withNoItemChosenAClickRunsNothing) {
    folder.write("a.txt", "A");
    type(page->编辑框1, folder.path());
    type(page->编辑框3, "x");
    choose(-1);
    page->时钟5.fire();
    EXPECT_FALSE(shown(page->编辑框3));
    EXPECT_FALSE(shown(page->编辑框4));
    click();
    EXPECT_TRUE(progressShown());
    EXPECT_EQ(folder.names(), std::vector<Text>{"a.txt"});
    dialogs.openFileAnswers.push_back(gbkFromUtf8("C:\\数据\\a.txt"));
    doubleClickFolderBox();
    EXPECT_EQ(folderBox(), gbkFromUtf8("C:\\数据\\"));
}

TEST_F(BatchPageTest, mergeWritesFileBytesUntouchedAndEmptiesTheContentBox) {
    folder.write("a.txt", "\xE4\xB9\x99 utf-8\r\n");
    folder.write("b.txt", "\xFF\xFE\x81");
    type(page->编辑框1, folder.path());
    type(page->编辑框4, "前言"_gbk);
    choose(BatchOperation::MergeIntoSummary);
    click();
    EXPECT_EQ(folder.read(summaryFileName()), "前言"_gbk + "\xE4\xB9\x99 utf-8\r\n\xFF\xFE\x81");
    EXPECT_EQ(page->编辑框4.text(), "");
}

TEST_F(BatchPageTest, generateWritesTheTypedContentAndAFullWidthCount) {
    type(page->编辑框1, folder.path());
    type(page->编辑框3, "２"_gbk);
    type(page->编辑框4, "内容"_gbk);
    choose(BatchOperation::GenerateFiles);
    click();
    EXPECT_EQ(folder.names(), (std::vector<Text>{"1.txt", "2.txt"}));
    EXPECT_EQ(folder.read("2.txt"), "内容"_gbk);
    EXPECT_EQ(page->编辑框4.text(), "内容"_gbk);
    type(page->编辑框3, "-2");
    type(page->编辑框2, "md");
    click();
    EXPECT_EQ(folder.names(), (std::vector<Text>{"1.txt", "2.txt"}));
}

TEST_F(BatchPageTest, splittingSetsTheTypeBoxAndFillsTheFolder) {
    folder.write("source.txt", "a b\r\nc");
    type(page->编辑框1, folder / "source.txt");
    type(page->编辑框2, "jpg");
    choose(BatchOperation::SplitLinesIntoFiles);
    click();
    EXPECT_EQ(page->编辑框2.text(), "txt");
    EXPECT_EQ(folder.read("a.TXT"), "a\r\nb\r\n");
    EXPECT_EQ(folder.read("c.TXT"), "c\r\n");
    EXPECT_EQ(page->进度条1.position(), 1000);
}

// A name text that would lead out of the folder is refused with a warning box that says
// why; the files stay as they were.
TEST_F(BatchPageTest, aPrefixLeadingOutOfTheFolderIsRefusedWithAWarning) {
    folder.write("a.txt", "A");
    type(page->编辑框1, folder.path());
    type(page->编辑框3, "..\\..\\out\\esc");
    choose(BatchOperation::RenameToSeries);
    click();
    const std::vector<DialogCall> boxes = dialogs.boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, DialogCall::Message);
    EXPECT_EQ(boxes[0].text, "前缀名不能包含“\\”：文件只能在所选目录中改名，请重新输入！"_gbk);
    EXPECT_EQ(boxes[0].title, "");
    EXPECT_EQ(boxes[0].style, MessageStyle::Ok | MessageStyle::IconWarning);
    EXPECT_EQ(folder.names(), std::vector<Text>{"a.txt"});
    EXPECT_EQ(page->编辑框3.text(), "..\\..\\out\\esc");
}

// The content box keeps its text when the summary cannot be written.
TEST_F(BatchPageTest, aMergeThatCannotWriteKeepsTheContentBox) {
    folder.write("a.txt", "A");
    folder.makeFolder(summaryFileName());
    type(page->编辑框1, folder.path());
    type(page->编辑框4, "收集的内容"_gbk);
    choose(BatchOperation::MergeIntoSummary);
    click();
    EXPECT_EQ(page->编辑框4.text(), "收集的内容"_gbk);
    EXPECT_TRUE(dialogs.boxes().empty());
}

// The page hands its trash to the run: each matching file is offered to it first.
TEST_F(BatchPageTest, deleteOffersTheFilesToThePagesTrash) {
    folder.write("a.txt", "A");
    folder.write("b.md", "B");
    type(page->编辑框1, folder.path());
    choose(BatchOperation::DeleteFiles);
    click();
    EXPECT_EQ(trash.names, std::vector<std::string>{"a.txt"});
    EXPECT_EQ(folder.names(), std::vector<Text>{"b.md"});
    EXPECT_EQ(page->进度条1.position(), 1000);
    EXPECT_TRUE(progressShown());
    EXPECT_TRUE(dialogs.boxes().empty());
}

} // namespace
