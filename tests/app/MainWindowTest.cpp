/*
 * Builds MainWindow from the WidgetTest fixture's services, drives it with clicks, key presses,
 * timer fires and tray events, and checks its geometry, pages, status line and the calls recorded
 * by the fixture's fakes. Answers for the fake dialogs are queued in dialogs.messageAnswers and
 * dialogs.choiceAnswers before the action that asks, so setup has to come before the action. Power
 * requests and program ends are read back from power.requests and endProgramCalls. Two
 * parameterised suites cross every way of closing with every notes outcome, and walk the focus
 * chain of each page.
 */
#include "qt/app/MainWindow.h"

#include "WidgetTest.h"
#include "core/app/Navigation.h"
#include "qt/app/GraphicButton.h"
#include "qt/app/PageButton.h"
#include "qt/batch/BatchPage.h"
#include "qt/common/Codec.h"
#include "qt/common/FormTimer.h"
#include "qt/notes/NotesPage.h"
#include "qt/power/PowerPage.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>

// Adds nothing to WidgetTest; it only gives TEST_F a fixture name of its own.
class MainWindowTest : public WidgetTest {};

TEST_F(MainWindowTest, CreationSequenceLeavesTheWindowReady) {
    // Both texts start non-empty, so the checks below show that construction clears them and does
    // not merely find them empty.
    state.powerStatusText = "stale";
    state.alarmStatusText = "stale";
    MainWindow window(services);
    EXPECT_EQ(window.size(), QSize(500, 320));
    EXPECT_EQ(window.windowTitle(), QString::fromUtf8("“Quorvell^Milvo”"));
    // 225 of 255 is about 0.882; the check allows 0.002 either way rather than requiring an exact
    // read-back.
    EXPECT_NEAR(window.windowOpacity(), 225 / 255.0, 0.002);
    EXPECT_TRUE(state.powerStatusText.empty());
    EXPECT_TRUE(state.alarmStatusText.empty());
    EXPECT_EQ(window.选择夹2->currentIndex(), 0);
    // The bar starts at x 70, the left edge of 超级按钮1 in the geometry table of the next test.
    EXPECT_EQ(window.滑块->x(), 70);
    ASSERT_NE(window.trayIcon, nullptr);
    EXPECT_EQ(window.trayIcon->toolTip(), "Halvane");
    EXPECT_FALSE(window.trayIcon->icon().isNull());
    // The clock-line timer is running at one second from the start, while the batch page's 时钟8
    // starts with period 0.
    EXPECT_EQ(window.时钟1->period(), 1000);
    EXPECT_EQ(window.batchPage->时钟8->period(), 0);
    EXPECT_FALSE(window.batchPage->进度条1->isVisibleTo(window.batchPage));
    EXPECT_FALSE(window.batchPage->标签进度条->isVisibleTo(window.batchPage));
    EXPECT_EQ(window.powerPage->标签5导航->text(), QString::fromUtf8("当前："));
}

TEST_F(MainWindowTest, EveryWindowLevelControlStandsAtItsFormPlace) {
    MainWindow window(services);
    struct Place {
        const char* name;
        QRect geometry;
    };
    // Each rectangle is relative to the control's own parent, so page controls such as 标签5导航 are
    // placed inside their page and not inside the window.
    const Place places[] = {
        {"图片框1", {0, 0, 500, 320}},      {"超级按钮1", {70, 16, 50, 25}},
        {"超级按钮2", {130, 16, 50, 25}},   {"超级按钮3", {190, 16, 50, 25}},
        {"超级按钮5", {250, 16, 50, 25}},   {"超级按钮6", {310, 16, 50, 25}},
        {"超级按钮4", {370, 16, 50, 25}},   {"滑块", {70, 40, 50, 3}},
        {"图片框3", {60, 40, 440, 10}},     {"选择夹2", {60, 40, 440, 280}},
        {"图形按钮1", {433, 8, 30, 30}},    {"图形按钮2", {469, 8, 30, 30}},
        {"图形按钮8", {0, 200, 60, 60}},    {"图形按钮3", {0, 260, 60, 60}},
        {"标签5导航", {2, 10, 435, 24}},    {"组合框1", {12, 16, 416, 20}},
        {"超级列表框1", {0, 10, 430, 254}}, {"编辑框结果", {75, 220, 255, 30}},
        {"按钮9", {356, 250, 75, 25}},      {"滑块条1", {0, 48, 440, 28}},
    };
    for (const Place& place : places) {
        // Controls are found by object name, so a renamed objectName fails here even if the
        // control still stands in the right place.
        auto* control = window.findChild<QWidget*>(QString::fromUtf8(place.name));
        // ASSERT ends the test at the first missing name, so geometry() is never called through a
        // null pointer.
        ASSERT_NE(control, nullptr) << place.name;
        EXPECT_EQ(control->geometry(), place.geometry) << place.name;
    }
    // The page buttons 5 and 6 stand on the window itself, the others on the background.
    EXPECT_EQ(window.超级按钮5->parentWidget(), &window);
    EXPECT_EQ(window.超级按钮1->parentWidget(), window.图片框1);
    // Tab texts are listed by index; the count check first makes sure that indexes 0 to 5 exist.
    const QStringList pages{"定时关机", "批量操作", "备忘笔记", "简单计算", "有待完善", "其他设置"};
    ASSERT_EQ(window.选择夹2->count(), 6);
    for (int page = 0; page < 6; ++page) {
        EXPECT_EQ(window.选择夹2->tabText(page), pages[page]);
    }
}

TEST_F(MainWindowTest, PageButtonsShowTheirPageAndMoveTheBar) {
    MainWindow window(services);
    // The order matches kPageButtons index by index, with 超级按钮4 last, so buttons[i] pairs with
    // kPageButtons[i].
    PageButton* buttons[] = {window.超级按钮1, window.超级按钮2, window.超级按钮3,
                             window.超级按钮5, window.超级按钮6, window.超级按钮4};
    for (std::size_t i = 0; i < kPageButtons.size(); ++i) {
        buttons[i]->click();
        EXPECT_EQ(window.选择夹2->currentIndex(), static_cast<int>(kPageButtons[i].page))
            << kPageButtons[i].name;
        // Only x follows the page; y stays at 40, the top edge of 选择夹2.
        EXPECT_EQ(window.滑块->pos(), QPoint(kPageButtons[i].left, 40)) << kPageButtons[i].name;
        // The second click on the same button must be a no-op.
        buttons[i]->click(); // the page already shown: nothing changes
        EXPECT_EQ(window.选择夹2->currentIndex(), static_cast<int>(kPageButtons[i].page));
        EXPECT_EQ(window.滑块->x(), kPageButtons[i].left);
    }
    // The loop ends on 超级按钮4, whose page widget carries the object name 其他设置.
    EXPECT_EQ(window.选择夹2->currentWidget()->objectName(), QString::fromUtf8("其他设置"));
}

TEST_F(MainWindowTest, ClockLineShowsTimeAndBothStatusTexts) {
    MainWindow window(services);
    // No part of the time is zero-padded, so 9:05:07 shows as 9时5分7秒.
    clock.set(2019, 1, 26, 9, 5, 7);
    window.时钟1->fire();
    // The line is time, power text, a space, then alarm text; with both texts empty this leaves
    // one trailing space.
    EXPECT_EQ(fromQt(window.powerPage->标签5导航->text()), "当前：2019年1月26日9时5分7秒 "_gbk);
    // The power text brings its own leading space, and the window adds the space before the alarm
    // text.
    state.powerStatusText = gbkFromUtf8(" 重启11时0分0秒");
    state.alarmStatusText = gbkFromUtf8("铃声：7：5：0");
    // At 12:00:00 the zero minutes and seconds are dropped, so the time ends at 12时.
    clock.setTime(12, 0, 0);
    window.时钟1->fire();
    EXPECT_EQ(window.powerPage->标签5导航->text(),
              QString::fromUtf8("当前：2019年1月26日12时 重启11时0分0秒 铃声：7：5：0"));
}

TEST_F(MainWindowTest, TrayEvents) {
    MainWindow window(services);
    // The position is set before hiding, so the double click can be shown to leave it at (10, 20).
    window.move(10, 20);
    window.hide();
    window.handleTrayEvent(TrayEvent::Click);
    EXPECT_FALSE(window.isVisible()) << "a single click does nothing";
    window.handleTrayEvent(TrayEvent::DoubleClick);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.pos(), QPoint(10, 20)) << "a double click only makes it visible";
    // Context opens 托盘菜单; it is closed at the end so the popup does not outlive the window.
    window.handleTrayEvent(TrayEvent::Context);
    EXPECT_TRUE(window.托盘菜单->isVisible());
    QStringList items;
    for (QAction* action : window.托盘菜单->actions()) {
        items << action->text();
    }
    EXPECT_EQ(items, (QStringList{"显示窗口", "退出软件", "恢复透明度"}));
    window.托盘菜单->close();
}

TEST_F(MainWindowTest, ShowWindowRestoresAndCentresOnTheWholeScreen) {
    MainWindow window(services);
    window.show();
    // Moving to (0, 0) and minimising first makes both the restore and the centring visible. The
    // centre uses the primary screen's full geometry: on 1920×1080 it is (710, 380).
    window.move(0, 0);
    window.showMinimized();
    window.显示窗口->trigger();
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isMinimized());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(window.pos(), QPoint((screen.width() - 500) / 2, (screen.height() - 320) / 2));
}

// A second start of the program asks for the window: restored, centred, on top and active.
TEST_F(MainWindowTest, BringingForwardRestoresCentresAndActivates) {
    MainWindow window(services);
    QWidget other;
    other.show();
    window.show();
    window.move(0, 0);
    window.showMinimized();
    // Another window takes activation first, so bringForward has to take it back, and the final
    // wait checks that it did.
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    window.bringForward();
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isMinimized());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(window.pos(), QPoint((screen.width() - 500) / 2, (screen.height() - 320) / 2));
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
}

TEST_F(MainWindowTest, ExitConfirmationEndsOnOkOnly) {
    MainWindow window(services);
    // One Cancel answer is queued for the single question the click asks.
    dialogs.messageAnswers = {MessageAnswer::Cancel};
    window.图形按钮3->click();
    EXPECT_EQ(endProgramCalls, 0) << "Cancel leaves everything running";
    ASSERT_EQ(dialogs.boxes().size(), 1u);
    const DialogCall question = dialogs.boxes().front();
    EXPECT_EQ(question.text, "真的要退出吗？"_gbk);
    EXPECT_EQ(question.title, "提示信息"_gbk);
    EXPECT_EQ(question.style, MessageStyle::OkCancel);
    // After Cancel the clock-line timer keeps its one-second period.
    EXPECT_EQ(window.时钟1->period(), 1000);

    // Ok on the same question ends the program exactly once.
    dialogs.messageAnswers = {MessageAnswer::Ok};
    window.图形按钮3->click();
    EXPECT_EQ(endProgramCalls, 1);
}

TEST_F(MainWindowTest, CloseButtonAndTrayItemEndWithoutAsking) {
    MainWindow window(services);
    // Neither path asks first, so the two calls add up to 2 and no message box is recorded.
    window.图形按钮2->click();
    window.退出软件->trigger();
    EXPECT_EQ(endProgramCalls, 2);
    EXPECT_TRUE(dialogs.boxes().empty());
}

TEST_F(MainWindowTest, MinimiseAndRestoreOpacity) {
    MainWindow window(services);
    window.show();
    window.图形按钮1->click();
    EXPECT_TRUE(window.isMinimized());
    // The opacity goes from the 225/255 start back to 1.0.
    window.恢复透明度->trigger();
    EXPECT_DOUBLE_EQ(window.windowOpacity(), 1.0);
}

TEST_F(MainWindowTest, EscClosesTheWindow) {
    MainWindow window(services);
    window.show();
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}

// The press at (20, 150) and the move to (60, 170) differ by (40, 20), so a window at (100, 100)
// ends at (140, 120).
TEST_F(MainWindowTest, DraggingAnyPointOfTheSurfaceMovesTheWindow) {
    MainWindow window(services);
    window.show();
    window.move(100, 100);
    // The background picture ignores the press, which reaches the window.
    QTest::mousePress(window.图片框1, Qt::LeftButton, {}, QPoint(20, 150));
    QTest::mouseMove(window.图片框1, QPoint(60, 170));
    QTest::mouseRelease(window.图片框1, Qt::LeftButton, {}, QPoint(60, 170));
    EXPECT_EQ(window.pos(), QPoint(140, 120));
}

TEST_F(MainWindowTest, OwnerDrawnAndGraphicButtonsKeepTheirAccessibleNames) {
    MainWindow window(services);
    window.show();
    struct Named {
        QWidget* control;
        const char* name;
    };
    const Named named[] = {
        {window.超级按钮1, "定时关机"}, {window.超级按钮6, "聊天辅助"},
        {window.超级按钮4, "其他设置"}, {window.图形按钮1, "最小化"},
        {window.图形按钮2, "退出"},     {window.图形按钮3, "询问后退出"},
    };
    for (const Named& entry : named) {
        // A name, a Button role and an action interface are what screen readers need to announce
        // these drawn controls and press them.
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(entry.control);
        ASSERT_NE(accessible, nullptr) << entry.name;
        EXPECT_EQ(accessible->text(QAccessible::Name), QString::fromUtf8(entry.name));
        EXPECT_EQ(accessible->role(), QAccessible::Button) << entry.name;
        EXPECT_TRUE(accessible->actionInterface()) << entry.name << " can be pressed";
    }
    EXPECT_EQ(window.图形按钮2->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(window.超级按钮1->font().pixelSize(), 12);
    EXPECT_EQ(window.超级按钮1->font().family(), QString::fromUtf8("楷体"));
}

// --- Closing with unsaved notes, by every path ---

namespace {

// Each ClosePath is one way out; NotesAnswer is the notes state together with the answer given to
// the notes question. Unchanged adds no note, Save, Discard and Stay pick choices 0, 1 and 2, and
// SaveFails picks Save with the documents folder made unwritable.
enum class ClosePath { Esc, SystemClose, CloseButton, ExitButton, TrayExit };
enum class NotesAnswer { Unchanged, Save, Discard, Stay, SaveFails };

struct CloseCase {
    ClosePath path;
    NotesAnswer answer;
};

class ClosingWithNotes : public WidgetTest, public ::testing::WithParamInterface<CloseCase> {
protected:
    // This is the notes file the page reads, inside the fixture's documents directory.
    QString notesFile() const { return documentsDir() + "/test.txt"; }
    std::string notesFileBytes() const {
        QFile file(notesFile());
        // "<missing>" keeps an absent file apart from an empty one.
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "<missing>";
    }

    // Takes the path; true when the window closed or the program was ended.
    bool close(MainWindow& window) {
        // Esc and SystemClose only hide the window, while the buttons and the tray item end the
        // program, which shows up in endProgramCalls. The return value covers both.
        switch (GetParam().path) {
        case ClosePath::Esc:
            QTest::keyClick(&window, Qt::Key_Escape);
            break;
        case ClosePath::SystemClose:
            window.close();
            break;
        case ClosePath::CloseButton:
            window.图形按钮2->click();
            break;
        case ClosePath::ExitButton:
            // Ok answers the exit button's own question, so the notes question is the one under
            // test.
            dialogs.messageAnswers = {MessageAnswer::Ok}; // "真的要退出吗？"
            window.图形按钮3->click();
            break;
        case ClosePath::TrayExit:
            window.退出软件->trigger();
            break;
        }
        return !window.isVisible() || endProgramCalls > 0;
    }
};

TEST_P(ClosingWithNotes, AsksWhileNotesWouldBeLost) {
    // The GBK notes file already holds row 0; a save appends the new row after it.
    const std::string earlier = gbkFromUtf8("[自定义名称]\r\n0=标题，内容，\r\n");
    {
        QFile file(notesFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(earlier.data(), static_cast<qint64>(earlier.size()));
    }
    MainWindow window(services);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const NotesAnswer answer = GetParam().answer;
    const QString copy = stateDir() + "/unsaved-notes.txt";
    if (answer != NotesAnswer::Unchanged) {
        // addNote leaves unsaved notes, and firing recoveryCopyTimer writes the recovery copy at
        // once instead of after its delay.
        window.notesPage->addNote();
        window.notesPage->recoveryCopyTimer->fire();
        ASSERT_TRUE(QFileInfo::exists(copy));
    }
    switch (answer) {
    case NotesAnswer::Save:
    case NotesAnswer::SaveFails:
        // Choice index 0 saves, 1 discards and 2 stays. Unchanged also queues 2, but the question
        // is never asked.
        dialogs.choiceAnswers = {0};
        break;
    case NotesAnswer::Discard:
        dialogs.choiceAnswers = {1};
        break;
    default:
        dialogs.choiceAnswers = {2};
        break;
    }
    if (answer == NotesAnswer::SaveFails) {
        // A file where the documents folder should be: the save cannot write.
        ASSERT_TRUE(QDir(documentsDir()).removeRecursively());
        QFile blocker(documentsDir());
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }

    // keepUnsavedNotes runs next whether or not the window closed, and the copy check below sees
    // its effect.
    const bool closed = close(window);
    // What the program does once the window's loop has ended, however it ended.
    window.keepUnsavedNotes();

    // Stay and SaveFails leave the window open.
    const bool expectClosed = answer == NotesAnswer::Unchanged || answer == NotesAnswer::Save ||
                              answer == NotesAnswer::Discard;
    EXPECT_EQ(closed, expectClosed);
    // Only notes still unsaved, and not given up, keep their recovery copy.
    EXPECT_EQ(QFileInfo::exists(copy),
              answer == NotesAnswer::Stay || answer == NotesAnswer::SaveFails);
    // The notes question is asked exactly once when notes are unsaved, and never otherwise.
    EXPECT_EQ(dialogs.callsOf(DialogCall::Choice).size(),
              answer == NotesAnswer::Unchanged ? 0u : 1u);
    std::vector<Text> messages;
    for (const DialogCall& call : dialogs.callsOf(DialogCall::Message)) {
        // The exit button's own question is filtered out, so only messages from the notes save
        // remain.
        if (call.text != "真的要退出吗？"_gbk) {
            messages.push_back(call.text);
        }
    }
    if (answer == NotesAnswer::SaveFails) {
        // The file read went with its folder, which the save asks about before it fails.
        EXPECT_EQ(
            messages,
            (std::vector<Text>{
                "笔记文件在上次读取或保存之后被改动过，保存会用当前列表替换它。确定保存吗？"_gbk,
                "保存失败"_gbk}));
        // After the failed save the notes stay unsaved, which is why their copy is kept.
        EXPECT_TRUE(window.notesPage->hasUnsavedNotes());
        return;
    }
    EXPECT_TRUE(messages.empty()) << "a save on the way out reports failure only";
    if (answer == NotesAnswer::Save) {
        // The new empty note is numbered 1, after the file's row 0.
        EXPECT_EQ(notesFileBytes(), earlier + gbkFromUtf8("1=，，\r\n"));
    } else {
        EXPECT_EQ(notesFileBytes(), earlier);
    }
}

// Names such as "esc_unchanged"; both arrays are indexed by enum value, so their order has to
// follow the enum declarations.
std::string closeCaseName(const ::testing::TestParamInfo<CloseCase>& info) {
    static const char* const paths[] = {"esc", "system_close", "close_button", "exit_button",
                                        "tray_exit"};
    static const char* const answers[] = {"unchanged", "save", "discard", "stay", "save_fails"};
    return std::string(paths[static_cast<int>(info.param.path)]) + "_" +
           answers[static_cast<int>(info.param.answer)];
}

// 5 paths × 5 answers give 25 cases.
std::vector<CloseCase> everyCloseCase() {
    std::vector<CloseCase> cases;
    for (ClosePath path : {ClosePath::Esc, ClosePath::SystemClose, ClosePath::CloseButton,
                           ClosePath::ExitButton, ClosePath::TrayExit}) {
        for (NotesAnswer answer : {NotesAnswer::Unchanged, NotesAnswer::Save, NotesAnswer::Discard,
                                   NotesAnswer::Stay, NotesAnswer::SaveFails}) {
            cases.push_back({path, answer});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(MainWindow, ClosingWithNotes, ::testing::ValuesIn(everyCloseCase()),
                         closeCaseName);

// The exit button asks its own question first; Cancel there asks nothing about the notes.
TEST_F(MainWindowTest, ExitButtonCancelledAsksNothingAboutTheNotes) {
    // With an unsaved note present, Cancel on the exit question must end nothing and must not
    // reach the notes question.
    MainWindow window(services);
    window.notesPage->addNote();
    dialogs.messageAnswers = {MessageAnswer::Cancel};
    window.图形按钮3->click();
    EXPECT_EQ(endProgramCalls, 0);
    EXPECT_TRUE(dialogs.callsOf(DialogCall::Choice).empty());
}

} // namespace

// Enter and Return click no button of the main window: a key struck by accident must never
// shut down, restart or log off the computer, and a page's buttons answer to clicks and Space.
TEST_F(MainWindowTest, EnterOnAFocusedButtonRequestsNothing) {
    // Return and Enter go to the first focus and then to each of the power page's three immediate
    // buttons. Space on 按钮1 at the end shows that the button does work, so the empty request list
    // is not a dead button.
    MainWindow window(services);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QWidget* const startFocus = QApplication::focusWidget();
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        // Falls back to the window when no widget has focus.
        QTest::keyClick(startFocus ? startFocus : &window, key);
        for (QPushButton* button :
             {window.powerPage->按钮1, window.powerPage->按钮2, window.powerPage->按钮5}) {
            button->setFocus();
            QTest::keyClick(button, key);
        }
    }
    EXPECT_TRUE(power.requests.empty());
    EXPECT_TRUE(window.isVisible());
    window.powerPage->按钮1->setFocus();
    QTest::keyClick(window.powerPage->按钮1, Qt::Key_Space);
    EXPECT_EQ(power.requests, std::vector<PowerMode>{PowerMode::ShutDown});
}

// --- The keyboard's walk, the window's size, a press on the surface ---

namespace {

struct TabWalkCase {
    const char* name;
    Page page;
    std::vector<const char*> pageControls; // in the form's order
};

class TabWalk : public WidgetTest, public ::testing::WithParamInterface<TabWalkCase> {
protected:
    static QString focusName() {
        QWidget* focus = QApplication::focusWidget();
        return focus ? focus->objectName() : QStringLiteral("<none>");
    }
    // The names the focus passes through from 超级按钮1, one key at a time, until it is back.
    static QStringList walk(MainWindow& window, Qt::Key key) {
        // The walk starts from 超级按钮1 and stops when focus returns there. 60 steps is more than the
        // longest chain (the calc page has 34 stops), so "<no way back>" marks a cycle that never
        // closes.
        window.超级按钮1->setFocus(Qt::TabFocusReason);
        QStringList names{focusName()};
        for (int step = 0; step < 60; ++step) {
            QTest::keyClick(QApplication::focusWidget(), key);
            if (QApplication::focusWidget() == window.超级按钮1) {
                return names;
            }
            names << focusName();
        }
        names << "<no way back>";
        return names;
    }
};

TEST_P(TabWalk, TabAndShiftTabWalkThePageButtonsAndTheShownPageInTheFormsOrder) {
    MainWindow window(services);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.showPage(GetParam().page);
    QStringList expected{"超级按钮1", "超级按钮2", "超级按钮3",
                         "超级按钮5", "超级按钮6", "超级按钮4"};
    for (const char* name : GetParam().pageControls) {
        expected << QString::fromUtf8(name);
    }
    expected << "图形按钮1"
             << "图形按钮2"
             << "图形按钮8"
             << "图形按钮3";

    EXPECT_EQ(walk(window, Qt::Key_Tab), expected);
    // Backtab visits the same ring in reverse from the same start: [A, B, C] becomes [A, C, B].
    QStringList backwards{expected.front()};
    for (qsizetype i = expected.size() - 1; i > 0; --i) {
        backwards << expected[i];
    }
    EXPECT_EQ(walk(window, Qt::Key_Backtab), backwards);
}

INSTANTIATE_TEST_SUITE_P(
    MainWindow, TabWalk,
    ::testing::Values(
        TabWalkCase{"power",
                    Page::Power,
                    {"按钮1", "按钮2", "按钮5", "组合框时1", "组合框分1", "组合框秒1", "按钮7",
                     "按钮6", "组合框时", "组合框分", "组合框秒", "按钮3", "按钮4"}},
        TabWalkCase{
            "batch", Page::Batch, {"组合框1", "编辑框1", "编辑框2", "编辑框3", "编辑框4", "按钮8"}},
        TabWalkCase{"notes", Page::Notes, {"超级列表框1"}},
        TabWalkCase{"calc",
                    Page::Calc,
                    {"编辑框符号", "编辑框5",  "数字1",    "数字2",    "数字3",    "数字4",
                     "数字5",      "数字6",    "数字7",    "数字8",    "数字9",    "数字0",
                     "按钮加",     "按钮减",   "按钮乘",   "按钮除",   "数字正负", "数字点",
                     "数字次方",   "按钮正弦", "按钮余弦", "按钮删除", "按钮等于", "编辑框结果"}},
        TabWalkCase{"chat", Page::Chat, {"编辑框7", "编辑框8", "按钮9"}},
        TabWalkCase{"settings", Page::Settings, {"滑块条1", "单选框1"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

// However the window is asked to change its size, it keeps the form's.
TEST_F(MainWindowTest, AResizeRequestLeavesTheFormsSize) {
    MainWindow window(services);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Minimum and maximum are both 500×320, so the 800×600 request cannot take effect.
    window.resize(800, 600);
    QApplication::processEvents();
    EXPECT_EQ(window.size(), QSize(500, 320));
    EXPECT_EQ(window.minimumSize(), QSize(500, 320));
    EXPECT_EQ(window.maximumSize(), QSize(500, 320));
}

// A press and a release without a move between them leave the window where it was, and a move
// of the pointer afterwards does not take it along.
TEST_F(MainWindowTest, APressWithoutAMoveDoesNotMoveTheWindow) {
    MainWindow window(services);
    window.show();
    window.move(100, 100);
    // The press and release at the same point leave no drag running, so the later move must not
    // carry the window.
    QTest::mousePress(window.图片框1, Qt::LeftButton, {}, QPoint(20, 150));
    QTest::mouseRelease(window.图片框1, Qt::LeftButton, {}, QPoint(20, 150));
    QTest::mouseMove(window.图片框1, QPoint(80, 190));
    EXPECT_EQ(window.pos(), QPoint(100, 100));
}

// The main window waits for its closing without holding the input of the program's other
// windows: a click reaches another window while it is open.
TEST_F(MainWindowTest, WaitingForTheWindowLeavesOtherWindowsTheirInput) {
    MainWindow window(services);
    QPushButton other("other");
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    int otherClicks = 0;
    QObject::connect(&other, &QPushButton::clicked, [&] { ++otherClicks; });
    bool returned = false;
    // The zero-delay timer runs inside runUntilClosed's wait, where it checks that the window is
    // not modal, clicks the other window and then closes the window to end the wait. returned is
    // still false there, which proves the wait had not ended early.
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        EXPECT_FALSE(window.isModal());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        QTest::mouseClick(&other, Qt::LeftButton);
        EXPECT_FALSE(returned) << "the wait ended while the window was open";
        window.close();
    });
    window.runUntilClosed();
    returned = true;
    EXPECT_EQ(otherClicks, 1);
    EXPECT_FALSE(window.isVisible());
}
