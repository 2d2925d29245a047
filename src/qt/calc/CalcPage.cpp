/*
 * Builds the calculator page: two read-only displays, a four-by-five grid of buttons, then an
 * equals button beside the result display, all at fixed positions. Each click calls one press
 * method of the Calculator engine and then copies the engine's three display texts into the boxes.
 * Keyboard shortcuts from calcKeyBindings find their buttons by object name and click them. Keys
 * and mouse therefore share the same path into the engine.
 */
#include "qt/calc/CalcPage.h"

#include "core/calc/CalcKeyboard.h"
#include "qt/common/Codec.h"
#include "qt/common/FormLayout.h"

#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

#include <utility>

namespace {

// The vertical centring is added to whatever horizontal alignment the caller passes.
QLineEdit* display(QWidget* parent, const char* name, int left, int top, int width, int height,
                   Qt::Alignment alignment) {
    auto* box = placeControl(new QLineEdit(parent), name, left, top, width, height);
    box->setReadOnly(true);
    box->setAlignment(alignment | Qt::AlignVCenter);
    return box;
}

// The key sequences of a key of the calculator's keyboard.
QList<QKeySequence> sequencesOf(char key) {
    // Enter is bound to both the main Return key and the keypad Enter. Every other key is its own
    // character, so '+' becomes the sequence "+".
    switch (key) {
    case kCalcEnterKey:
        return {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)};
    case kCalcDeleteKey:
        return {QKeySequence(Qt::Key_Delete)};
    default:
        return {QKeySequence(QString(QChar::fromLatin1(key)))};
    }
}

} // namespace

CalcPage::CalcPage(Dialogs& dialogs, QWidget* parent) : QWidget(parent), calculator_(dialogs) {
    setObjectName("简单计算");
    编辑框符号 = display(this, "编辑框符号", 10, 30, 190, 35, Qt::AlignHCenter);
    编辑框5 = display(this, "编辑框5", 200, 30, 130, 35, Qt::AlignRight);

    struct Key {
        QPushButton** control;
        const char* name;
        const char* caption;
    };
    // Five columns, one row per line of the form.
    const Key rows[4][5] = {
        {{&数字1, "数字1", "1"},
         {&数字2, "数字2", "2"},
         {&数字3, "数字3", "3"},
         {&数字4, "数字4", "4"},
         {&数字5, "数字5", "5"}},
        {{&数字6, "数字6", "6"},
         {&数字7, "数字7", "7"},
         {&数字8, "数字8", "8"},
         {&数字9, "数字9", "9"},
         {&数字0, "数字0", "0"}},
        {{&按钮加, "按钮加", "+"},
         {&按钮减, "按钮减", "-"},
         {&按钮乘, "按钮乘", "*"},
         {&按钮除, "按钮除", "/"},
         {&数字正负, "数字正负", "+/-"}},
        {{&数字点, "数字点", "."},
         {&数字次方, "数字次方", "^幂"},
         {&按钮正弦, "按钮正弦", "sinX"},
         {&按钮余弦, "按钮余弦", "cosX"},
         {&按钮删除, "按钮删除", "C"}},
    };
    // The columns step by 65 and the rows by 35 around 60×30 buttons, leaving 5-pixel gaps. Row 2,
    // column 3 (按钮除) lands at (205, 150).
    const int lefts[5] = {10, 75, 140, 205, 270};
    const int tops[4] = {80, 115, 150, 185};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 5; ++column) {
            // Each entry's control points at the member it fills, so this loop sets the header's
            // button pointers.
            const Key& key = rows[row][column];
            *key.control = placeControl(new QPushButton(QString::fromUtf8(key.caption), this),
                                        key.name, lefts[column], tops[row], 60, 30);
        }
    }
    // The equals button sits on its own line below the grid, at the same left edge as the first
    // column.
    按钮等于 =
        placeControl(new QPushButton(QString::fromUtf8("＝"), this), "按钮等于", 10, 220, 60, 30);
    编辑框结果 = display(this, "编辑框结果", 75, 220, 255, 30, Qt::AlignLeft);
    // The displays have no caption; a screen reader names them by their role.
    编辑框符号->setAccessibleName(QString::fromUtf8("算式"));
    编辑框5->setAccessibleName(QString::fromUtf8("输入"));
    编辑框结果->setAccessibleName(QString::fromUtf8("结果"));

    // Every click hands its button to the engine, then shows the displays it left.
    const auto bind = [this](QPushButton* button, auto press) {
        // The page is the connection's context, so the handler goes away with the page. `press` is
        // held by value in each handler.
        connect(button, &QPushButton::clicked, this, [this, press] {
            press(calculator_);
            showDisplays();
        });
    };
    // The array is indexed by digit value, so digits[7] is 数字7. The grid table itself puts 0 last.
    QPushButton* const digits[10] = {数字0, 数字1, 数字2, 数字3, 数字4,
                                     数字5, 数字6, 数字7, 数字8, 数字9};
    // Each handler keeps its own copy of `digit`, so every button sends its own character.
    for (char digit = '0'; digit <= '9'; ++digit) {
        bind(digits[digit - '0'], [digit](Calculator& c) { c.pressDigit(digit); });
    }
    const std::pair<QPushButton*, CalcOperator> operators[] = {
        {按钮加, CalcOperator::Add},      {按钮减, CalcOperator::Subtract},
        {按钮乘, CalcOperator::Multiply}, {按钮除, CalcOperator::Divide},
        {数字次方, CalcOperator::Power},
    };
    for (const auto& [button, op] : operators) {
        bind(button, [op](Calculator& c) { c.pressOperator(op); });
    }
    bind(数字点, [](Calculator& c) { c.pressPoint(); });
    bind(按钮等于, [](Calculator& c) { c.pressEquals(); });
    bind(按钮正弦, [](Calculator& c) { c.pressSine(); });
    bind(按钮余弦, [](Calculator& c) { c.pressCosine(); });
    bind(数字正负, [](Calculator& c) { c.pressSignChange(); });
    bind(按钮删除, [](Calculator& c) { c.pressClear(); });

    // A key presses its button only while the page is shown (a hidden widget's shortcuts
    // are off), wherever the window's focus lies, before a focused button could take Enter.
    for (const CalcKeyBinding& binding : calcKeyBindings()) {
        auto* button = findChild<QPushButton*>(QString::fromUtf8(
            binding.button.data(), static_cast<qsizetype>(binding.button.size())));
        for (const QKeySequence& sequence : sequencesOf(binding.key)) {
            // click() emits the button's clicked signal, so a shortcut runs the same bound handler
            // as a mouse click, display update included.
            connect(new QShortcut(sequence, this), &QShortcut::activated, button,
                    &QPushButton::click);
        }
    }
}

void CalcPage::startWithFirstOperand() {
    calculator_.startWithFirstOperand();
}

// Reads the engine's state after each press. The three texts are written whole, replacing what
// each box showed.
void CalcPage::showDisplays() {
    const CalcState& state = calculator_.state();
    编辑框结果->setText(toQt(state.编辑框结果));
    编辑框5->setText(toQt(state.编辑框5));
    编辑框符号->setText(toQt(state.编辑框符号));
}
