// The keyboard on the calculator, in the main window as the user meets it: a key presses the
// button of its table row while the calculator's page is shown, wherever the focus lies on
// it, and nothing while another page is shown; Esc still closes the window.

#include "CalcKeys.h"
#include "WidgetTest.h"
#include "core/app/Navigation.h"
#include "qt/app/MainWindow.h"
#include "qt/calc/CalcPage.h"
#include "qt/common/Codec.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Where the focus is when the key comes.
enum class Focus {
    Button,  // a digit button: a focused button in a dialog would take Enter for itself
    Display, // the entry display: a line edit would take Delete for itself
};

struct KeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* token; // the calculator's key (CalcKeys) it presses
    Focus focus = Focus::Button;
};

void PrintTo(const KeyCase& c, std::ostream* out) {
    *out << c.name;
}

class CalcKeyboard : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        window = std::make_unique<MainWindow>(services);
        window->show();
        window->showPage(Page::Calc);
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        page = window->calcPage;
        engine.startWithFirstOperand();
        for (QPushButton* button : page->findChildren<QPushButton*>()) {
            clicks.push_back(std::make_unique<QSignalSpy>(button, &QPushButton::clicked));
            buttons.push_back(button);
        }
    }
    void TearDown() override {
        clicks.clear();
        window.reset();
        WidgetTest::TearDown();
    }

    // Clicks the buttons of `keys` with the mouse, and presses them on the reference engine.
    void click(std::string_view keys) {
        for (const std::string& token : keyTokens(keys)) {
            auto* button = page->findChild<QPushButton*>(QString::fromUtf8(buttonNameOf(token)));
            ASSERT_NE(button, nullptr) << token;
            QTest::mouseClick(button, Qt::LeftButton);
            pressKey(engine, token);
        }
        for (const auto& spy : clicks) {
            spy->clear();
        }
    }
    // The buttons clicked since the last click(), by name, once per click.
    std::vector<std::string> clickedButtons() const {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            for (int n = 0; n < clicks[i]->count(); ++n) {
                names.push_back(buttons[i]->objectName().toStdString());
            }
        }
        return names;
    }
    void expectTheEnginesDisplays() const {
        const CalcState& expected = engine.state();
        EXPECT_EQ(fromQt(page->编辑框5->text()), expected.编辑框5);
        EXPECT_EQ(fromQt(page->编辑框符号->text()), expected.编辑框符号);
        EXPECT_EQ(fromQt(page->编辑框结果->text()), expected.编辑框结果);
    }

    std::unique_ptr<MainWindow> window;
    CalcPage* page = nullptr;
    FakeDialogs engineDialogs;
    Calculator engine{engineDialogs};
    std::vector<QPushButton*> buttons;
    std::vector<std::unique_ptr<QSignalSpy>> clicks;
};

class CalcKeyTest : public CalcKeyboard, public ::testing::WithParamInterface<KeyCase> {};

// From "12+3" every key changes a display: a digit or "." extends the entry, an operator
// chains, "=" shows 15, "C" clears.
TEST_P(CalcKeyTest, PressesItsButtonAndNoOther) {
    click("1 2 + 3");
    QWidget* focus = GetParam().focus == Focus::Button ? static_cast<QWidget*>(page->数字5)
                                                       : static_cast<QWidget*>(page->编辑框5);
    focus->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), focus);
    QTest::keyClick(focus, GetParam().key, GetParam().modifiers);
    pressKey(engine, GetParam().token);
    EXPECT_EQ(clickedButtons(), std::vector<std::string>{buttonNameOf(GetParam().token)});
    expectTheEnginesDisplays();
    EXPECT_TRUE(window->isVisible());
}

constexpr Qt::KeyboardModifiers kPlain = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kKeypad = Qt::KeypadModifier;

INSTANTIATE_TEST_SUITE_P(
    Keys, CalcKeyTest,
    ::testing::Values(
        KeyCase{"digit_0", Qt::Key_0, kPlain, "0"}, KeyCase{"digit_1", Qt::Key_1, kPlain, "1"},
        KeyCase{"digit_2", Qt::Key_2, kPlain, "2"}, KeyCase{"digit_3", Qt::Key_3, kPlain, "3"},
        KeyCase{"digit_4", Qt::Key_4, kPlain, "4"}, KeyCase{"digit_5", Qt::Key_5, kPlain, "5"},
        KeyCase{"digit_6", Qt::Key_6, kPlain, "6"}, KeyCase{"digit_7", Qt::Key_7, kPlain, "7"},
        KeyCase{"digit_8", Qt::Key_8, kPlain, "8"}, KeyCase{"digit_9", Qt::Key_9, kPlain, "9"},
        KeyCase{"keypad_digit_9", Qt::Key_9, kKeypad, "9"},
        KeyCase{"digit_on_the_display", Qt::Key_4, kPlain, "4", Focus::Display},
        KeyCase{"point", Qt::Key_Period, kPlain, "."},
        KeyCase{"keypad_point", Qt::Key_Period, kKeypad, "."},
        KeyCase{"plus", Qt::Key_Plus, kPlain, "+"},
        KeyCase{"keypad_plus", Qt::Key_Plus, kKeypad, "+"},
        KeyCase{"minus", Qt::Key_Minus, kPlain, "-"},
        KeyCase{"times", Qt::Key_Asterisk, kPlain, "*"},
        KeyCase{"keypad_times", Qt::Key_Asterisk, kKeypad, "*"},
        KeyCase{"divide", Qt::Key_Slash, kPlain, "/"},
        KeyCase{"power", Qt::Key_AsciiCircum, kPlain, "^"},
        KeyCase{"equals_sign", Qt::Key_Equal, kPlain, "="},
        KeyCase{"enter", Qt::Key_Return, kPlain, "="},
        KeyCase{"keypad_enter", Qt::Key_Enter, kKeypad, "="},
        KeyCase{"enter_on_the_display", Qt::Key_Return, kPlain, "=", Focus::Display},
        KeyCase{"delete", Qt::Key_Delete, kPlain, "C"},
        KeyCase{"delete_on_the_display", Qt::Key_Delete, kPlain, "C", Focus::Display}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CalcKeyboard, TypedCalculationGivesItsResult) {
    QTest::keyClicks(window.get(), "12+3");
    QTest::keyClick(window.get(), Qt::Key_Return);
    EXPECT_EQ(page->编辑框符号->text(), "12+");
    EXPECT_EQ(page->编辑框5->text(), "3");
    EXPECT_EQ(page->编辑框结果->text(), "15");
}

TEST_F(CalcKeyboard, OtherKeysPressNoButton) {
    click("1 2 + 3");
    page->编辑框5->setFocus();
    QTest::keyClicks(page->编辑框5, "ax,");
    for (const Qt::Key key : {Qt::Key_Backspace, Qt::Key_Left, Qt::Key_Home, Qt::Key_F1}) {
        QTest::keyClick(page->编辑框5, key);
    }
    EXPECT_TRUE(clickedButtons().empty());
    expectTheEnginesDisplays();
}

TEST_F(CalcKeyboard, KeysPressNothingWhileAnotherPageIsShown) {
    for (const Page other : {Page::Power, Page::Batch, Page::Settings}) {
        window->showPage(other);
        QTest::keyClicks(window.get(), "7+");
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Delete}) {
            QTest::keyClick(window.get(), key);
        }
    }
    EXPECT_TRUE(clickedButtons().empty());
    EXPECT_EQ(page->编辑框5->text(), "");
    window->showPage(Page::Calc);
    QTest::keyClick(window.get(), Qt::Key_7);
    EXPECT_EQ(page->编辑框5->text(), "7");
}

TEST_F(CalcKeyboard, EscStillClosesTheWindow) {
    click("1 2");
    page->数字5->setFocus();
    QTest::keyClick(page->数字5, Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(clickedButtons().empty());
}

} // namespace
