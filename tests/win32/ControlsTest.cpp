// The thin control classes on real controls: each method is the control's own message, texts go
// in and come out as the same GBK bytes, and notifications reach the parent.

#include "core/common/GbkCodec.h"
#include "win32/controls/Button.h"
#include "win32/controls/ComboBox.h"
#include "win32/controls/Edit.h"
#include "win32/controls/GroupBox.h"
#include "win32/controls/Label.h"
#include "win32/controls/ListView.h"
#include "win32/controls/Menu.h"
#include "win32/controls/OwnerDrawnButton.h"
#include "win32/controls/ProgramWindow.h"
#include "win32/controls/ProgressBar.h"
#include "win32/controls/Tab.h"
#include "win32/controls/Trackbar.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// A top-level window of the program's own class that notes every notification it hears.
class HostWindow : public ProgramWindow {
public:
    // The host is created without WS_VISIBLE, so it stays hidden, at 100,100 with a size of 600 by
    // 400 and no parent.
    HostWindow() {
        createWindow("QuorvellTestHost", "host", WS_OVERLAPPED | WS_CLIPCHILDREN, 0,
                     {100, 100, 600, 400}, nullptr);
    }
    // Each WM_COMMAND adds one pair here: the low word of wParam as the control id and the high
    // word as the notification code.
    std::vector<std::pair<int, int>> commands; // control id, notification code
    int customMessages = 0;

protected:
    // WM_COMMAND is recorded and consumed. WM_APP+7 is counted and answers 42, so a test can see a
    // handler's result come back through `send`. Every other message goes to the base class.
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_COMMAND) {
            commands.emplace_back(LOWORD(wParam), HIWORD(wParam));
            return 0;
        }
        if (message == WM_APP + 7) {
            ++customMessages;
            return 42;
        }
        return ProgramWindow::handleMessage(message, wParam, lParam);
    }
};

class ControlsTest : public ::testing::Test {
protected:
    // Each test gets a fresh host window, destroyed again when the fixture ends.
    HostWindow host;
};

} // namespace

TEST_F(ControlsTest, ProgramWindowHandsItsMessagesToItsObjectUntilDestroyed) {
    ASSERT_TRUE(host.handle());
    // `send` returns the handler's LRESULT, so 42 shows the message reached this object's
    // override.
    EXPECT_EQ(host.window().send(WM_APP + 7), 42);
    EXPECT_EQ(host.customMessages, 1);
    DestroyWindow(host.handle());
    // The handle reads null after DestroyWindow, so the object forgets its window once the window
    // is gone.
    EXPECT_EQ(host.handle(), nullptr) << "a destroyed window leaves no dangling handle";
}

TEST_F(ControlsTest, ButtonClickNotifiesItsParentWithItsId) {
    const Button button = Button::create("确认"_gbk, {10, 10, 72, 24}, host.handle(), 301);
    // The command is checked right after `click` with no pumping, so the click must reach the
    // parent's handler synchronously.
    button.click();
    ASSERT_EQ(host.commands.size(), 1u);
    EXPECT_EQ(host.commands[0], std::make_pair(301, static_cast<int>(BN_CLICKED)));
    EXPECT_EQ(button.id(), 301);
    EXPECT_EQ(button.text(), "确认"_gbk);
}

struct TextCase {
    const char* name;
    Text text;
};

class ControlTextTest : public ControlsTest, public ::testing::WithParamInterface<TextCase> {};

// A Label given its text at creation, and an Edit and a Button given theirs afterwards, must each
// read back exactly the same bytes.
TEST_P(ControlTextTest, LabelsEditsAndButtonsGiveBackTheSameGbkBytes) {
    const Text& text = GetParam().text;
    const Label label = Label::create(text, {0, 0, 200, 20}, host.handle(), 1);
    const Edit edit = Edit::create({}, {0, 30, 200, 24}, host.handle(), 2);
    edit.setText(text);
    const Button button = Button::create({}, {0, 60, 200, 24}, host.handle(), 3);
    button.setText(text);
    EXPECT_EQ(label.text(), text);
    EXPECT_EQ(edit.text(), text);
    EXPECT_EQ(button.text(), text);
}

// The rows cover empty, ASCII, Chinese, full-width spaces at both ends (which must not be
// trimmed), a single 0x80 byte, and a 3000-character text that exceeds any small fixed read
// buffer.
INSTANTIATE_TEST_SUITE_P(
    Controls, ControlTextTest,
    ::testing::Values(TextCase{"empty", ""}, TextCase{"ascii", "LOVE YOU"},
                      TextCase{"chinese", gbkFromUtf8("当前：2019年1月26日9时5分7秒 ")},
                      TextCase{"full_width_space_kept", "\xA1\xA1x\xA1\xA1"},
                      TextCase{"euro_sign_of_code_page_936", "\x80"},
                      TextCase{"long", Text(3000, 'a') + "尾"_gbk}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return info.param.name; });

TEST_F(ControlsTest, ComboBoxItemsCarryStoredValuesAndProgramSelectionIsSilent) {
    const ComboBox box = ComboBox::create({10, 10, 40, 20}, host.handle(), 310);
    for (int hour = 0; hour < 24; ++hour) {
        // `addItem` returns the new item's index, and the stored value equals the hour, so the
        // item at index 22 carries 22.
        const int index = box.addItem(decimal(hour));
        box.setItemData(index, hour);
    }
    EXPECT_EQ(box.count(), 24);
    // A new box reports -1 until something is selected.
    EXPECT_EQ(box.current(), -1) << "nothing selected at first";
    box.setCurrent(22);
    EXPECT_EQ(box.current(), 22);
    EXPECT_EQ(box.itemData(box.current()), 22);
    EXPECT_EQ(box.itemText(7), "7");
    // Every notification the host recorded is scanned, so a selection change sent during
    // setCurrent would fail here.
    for (const auto& [id, code] : host.commands) {
        EXPECT_NE(code, CBN_SELCHANGE) << "a selection by program raises no item-selected event";
    }
    box.clear();
    EXPECT_EQ(box.count(), 0);
}

TEST_F(ControlsTest, ListViewHoldsReportRowsOfAnyLength) {
    const ListView list = ListView::create({0, 0, 430, 254}, host.handle(), 320);
    list.setExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    // Inserting at the current column count appends each column, which leaves the four captions in
    // order.
    for (const char* caption : {"编号", "标题", "内容", "备注"}) {
        list.insertColumn(list.columnCount(), gbkFromUtf8(caption), 100);
    }
    EXPECT_EQ(list.columnCount(), 4);
    // At 700 bytes plus a GBK tail, this cell is longer than a first read buffer, so `itemText`
    // must read again until it gets the whole cell.
    const Text longCell = Text(700, 'x') + "，完"_gbk;
    const int row = list.insertItem(0, "1");
    list.setItemText(row, 1, "标题"_gbk);
    list.setItemText(row, 2, longCell);
    list.insertItem(1, "2");
    EXPECT_EQ(list.itemCount(), 2);
    EXPECT_EQ(list.itemText(0, 0), "1");
    EXPECT_EQ(list.itemText(0, 1), "标题"_gbk);
    EXPECT_EQ(list.itemText(0, 2), longCell) << "a cell longer than the first buffer comes whole";
    // A column that was never set reads back as empty.
    EXPECT_EQ(list.itemText(0, 3), "");
    list.deleteItem(0);
    // Deleting row 0 moves the row "2" up to index 0.
    EXPECT_EQ(list.itemText(0, 0), "2");
    list.deleteAllItems();
    EXPECT_EQ(list.itemCount(), 0);
}

TEST_F(ControlsTest, TabKeepsItsPageCaptionsAndTheCurrentPage) {
    const Tab tab = Tab::create({60, 40, 440, 280}, host.handle(), 330);
    for (const char* caption : {"定时关机", "批量操作", "备忘笔记"}) {
        tab.insertItem(tab.count(), gbkFromUtf8(caption));
    }
    EXPECT_EQ(tab.count(), 3);
    EXPECT_EQ(tab.itemText(1), "批量操作"_gbk);
    tab.setCurrent(2);
    EXPECT_EQ(tab.current(), 2);
}

TEST_F(ControlsTest, TrackbarKeepsItsRangeStepsAndPosition) {
    // The x of -4 places the control slightly left of the parent's client area.
    const Trackbar slider = Trackbar::create({-4, 48, 449, 28}, host.handle(), 340);
    slider.setRange(1, 100);
    slider.setPageSize(5);
    slider.setLineSize(1);
    slider.setPosition(1);
    EXPECT_EQ(slider.minimum(), 1);
    EXPECT_EQ(slider.maximum(), 100);
    EXPECT_EQ(slider.pageSize(), 5);
    EXPECT_EQ(slider.lineSize(), 1);
    EXPECT_EQ(slider.position(), 1);
    slider.setPosition(150);
    // 150 lies past the maximum of 100, so the control clamps the position to 100.
    EXPECT_EQ(slider.position(), 100) << "a position past the range stops at its end";
    // FormRect is x, y, width and height; the negative x must come back unchanged.
    EXPECT_EQ(slider.place(), (FormRect{-4, 48, 449, 28})) << "a place left of the parent stays";
}

TEST_F(ControlsTest, ProgressBarKeepsItsPosition) {
    const ProgressBar bar = ProgressBar::create({92, 232, 328, 20}, host.handle(), 350);
    bar.setRange(0, 100);
    bar.setPosition(40);
    EXPECT_EQ(bar.position(), 40);
    // After `show(false)`, `isVisible` reports the control hidden.
    bar.show(false);
    EXPECT_FALSE(bar.isVisible());
}

TEST_F(ControlsTest, GroupBoxShowsItsCaption) {
    const GroupBox group =
        GroupBox::create("当前配色方案："_gbk, {12, 128, 416, 120}, host.handle(), 360);
    EXPECT_EQ(group.text(), "当前配色方案："_gbk);
    // Masking the style with BS_TYPEMASK isolates the button kind, which must be BS_GROUPBOX.
    EXPECT_EQ(GetWindowLongA(group.handle(), GWL_STYLE) & BS_TYPEMASK, BS_GROUPBOX);
}

TEST_F(ControlsTest, OwnerDrawnButtonFollowsTheMouseAndClicksLikeAButton) {
    const OwnerDrawnButton button = OwnerDrawnButton::create(
        "其他设置"_gbk, {370, 16, 50, 25}, host.handle(), 370, ButtonCursor::Hand);
    EXPECT_EQ(GetWindowLongA(button.handle(), GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW);
    EXPECT_FALSE(button.isHovered());
    // The mouse messages are sent straight to the button instead of moving the real pointer: a
    // move sets the hover state and WM_MOUSELEAVE clears it.
    button.send(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    EXPECT_TRUE(button.isHovered());
    button.send(WM_MOUSELEAVE);
    EXPECT_FALSE(button.isHovered());
    button.click();
    // `back` is checked because other notifications may already have been recorded before the
    // click.
    ASSERT_FALSE(host.commands.empty());
    EXPECT_EQ(host.commands.back(), std::make_pair(370, static_cast<int>(BN_CLICKED)));
}

TEST_F(ControlsTest, OwnerDrawnButtonShowsTheHandCursorWhenAsked) {
    const OwnerDrawnButton hand =
        OwnerDrawnButton::create({}, {0, 0, 30, 30}, host.handle(), 380, ButtonCursor::Hand);
    const OwnerDrawnButton arrow =
        OwnerDrawnButton::create({}, {40, 0, 30, 30}, host.handle(), 381);
    // System cursors loaded with a null instance are shared handles, so this handle can be
    // compared with the one GetCursor returns.
    const HCURSOR handCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32649));
    // WM_SETCURSOR carries the HTCLIENT hit-test and a mouse-move trigger, just as the system
    // sends it when the pointer is over the button's client area.
    hand.send(WM_SETCURSOR, reinterpret_cast<WPARAM>(hand.handle()),
              MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(GetCursor(), handCursor);
    // Clearing the cursor first means the hand left by the first button cannot make the arrow
    // button's check pass or fail.
    SetCursor(nullptr);
    arrow.send(WM_SETCURSOR, reinterpret_cast<WPARAM>(arrow.handle()),
               MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_NE(GetCursor(), handCursor);
}

TEST_F(ControlsTest, PopupMenuHoldsItsItemsInOrder) {
    const PopupMenu menu;
    menu.appendItem(201, "显示窗口"_gbk);
    menu.appendItem(202, "退出软件"_gbk);
    ASSERT_EQ(menu.count(), 2);
    EXPECT_EQ(menu.itemId(0), 201);
    EXPECT_EQ(menu.itemText(1), "退出软件"_gbk);
}

TEST_F(ControlsTest, WindowMovesAndResizesWithinItsParent) {
    const Label label = Label::create("x", {1, 2, 3, 4}, host.handle(), 390);
    // `move` sets the whole rectangle, `moveTo` changes only the position, and `resize` changes
    // only the size, which gives 70,20 with a size of 50 by 3.
    label.move({10, 20, 30, 40});
    EXPECT_EQ(label.place(), (FormRect{10, 20, 30, 40}));
    label.moveTo(70, 20);
    label.resize(50, 3);
    EXPECT_EQ(label.place(), (FormRect{70, 20, 50, 3}));
}
