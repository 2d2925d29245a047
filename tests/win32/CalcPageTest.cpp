// The calculator page on Windows: its buttons clicked by their messages, the calculator's keys
// typed through the program's message loop, each step compared with the engine's displays.

#include "win32/calc/CalcPage.h"
#include "CalcKeys.h"
#include "FakeClock.h"
#include "FakeServices.h"
#include "RecordingDialogs.h"
#include "RecordingTimerHost.h"
#include "core/common/GbkCodec.h"
#include "core/common/ProgramState.h"
#include "win32/app/MainWindow.h"
#include "win32/common/MessagePump.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

namespace {

// Fixture that builds a main window on fake services next to a reference Calculator, so every key
// the page receives can also be pressed on the engine and the two compared.
class CalcPageTest : public ::testing::Test {
protected:
    // The window is shown without being activated and then painted, so focus and posted key
    // messages reach live controls. The engine is started at its first operand, so both sides
    // begin from the same state.
    void SetUp() override {
        window = std::make_unique<MainWindow>(
            MainWindowServices{dialogs, clock, state, timers, power, sound, [] {}, nullptr});
        // Keys reach the calculator only while its page is shown, as
        // KeysPressNothingWhileAnotherPageIsShown checks.
        window->showPage(Page::Calc);
        ShowWindow(window->handle(), SW_SHOWNOACTIVATE);
        UpdateWindow(window->handle());
        // Without this the engine would not start from the state the fresh page shows, and the
        // first comparison would already differ.
        engine.startWithFirstOperand();
    }

    CalcPage& page() { return window->calcPage(); }

    // Clicks the buttons of `keys` as the user does, and presses them on the reference engine.
    void click(const std::string& keys) {
        for (const std::string& token : keyTokens(keys)) {
            // A null button fails here. ASSERT_NE returns only from click, not from the test, and
            // it skips pressing the engine for a key the page never got.
            const Button* button = page().buttonNamed(buttonNameOf(token));
            ASSERT_NE(button, nullptr) << token;
            // The page is clicked first and the engine pressed second, so after each token both
            // have taken the same key.
            button->click();
            pressKey(engine, token);
        }
    }
    // The three displays show what the engine's show.
    void expectTheEnginesDisplays(const std::string& after = {}) {
        const CalcState& expected = engine.state();
        // `after` names the token that was last clicked, so a failure shows where page and engine
        // parted.
        EXPECT_EQ(page().编辑框5.text(), expected.编辑框5) << after;
        EXPECT_EQ(page().编辑框符号.text(), expected.编辑框符号) << after;
        EXPECT_EQ(page().编辑框结果.text(), expected.编辑框结果) << after;
    }
    // A key message posted to `target` and run through the program's loop.
    static void keyThroughTheLoop(HWND target, UINT message, WPARAM code) {
        // The message is posted rather than sent, so it goes through the program's own loop, as a
        // real key does. The last argument is a repeat count of 1.
        PostMessageA(target, message, code, 1);
        dispatchPendingMessages();
    }

    FakeClock clock;
    RecordingDialogs dialogs;
    RecordingTimerHost timers;
    FakePowerService power;
    FakeSoundPlayer sound;
    ProgramState state;
    // This field is declared after the services it refers to, so it is destroyed before them.
    std::unique_ptr<MainWindow> window;
    // These dialogs are kept apart from `dialogs`, so the message boxes of the page and of the
    // engine can be counted separately.
    RecordingDialogs engineBoxes;
    Calculator engine{engineBoxes};
};

} // namespace

TEST_F(CalcPageTest, ButtonsAndDisplaysStandAtTheirFormPlacesWithTheirCaptions) {
    const struct {
        const char* name;
        const char* caption;
        FormRect place;
    } buttons[] = {
        {"数字1", "1", {10, 80, 60, 30}},         {"数字2", "2", {75, 80, 60, 30}},
        {"数字3", "3", {140, 80, 60, 30}},        {"数字4", "4", {205, 80, 60, 30}},
        {"数字5", "5", {270, 80, 60, 30}},        {"数字6", "6", {10, 115, 60, 30}},
        {"数字7", "7", {75, 115, 60, 30}},        {"数字8", "8", {140, 115, 60, 30}},
        {"数字9", "9", {205, 115, 60, 30}},       {"数字0", "0", {270, 115, 60, 30}},
        {"按钮加", "+", {10, 150, 60, 30}},       {"按钮减", "-", {75, 150, 60, 30}},
        {"按钮乘", "*", {140, 150, 60, 30}},      {"按钮除", "/", {205, 150, 60, 30}},
        {"数字正负", "+/-", {270, 150, 60, 30}},  {"数字点", ".", {10, 185, 60, 30}},
        {"数字次方", "^幂", {75, 185, 60, 30}},   {"按钮正弦", "sinX", {140, 185, 60, 30}},
        {"按钮余弦", "cosX", {205, 185, 60, 30}}, {"按钮删除", "C", {270, 185, 60, 30}},
        {"按钮等于", "＝", {10, 220, 60, 30}},
    };
    for (const auto& row : buttons) {
        const Button* button = page().buttonNamed(row.name);
        ASSERT_NE(button, nullptr) << row.name;
        // The literals are UTF-8, while the controls hold GBK text, so each caption is converted
        // before comparing.
        EXPECT_EQ(button->text(), gbkFromUtf8(row.caption)) << row.name;
        EXPECT_EQ(button->place(), row.place) << row.name;
    }
    const struct {
        const char* name;
        const Edit& box;
        FormRect place;
        LONG alignment;
    } displays[] = {
        {"编辑框符号", page().编辑框符号, {10, 30, 190, 35}, ES_CENTER},
        {"编辑框5", page().编辑框5, {200, 30, 130, 35}, ES_RIGHT},
        {"编辑框结果", page().编辑框结果, {75, 220, 255, 30}, ES_LEFT},
    };
    for (const auto& row : displays) {
        const LONG style = GetWindowLongA(row.box.handle(), GWL_STYLE);
        EXPECT_EQ(row.box.place(), row.place) << row.name;
        EXPECT_TRUE(style & ES_READONLY) << row.name;
        // ES_LEFT is zero, so the left-aligned result box passes when neither the ES_CENTER bit
        // nor the ES_RIGHT bit is set.
        EXPECT_EQ(style & (ES_CENTER | ES_RIGHT), row.alignment) << row.name;
        // All three displays start empty.
        EXPECT_EQ(row.box.text(), "") << row.name;
    }
}

struct ClickCase {
    const char* name;
    std::string keys;
    // The displays at the end: entry, expression, result; empty for rows whose result depends
    // on the C library's sine and cosine, compared with the engine alone.
    const char* entry;
    const char* expression;
    const char* result;
};

// Lets gtest print the case name instead of the struct's bytes.
void PrintTo(const ClickCase& c, std::ostream* out) {
    *out << c.name;
}

class ClickedKeys : public CalcPageTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ClickedKeys, ShowWhatTheEngineShowsAfterEveryClick) {
    // Each token is clicked on its own, so the displays are checked after every step and not only
    // at the end.
    for (const std::string& token : keyTokens(GetParam().keys)) {
        click(token);
        expectTheEnginesDisplays("after " + token);
    }
    // Rows with a null entry depend on the C library's sine and cosine, so they are checked
    // against the engine alone.
    if (GetParam().entry) {
        EXPECT_EQ(page().编辑框5.text(), GetParam().entry);
        EXPECT_EQ(page().编辑框符号.text(), GetParam().expression);
        EXPECT_EQ(page().编辑框结果.text(), GetParam().result);
    }
    const auto shown = dialogs.callsOf(DialogCall::Message);
    // The page must show as many message boxes as the engine does. This matters for rows such as
    // zero_divisor_then_new_divisor.
    ASSERT_EQ(shown.size(), engineBoxes.callsOf(DialogCall::Message).size());
    // Every box the page shows must carry the zero-divisor text and title, with only an OK button.
    for (const DialogCall& box : shown) {
        EXPECT_EQ(box.text, gbkFromUtf8("0不能做除数，请重新输入！"));
        EXPECT_EQ(box.title, gbkFromUtf8("提示："));
        EXPECT_EQ(box.style, MessageStyle::Ok);
    }
}

// Together the rows click every button of the form.
INSTANTIATE_TEST_SUITE_P(
    CalcPage, ClickedKeys,
    ::testing::Values(
        ClickCase{"twelve_plus_three", "1 2 + 3 =", "3", "12+", "15"},
        ClickCase{"chain", "2 + 3 * 4 =", "4", "5*", "20"},
        ClickCase{"one_third", "1 / 3 =", "3", "1/", "0.3333333333333"},
        ClickCase{"point_one_plus_point_two", "0 . 1 + 0 . 2 =", "0.2", "0.1+", "0.3"},
        ClickCase{"power_twice_then_operator", "1 0 ^ 1 3 = = + 5 =", "5", "10+", "15"},
        ClickCase{"sine_then_sign_change", "3 0 sin +/- 5", nullptr, nullptr, nullptr},
        ClickCase{"cosine", "9 0 cos", nullptr, nullptr, nullptr},
        ClickCase{"zero_divisor_then_new_divisor", "5 / 0 = 2 =", "02", "5/", "2.5"},
        ClickCase{"points_and_clear", "5 . . 6 7 8 9 - 4 = C", "", "", ""},
        ClickCase{"sign_change_of_an_empty_second_operand", "5 + +/-", "-0", "5+", ""},
        ClickCase{"stale_equals", "2 + 3 = 4 = +", "", "5+", "5"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CalcPageTest, DisplaysCannotBeTypedInto) {
    click("7");
    // Here "7" stands in the entry display, so an edit that accepted typing would visibly change
    // it.
    for (const Edit* display : {&page().编辑框5, &page().编辑框符号, &page().编辑框结果}) {
        const Text before = display->text();
        for (const char c : std::string("ab, x\b")) {
            // Each character goes straight to the read-only display. The characters include a
            // backspace, and the cast through unsigned char keeps any high-bit character from
            // sign-extending into WPARAM.
            display->send(WM_CHAR, static_cast<unsigned char>(c), 1);
        }
        EXPECT_EQ(display->text(), before);
    }
    // Typing into the displays left the calculation intact: 7 + 1 gives 8.
    click("+ 1 =");
    EXPECT_EQ(page().编辑框结果.text(), "8");
}

// --- The keyboard, through the program's loop, wherever the focus lies on the window ---

struct KeyCase {
    const char* name;
    UINT message; // WM_CHAR for a typed character, WM_KEYDOWN for Enter and Delete
    WPARAM code;
    const char* token; // the calculator's key it presses
    // When true, the focus is on 编辑框5 instead of the 数字5 button.
    bool onTheDisplay = false;
};

void PrintTo(const KeyCase& c, std::ostream* out) {
    *out << c.name;
}

class TypedKey : public CalcPageTest, public ::testing::WithParamInterface<KeyCase> {};

// From "12+3" every key changes a display: a digit or "." extends the entry, an operator
// chains, "=" shows 15, "C" clears.
TEST_P(TypedKey, PressesItsButton) {
    click("1 2 + 3");
    const HWND focus = GetParam().onTheDisplay ? page().编辑框5.handle() : page().数字5.handle();
    SetFocus(focus);
    // Without this check, a focus that failed to move would send the key somewhere else.
    ASSERT_EQ(GetFocus(), focus);
    keyThroughTheLoop(focus, GetParam().message, GetParam().code);
    // The engine is pressed only after the page, so the expected displays include this key.
    pressKey(engine, GetParam().token);
    expectTheEnginesDisplays();
    // Enter and Delete must not close the window, which Escape does in EscStillClosesTheWindow.
    EXPECT_TRUE(IsWindow(window->handle()));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, TypedKey,
    ::testing::Values(KeyCase{"digit_0", WM_CHAR, '0', "0"}, KeyCase{"digit_9", WM_CHAR, '9', "9"},
                      KeyCase{"digit_on_the_display", WM_CHAR, '4', "4", true},
                      KeyCase{"point", WM_CHAR, '.', "."}, KeyCase{"plus", WM_CHAR, '+', "+"},
                      KeyCase{"minus", WM_CHAR, '-', "-"}, KeyCase{"times", WM_CHAR, '*', "*"},
                      KeyCase{"divide", WM_CHAR, '/', "/"}, KeyCase{"power", WM_CHAR, '^', "^"},
                      KeyCase{"equals_sign", WM_CHAR, '=', "="},
                      KeyCase{"enter", WM_KEYDOWN, VK_RETURN, "="},
                      KeyCase{"enter_on_the_display", WM_KEYDOWN, VK_RETURN, "=", true},
                      KeyCase{"delete", WM_KEYDOWN, VK_DELETE, "C"},
                      KeyCase{"delete_on_the_display", WM_KEYDOWN, VK_DELETE, "C", true}),
    [](const auto& info) { return std::string(info.param.name); });

// The characters go to the main window's handle, not to a control, so the page must pick them up
// from there. "12+3" followed by Enter shows "12+", "3" and "15".
TEST_F(CalcPageTest, TypedCalculationGivesItsResult) {
    for (const char c : std::string("12+3")) {
        keyThroughTheLoop(window->handle(), WM_CHAR, static_cast<unsigned char>(c));
    }
    keyThroughTheLoop(window->handle(), WM_KEYDOWN, VK_RETURN);
    EXPECT_EQ(page().编辑框符号.text(), "12+");
    EXPECT_EQ(page().编辑框5.text(), "3");
    EXPECT_EQ(page().编辑框结果.text(), "15");
}

// The engine is not pressed here, so matching it after "12+3" proves none of these keys changed a
// display.
TEST_F(CalcPageTest, OtherKeysPressNoButton) {
    click("1 2 + 3");
    for (const char c : std::string("ax, ")) {
        keyThroughTheLoop(page().编辑框5.handle(), WM_CHAR, static_cast<unsigned char>(c));
    }
    // Backspace, arrow, Home and F1 key-downs all go to the entry display too.
    for (const WPARAM key : {VK_BACK, VK_LEFT, VK_HOME, VK_F1}) {
        keyThroughTheLoop(page().编辑框5.handle(), WM_KEYDOWN, key);
    }
    expectTheEnginesDisplays();
}

// Nothing was clicked yet, so the entry display must stay empty after typing on the Power, Notes
// and Settings pages.
TEST_F(CalcPageTest, KeysPressNothingWhileAnotherPageIsShown) {
    for (const Page other : {Page::Power, Page::Notes, Page::Settings}) {
        window->showPage(other);
        for (const char c : std::string("7+")) {
            keyThroughTheLoop(window->handle(), WM_CHAR, static_cast<unsigned char>(c));
        }
        keyThroughTheLoop(window->handle(), WM_KEYDOWN, VK_RETURN);
        keyThroughTheLoop(window->handle(), WM_KEYDOWN, VK_DELETE);
    }
    EXPECT_EQ(page().编辑框5.text(), "");
    window->showPage(Page::Calc);
    // Once the calculator page is back, the same key reaches it again.
    keyThroughTheLoop(window->handle(), WM_CHAR, '7');
    EXPECT_EQ(page().编辑框5.text(), "7");
}

// With focus on a digit button, Escape through the loop still destroys the main window. endProgram
// is a no-op here, so the test keeps running.
TEST_F(CalcPageTest, EscStillClosesTheWindow) {
    click("1 2");
    SetFocus(page().数字5.handle());
    keyThroughTheLoop(page().数字5.handle(), WM_KEYDOWN, VK_ESCAPE);
    EXPECT_FALSE(IsWindow(window->handle()));
}
