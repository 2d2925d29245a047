// The main window on Windows: its form, the page buttons, the clock line, the tray and the
// graphic buttons, driven by their messages with a fake clock and recorded dialogs.

#include "win32/app/MainWindow.h"
#include "BoxDriver.h"
#include "FakeClock.h"
#include "FakeServices.h"
#include "RecordingDialogs.h"
#include "RecordingTimerHost.h"
#include "core/common/GbkCodec.h"
#include "core/common/ProgramState.h"
#include "win32/common/MessagePump.h"
#include "win32/common/WindowPlacement.h"
#include "win32/controls/FormPage.h"
#include "win32/power/PowerPage.h"

#include <gtest/gtest.h>

namespace {

// Builds one MainWindow from fakes and recorders. programEnded counts calls of the end callback,
// so a test can see whether the program would have ended.
class MainWindowTest : public ::testing::Test {
protected:
    // Shows the window without activating it, so the test does not take the foreground;
    // UpdateWindow paints it at once.
    void showWindow() {
        ShowWindow(window.handle(), SW_SHOWNOACTIVATE);
        UpdateWindow(window.handle());
    }

    FakeClock clock;
    RecordingDialogs dialogs;
    RecordingTimerHost timers;
    ProgramState state;
    FakePowerService power;
    FakeSoundPlayer sound;
    int programEnded = 0;
    // Declared last, so it is constructed after the services it refers to and destroyed before
    // them.
    MainWindow window{
        {dialogs, clock, state, timers, power, sound, [this] { ++programEnded; }, nullptr}};
};

} // namespace

TEST_F(MainWindowTest, TitleClassSizeAndOpacityAfterTheCreationSequence) {
    EXPECT_EQ(window.window().text(), "“Quorvell^Milvo”"_gbk);
    char className[32] = {};
    GetClassNameA(window.handle(), className, sizeof className);
    EXPECT_STREQ(className, "Quorvell");
    // The window is centred on the screen: on a screen 1920 pixels wide, left is (1920 - 500) / 2
    // = 710.
    const FormRect place = window.window().place();
    EXPECT_EQ(place.width, 500);
    EXPECT_EQ(place.height, 320) << "the creation sequence sets the height";
    EXPECT_EQ(place.left, (GetSystemMetrics(SM_CXSCREEN) - 500) / 2);
    EXPECT_EQ(place.top, (GetSystemMetrics(SM_CYSCREEN) - 320) / 2);
    // Creation leaves the window partly transparent at 225, not at the full 255 that the tray's
    // restore command sets.
    EXPECT_EQ(windowAlpha(window.handle()), 225);
    const LONG style = GetWindowLongA(window.handle(), GWL_STYLE);
    EXPECT_FALSE(style & WS_CAPTION) << "no caption bar";
    EXPECT_FALSE(style & WS_THICKFRAME) << "no border";
    EXPECT_TRUE(GetWindowLongA(window.handle(), GWL_EXSTYLE) & WS_EX_APPWINDOW);
    EXPECT_EQ(window.时钟1.period(), 1000);
    EXPECT_EQ(window.currentPage(), 0);
    EXPECT_EQ(window.滑块.place().left, 70);
}

TEST_F(MainWindowTest, EveryWindowLevelControlStandsAtItsFormPlace) {
    // Each row pairs a control with its expected place; the name is streamed into a failure so the
    // row that failed can be seen.
    const struct {
        const char* name;
        const Window& control;
        FormRect place;
    } rows[] = {
        {"超级按钮1", window.pageButtons[0], {70, 16, 50, 25}},
        {"超级按钮2", window.pageButtons[1], {130, 16, 50, 25}},
        {"超级按钮3", window.pageButtons[2], {190, 16, 50, 25}},
        {"超级按钮5", window.pageButtons[3], {250, 16, 50, 25}},
        {"超级按钮6", window.pageButtons[4], {310, 16, 50, 25}},
        {"超级按钮4", window.pageButtons[5], {370, 16, 50, 25}},
        {"滑块", window.滑块, {70, 40, 50, 3}},
        {"图片框3", window.图片框3, {60, 40, 440, 10}},
        {"选择夹2", window.选择夹2, {60, 40, 440, 280}},
        {"图形按钮1", window.图形按钮1, {433, 8, 30, 30}},
        {"图形按钮2", window.图形按钮2, {469, 8, 30, 30}},
        {"图形按钮8", window.图形按钮8, {0, 200, 60, 60}},
        {"图形按钮3", window.图形按钮3, {0, 260, 60, 60}},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.control.place(), row.place) << row.name;
    }
    // These two controls belong to the power page, so they are reached through powerPage() rather
    // than as window members.
    EXPECT_EQ(window.powerPage().标签5导航.place(), (FormRect{2, 10, 435, 24}));
    EXPECT_EQ(window.powerPage().分组框2.place(), (FormRect{0, 0, 500, 260}));
}

TEST_F(MainWindowTest, PageControlHoldsTheSixPagesWithTheirCaptions) {
    const char* captions[] = {"定时关机", "批量操作", "备忘笔记",
                              "简单计算", "有待完善", "其他设置"};
    ASSERT_EQ(window.选择夹2.count(), 6);
    for (int i = 0; i < 6; ++i) {
        // The control holds GBK text, so each UTF-8 caption is converted before it is compared.
        EXPECT_EQ(window.选择夹2.itemText(i), gbkFromUtf8(captions[i]));
    }
}

namespace {

// The parameter indexes both kPageButtons and pageButtons, so the spec and the button it describes
// stay paired.
class PageButtons : public MainWindowTest, public ::testing::WithParamInterface<std::size_t> {};

} // namespace

TEST_P(PageButtons, ClickShowsItsPageAndMovesTheBarUnderIt) {
    const PageButtonSpec& spec = kPageButtons[GetParam()];
    const OwnerDrawnButton& button = window.pageButtons[GetParam()];
    showWindow();
    EXPECT_EQ(button.text(), gbkFromUtf8(spec.caption));
    // The buttons are owner-drawn; only the type bits of the style are compared.
    EXPECT_EQ(GetWindowLongA(button.handle(), GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW);
    // From another page first, so that every button's click is seen to change something.
    window.pageButtons[GetParam() == 0 ? 5 : 0].click();
    button.click();
    EXPECT_EQ(window.currentPage(), static_cast<int>(spec.page));
    // Exactly one of the six pages is visible after a click: the one the spec names.
    for (int page = 0; page < 6; ++page) {
        EXPECT_EQ(window.page(static_cast<Page>(page)).window().isVisible(),
                  page == static_cast<int>(spec.page))
            << "page " << page;
    }
    // The bar keeps its top of 40 and its 50 by 3 size, and only moves to the left edge given in
    // the button's spec.
    EXPECT_EQ(window.滑块.place(), (FormRect{spec.left, 40, 50, 3}));
    button.click();
    EXPECT_EQ(window.currentPage(), static_cast<int>(spec.page))
        << "a second click changes nothing";
}

namespace {

// The names are indexed by the parameter, which the Range below keeps within 0 to 5.
std::string pageName(const ::testing::TestParamInfo<std::size_t>& info) {
    const char* names[] = {"power", "batch", "notes", "calculator", "chat", "settings"};
    return names[info.param];
}

} // namespace

// Range is half-open, so this makes six tests, one per page button.
INSTANTIATE_TEST_SUITE_P(MainWindow, PageButtons, ::testing::Range<std::size_t>(0, 6), pageName);

// The line holds only its prefix until the first tick. That tick shows the fake clock's starting
// time followed by a trailing space, since both status texts are empty. After the clock is set to
// 12:00:00 and both texts are filled, the hour appears alone, with minutes and seconds left out,
// and the two texts follow.
TEST_F(MainWindowTest, ClockLineShowsTimeAndBothStatusTexts) {
    EXPECT_EQ(window.powerPage().标签5导航.text(), "当前："_gbk) << "until the first tick";
    window.时钟1.fire();
    EXPECT_EQ(window.powerPage().标签5导航.text(), "当前：2019年1月26日9时5分7秒 "_gbk);
    state.powerStatusText = "关机：22：30：0"_gbk;
    state.alarmStatusText = "铃声：7：5：0"_gbk;
    clock.set(2019, 1, 26, 12, 0, 0);
    window.时钟1.fire();
    EXPECT_EQ(window.powerPage().标签5导航.text(),
              "当前：2019年1月26日12时关机：22：30：0 铃声：7：5：0"_gbk);
}

// Building a second window on the same ProgramState resets both status texts, so stale texts never
// reach a new clock line.
TEST_F(MainWindowTest, CreationEmptiesBothStatusTexts) {
    state.powerStatusText = "x";
    state.alarmStatusText = "y";
    MainWindow second{{dialogs, clock, state, timers, power, sound, [] {}, nullptr}};
    EXPECT_EQ(state.powerStatusText, "");
    EXPECT_EQ(state.alarmStatusText, "");
}

TEST_F(MainWindowTest, TrayDoubleClickShowsTheWindowWithoutMovingIt) {
    EXPECT_FALSE(IsWindowVisible(window.handle()));
    window.window().moveTo(5, 6);
    // The tray message carries the mouse message in lParam; a single button-up leaves the window
    // hidden.
    window.window().send(kTrayMessage, 1, WM_LBUTTONUP);
    EXPECT_FALSE(IsWindowVisible(window.handle())) << "a click does nothing";
    window.window().send(kTrayMessage, 1, WM_LBUTTONDBLCLK);
    // The double click shows the window where it was put, at 5, 6; it does not centre it again.
    EXPECT_TRUE(IsWindowVisible(window.handle()));
    EXPECT_EQ(window.window().place().left, 5);
    EXPECT_EQ(window.window().place().top, 6);
}

TEST_F(MainWindowTest, TrayRightClickPopsUpTheTrayMenuNextToThePointer) {
    showWindow();
    POINT pointer{};
    GetCursorPos(&pointer);
    RECT menuRect{};
    std::vector<Text> items;
    // The driver's callback gets the popup menu while it is open, records its rectangle and ends
    // the menu, so send returns instead of waiting for a choice.
    const BoxDriver driver([&](HWND menu) {
        GetWindowRect(menu, &menuRect);
        EndMenu();
    });
    window.window().send(kTrayMessage, 1, WM_RBUTTONUP);
    ASSERT_TRUE(driver.acted());
    EXPECT_NE(findThreadDialog(), driver.box());
    // The menu opens 3 pixels right of and below the pointer.
    EXPECT_EQ(menuRect.left, pointer.x + 3);
    EXPECT_EQ(menuRect.top, pointer.y + 3);
    ASSERT_EQ(window.托盘菜单.count(), 3);
    EXPECT_EQ(window.托盘菜单.itemText(0), "显示窗口"_gbk);
    EXPECT_EQ(window.托盘菜单.itemText(1), "退出软件"_gbk);
    EXPECT_EQ(window.托盘菜单.itemText(2), "恢复透明度"_gbk);
}

TEST_F(MainWindowTest, TrayMenuItems) {
    showWindow();
    // Minimised first, so the show command is seen both to restore the window and to centre it
    // again at the same left as after creation.
    placeMinimised(window.handle());
    window.window().send(WM_COMMAND, MainWindowIds::显示窗口);
    EXPECT_TRUE(IsWindowVisible(window.handle()));
    EXPECT_FALSE(IsIconic(window.handle())) << "shown again, restored";
    EXPECT_EQ(window.window().place().left, (GetSystemMetrics(SM_CXSCREEN) - 500) / 2);

    // With the alpha at 0, the restore command sets full opacity, 255, not the 225 used at
    // creation.
    setWindowAlpha(window.handle(), 0);
    window.window().send(WM_COMMAND, MainWindowIds::恢复透明度);
    EXPECT_EQ(windowAlpha(window.handle()), 255);

    EXPECT_EQ(programEnded, 0);
    // The tray's exit ends the program at once; no dialog call is recorded.
    window.window().send(WM_COMMAND, MainWindowIds::退出软件);
    EXPECT_EQ(programEnded, 1);
    EXPECT_TRUE(dialogs.calls.empty()) << "the tray's exit asks nothing";
}

TEST_F(MainWindowTest, MinimiseAndCloseButtons) {
    showWindow();
    // 图形按钮1 minimises the window, 图形按钮8 does nothing, and 图形按钮2 ends the program without asking.
    window.图形按钮1.click();
    EXPECT_TRUE(IsIconic(window.handle()));
    window.图形按钮8.click();
    EXPECT_EQ(programEnded, 0) << "the emblem is decoration";
    window.图形按钮2.click();
    EXPECT_EQ(programEnded, 1);
    EXPECT_TRUE(dialogs.calls.empty());
}

// Recorded answers are used in order: the first click gets Cancel and the program goes on; the
// second gets Ok and it ends. Both questions are recorded.
TEST_F(MainWindowTest, ExitConfirmationEndsOnOkOnly) {
    dialogs.answers = {MessageAnswer::Cancel, MessageAnswer::Ok};
    window.图形按钮3.click();
    EXPECT_EQ(programEnded, 0) << "cancelled: everything keeps running";
    window.图形按钮3.click();
    EXPECT_EQ(programEnded, 1);
    const auto asked = dialogs.callsOf(DialogCall::Message);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].text, "真的要退出吗？"_gbk);
    EXPECT_EQ(asked[0].title, "提示信息"_gbk);
    EXPECT_EQ(asked[0].style, MessageStyle::OkCancel);
}

TEST_F(MainWindowTest, GraphicButtonsShowTheHandCursor) {
    const HCURSOR hand = LoadCursorA(nullptr, MAKEINTRESOURCEA(32649));
    for (const OwnerDrawnButton* button :
         {&window.图形按钮1, &window.图形按钮2, &window.图形按钮8, &window.图形按钮3}) {
        // Clearing the cursor before each send ensures the cursor seen afterwards was set by that
        // button's WM_SETCURSOR handling, not left over from the one before.
        SetCursor(nullptr);
        button->send(WM_SETCURSOR, reinterpret_cast<WPARAM>(button->handle()),
                     MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        EXPECT_EQ(GetCursor(), hand);
    }
}

TEST_F(MainWindowTest, EscOnAnyControlClosesTheWindow) {
    showWindow();
    window.pageButtons[2].setFocus();
    MSG escape{window.pageButtons[2].handle(), WM_KEYDOWN, VK_ESCAPE, 0, 0, {}};
    // The key goes through the program's message handling rather than the button's window
    // procedure, so Esc sent to any focused control destroys the main window.
    dispatchProgramMessage(escape);
    EXPECT_FALSE(IsWindow(window.handle()));
}

TEST_F(MainWindowTest, AnyPointOfTheSurfaceDragsTheWindowButTheButtonsStayButtons) {
    showWindow();
    // Topmost without moving or activating, so WindowFromPoint finds this window and not one lying
    // over it.
    SetWindowPos(window.handle(), HWND_TOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    const FormRect place = window.window().place();
    // Turns an offset from the window's top-left into a screen point; (20, 20) lies in the band
    // that answers HTCAPTION, so the band drags the window.
    const auto at = [&](int x, int y) { return POINT{place.left + x, place.top + y}; };
    const POINT band = at(20, 20);
    EXPECT_EQ(window.window().send(WM_NCHITTEST, 0, MAKELPARAM(band.x, band.y)), HTCAPTION);
    // A point of the page's empty surface (between 按钮3 and 按钮4) and one of the clock line
    // reach the window itself.
    for (const POINT point : {at(300, 260), at(100, 60)}) {
        const HWND hit = WindowFromPoint(point);
        EXPECT_EQ(hit, window.handle()) << point.x << "," << point.y;
    }
    // pageButtons[0] stands at {70, 16, 50, 25}, covering x 70 to 119 and y 16 to 40, so (95, 28)
    // falls inside it and the hit goes to the button, not to the window.
    const POINT onButton = at(95, 28);
    EXPECT_EQ(WindowFromPoint(onButton), window.pageButtons[0].handle());
}
