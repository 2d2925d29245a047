// The real dialogs, answered by a click from a timer as a user would.

#include "qt/common/QtDialogs.h"
#include "qt/common/Codec.h"
#include "qt/common/InputBox.h"
#include "qt/common/QtTranslations.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs `act` on the modal dialog as soon as it is open.
void whenModalOpens(std::function<void(QWidget*)> act) {
    // The timer has no parent and is started before the dialog exists, because the call under test
    // does not return until its dialog closes. Polling every 5 ms catches the dialog once it is
    // the active modal widget.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        // Until the dialog opens there is no active modal widget, so the timer keeps polling. The
        // timer is stopped before act runs, so a nested event loop inside act cannot fire it a
        // second time on the same dialog.
        if (QWidget* modal = QApplication::activeModalWidget()) {
            poll->stop();
            poll->deleteLater();
            act(modal);
        }
    });
    poll->start(5);
}

// The caption must match exactly, mnemonic marker included, so callers pass "是(&Y)" rather than
// "是". The first matching button is returned, or nullptr if none matches.
QPushButton* buttonCaptioned(QWidget* dialog, const char* caption) {
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (button->text() == QString::fromUtf8(caption)) {
            return button;
        }
    }
    return nullptr;
}

// Presses the button captioned `press`, or closes the box when there is none.
void pressOrClose(QWidget* box, const char* press) {
    if (!press) {
        box->close();
        return;
    }
    QPushButton* button = buttonCaptioned(box, press);
    // An ASSERT here returns only from this helper. The missing caption is printed with the
    // failure.
    ASSERT_NE(button, nullptr) << press;
    button->click();
}

// style goes to messageBox unchanged. answer is the code it must return for the button pressed.
struct AnswerCase {
    const char* name;
    int style;
    const char* press; // button caption, or nullptr to close the box
    int answer;
};

class MessageBoxAnswerTest : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(MessageBoxAnswerTest, AnswersWithTheProgramsCodes) {
    const AnswerCase& c = GetParam();
    QString title;
    // The handler is armed before messageBox is called, because messageBox blocks until the box
    // closes.
    whenModalOpens([&](QWidget* box) {
        title = box->windowTitle();
        pressOrClose(box, c.press);
    });
    QtDialogs dialogs;
    EXPECT_EQ(dialogs.messageBox("x", "", c.style), c.answer);
    // An empty title argument gets the default title, and this is checked for every style.
    EXPECT_EQ(title, QString::fromUtf8("信息：")) << "no title given";
}

// Closing the box answers Ok when Ok is the only button and Cancel for an OkCancel box. Yes and No
// are answered only by their buttons here.
INSTANTIATE_TEST_SUITE_P(
    QtDialogs, MessageBoxAnswerTest,
    ::testing::Values(
        AnswerCase{"ok_only", MessageStyle::Ok, "确定", MessageAnswer::Ok},
        AnswerCase{"ok_only_closed", MessageStyle::Ok, nullptr, MessageAnswer::Ok},
        AnswerCase{"ok_of_ok_cancel", MessageStyle::OkCancel, "确定", MessageAnswer::Ok},
        AnswerCase{"cancel", MessageStyle::OkCancel, "取消", MessageAnswer::Cancel},
        AnswerCase{"closed_is_cancel", MessageStyle::OkCancel, nullptr, MessageAnswer::Cancel},
        AnswerCase{"yes", MessageStyle::YesNo, "是(&Y)", MessageAnswer::Yes},
        AnswerCase{"no", MessageStyle::YesNo, "否(&N)", MessageAnswer::No}),
    [](const auto& info) { return std::string(info.param.name); });

// What a message box showed.
struct ShownBox {
    QString text;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// This copies text, title and icon while the box is still open, so they can be checked after
// messageBox returns.
ShownBox shownBy(const QMessageBox& box) {
    return {box.text(), box.windowTitle(), box.icon()};
}

TEST(QtDialogs, MessageBoxShowsTextTitleAndIcon) {
    ShownBox shown;
    whenModalOpens([&](QWidget* widget) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        ASSERT_NE(box, nullptr);
        shown = shownBy(*box);
        box->close();
    });
    // The arguments are GBK literals and the checks compare UTF-8 QStrings, so the conversion
    // between the two is tested as well. A button set and an icon are combined into one style
    // value with |.
    QtDialogs().messageBox("保存失败"_gbk, "提示信息："_gbk,
                           MessageStyle::Ok | MessageStyle::IconWarning);
    EXPECT_EQ(shown.text, QString::fromUtf8("保存失败"));
    EXPECT_EQ(shown.title, QString::fromUtf8("提示信息："));
    EXPECT_EQ(shown.icon, QMessageBox::Warning);
}

// A box is wide enough for its whole title in the title bar a window manager draws: a bold
// 11-point title beside an icon and three buttons of 32 pixels, with some padding (the
// largest of the common desktops' defaults).
class TitledBoxTest : public ::testing::TestWithParam<const char*> {};

// The handler only reads the width and leaves the box open. timedMessageBox closes it by itself
// after the 100 ms passed below.
TEST_P(TitledBoxTest, IsWideEnoughForItsWholeTitle) {
    int width = 0;
    whenModalOpens([&](QWidget* widget) { width = widget->width(); });
    // The text is empty, so only the title can make the box wide.
    QtDialogs().timedMessageBox(nullptr, ""_gbk, gbkFromUtf8(GetParam()), MessageStyle::Ok, 100);
    QFont titleBarFont(QStringLiteral("Sans"), 11, QFont::Bold);
    // The title's advance is added to 136 fixed pixels: 16, three buttons of 32, and 24. For
    // example, a title 100 pixels wide needs a box at least 236 pixels wide.
    const int titleBar =
        QFontMetrics(titleBarFont).horizontalAdvance(QString::fromUtf8(GetParam())) + 16 + 3 * 32 +
        24;
    EXPECT_GE(width, titleBar) << GetParam();
}

// The titles of the notices and of the boxes the program shows with little text.
INSTANTIATE_TEST_SUITE_P(QtDialogs, TitledBoxTest,
                         ::testing::Values("设置提醒：", "取消提醒", "关机提示", "重启提示",
                                           "提示信息：", "提示：", "信息："));

struct ChoiceCase {
    const char* name;
    const char* press; // button caption, or nullptr to close the box
    int answer;
};

class ChoiceBoxAnswerTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(ChoiceBoxAnswerTest, AnswersWithTheIndexOfTheButton) {
    ShownBox shown;
    bool firstIsDefault = false;
    whenModalOpens([&](QWidget* widget) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        ASSERT_NE(box, nullptr);
        shown = shownBy(*box);
        // The first choice must be the default button.
        firstIsDefault = box->defaultButton() == buttonCaptioned(box, "甲");
        pressOrClose(box, GetParam().press);
    });
    // The answer is the zero-based position of the pressed button. Closing the box answers the
    // last index, which is 2 with three choices.
    EXPECT_EQ(
        QtDialogs().choiceBox("选哪个？"_gbk, "提示信息："_gbk, {"甲"_gbk, "乙"_gbk, "丙"_gbk}),
        GetParam().answer);
    EXPECT_EQ(shown.text, QString::fromUtf8("选哪个？"));
    EXPECT_EQ(shown.title, QString::fromUtf8("提示信息："));
    EXPECT_EQ(shown.icon, QMessageBox::Question);
    EXPECT_TRUE(firstIsDefault);
}

INSTANTIATE_TEST_SUITE_P(QtDialogs, ChoiceBoxAnswerTest,
                         ::testing::Values(ChoiceCase{"first", "甲", 0},
                                           ChoiceCase{"second", "乙", 1},
                                           ChoiceCase{"last", "丙", 2},
                                           ChoiceCase{"closed_is_the_last", nullptr, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// One QtDialogs object is driven three times. A confirmed entry replaces the value, a cancel keeps
// the previous value, and a confirmed empty entry replaces it too.
TEST(QtDialogs, InputBoxStoresOnlyWhenConfirmed) {
    QtDialogs dialogs;
    Text value = "before";
    QString title;
    whenModalOpens([&](QWidget* box) {
        title = box->windowTitle();
        EXPECT_NE(buttonCaptioned(box, "取消(&C)"), nullptr);
        box->findChild<QLineEdit*>()->setText(QString::fromUtf8("起床"));
        buttonCaptioned(box, "确认输入(&O)")->click();
    });
    // inputBox returns true when the entry is confirmed.
    EXPECT_TRUE(dialogs.inputBox("请输入提醒内容"_gbk, "提示闹钟"_gbk, value));
    EXPECT_EQ(value, "起床"_gbk);
    EXPECT_EQ(title, QString::fromUtf8("提示闹钟"));

    whenModalOpens([&](QWidget* box) {
        title = box->windowTitle();
        buttonCaptioned(box, "取消(&C)")->click();
    });
    // An empty title gets the default 请输入：.
    EXPECT_FALSE(dialogs.inputBox("p", "", value));
    EXPECT_EQ(value, "起床"_gbk) << "Cancel stores nothing";
    EXPECT_EQ(title, QString::fromUtf8("请输入："));

    // The line edit is not touched here. Since the value expected afterwards is empty, the box
    // must open with an empty edit, not filled with the stored value.
    whenModalOpens([&](QWidget* box) { buttonCaptioned(box, "确认输入(&O)")->click(); });
    EXPECT_TRUE(dialogs.inputBox("p", "t", value));
    EXPECT_EQ(value, "") << "an empty entry is stored too";
}

// No handler is armed for the first box, so nothing presses a button and the box must time out.
TEST(QtDialogs, TimedBoxClosesByItselfWhileTimersTick) {
    QtDialogs dialogs;
    int ticks = 0;
    QTimer other;
    QObject::connect(&other, &QTimer::timeout, [&] { ++ticks; });
    other.start(20);
    QElapsedTimer elapsed;
    elapsed.start();
    // The lower bound of 340 ms allows for timer rounding on a 350 ms timeout. The bound of 2000
    // ms catches a box that never closes. The 20 ms timer should tick about 17 times in that time,
    // and at least 5 ticks are asked for.
    EXPECT_EQ(dialogs.timedMessageBox(nullptr, "t", "n", MessageStyle::Ok, 350),
              TimedAnswer::TimedOut);
    EXPECT_GE(elapsed.elapsed(), 340);
    EXPECT_LT(elapsed.elapsed(), 2000);
    EXPECT_GE(ticks, 5) << "other timers keep running while the box is open";

    whenModalOpens([&](QWidget* box) { buttonCaptioned(box, "确定")->click(); });
    // The long 5000 ms timeout leaves the polling handler ample time to click before the box would
    // close by itself.
    EXPECT_EQ(dialogs.timedMessageBox(nullptr, "t", "n", MessageStyle::Ok, 5000), 1)
        << "OK pressed answers as the platform's OK";
}

TEST(QtDialogs, WaitWithEventsLetsEventsRunAndReturnsOnTime) {
    QtDialogs dialogs;
    int ticks = 0;
    QTimer other;
    QObject::connect(&other, &QTimer::timeout, [&] { ++ticks; });
    other.start(10);
    QElapsedTimer elapsed;
    elapsed.start();
    // A 120 ms wait with a 10 ms timer gives about 12 ticks, and at least 5 are asked for. The
    // check at 119 ms allows a millisecond of rounding.
    dialogs.waitWithEvents(120);
    EXPECT_GE(elapsed.elapsed(), 119);
    EXPECT_GE(ticks, 5);
    elapsed.restart();
    // Zero and negative waits return at once; the two together must take under 10 ms.
    dialogs.waitWithEvents(0);
    dialogs.waitWithEvents(-5);
    EXPECT_LT(elapsed.elapsed(), 10);
}

// Every text of the open-file dialog that a user reads: its title, the captions of its
// buttons and labels, the tips of its tool buttons and the file types offered.
QStringList readableTexts(QWidget* dialog) {
    // The list starts with the title. Empty strings from widgets without text are dropped at the
    // end.
    QStringList texts{dialog->windowTitle()};
    for (const QPushButton* button : dialog->findChildren<QPushButton*>()) {
        // Hidden widgets are skipped here and in the loops below, so only what is on screen
        // counts.
        if (button->isVisible()) {
            texts << button->text();
        }
    }
    for (const QLabel* label : dialog->findChildren<QLabel*>()) {
        if (label->isVisible()) {
            texts << label->text();
        }
    }
    for (const QToolButton* button : dialog->findChildren<QToolButton*>()) {
        if (button->isVisible()) {
            texts << button->toolTip();
        }
    }
    for (const QComboBox* list : dialog->findChildren<QComboBox*>()) {
        // Only the combo box with this object name is read, item by item, as the list of file
        // types.
        if (list->isVisible() && list->objectName() == QLatin1String("fileTypeCombo")) {
            for (int k = 0; k < list->count(); ++k) {
                texts << list->itemText(k);
            }
        }
    }
    texts.removeAll(QString());
    return texts;
}

// The texts holding a Latin letter outside a keyboard mnemonic such as "(&O)".
QStringList untranslated(const QStringList& texts) {
    // Both patterns are static, so each is built once. For example, "确认输入(&O)" has its "(&O)"
    // removed and holds no Latin letter, so it counts as translated, while "Open" is reported.
    static const QRegularExpression mnemonic(QStringLiteral("\\(&[A-Za-z]\\)"));
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    QStringList result;
    for (const QString& text : texts) {
        // The copy is taken because remove changes its string in place and the list is const.
        if (QString(text).remove(mnemonic).contains(latin)) {
            result << text;
        }
    }
    return result;
}

// The open-file dialog as a user meets it: Qt's own dialog, since no desktop theme offers one
// of its own here.
QStringList textsOfTheOpenFileDialog(bool& ownDialog) {
    QStringList texts;
    whenModalOpens([&](QWidget* dialog) {
        // The texts are only worth reading if the dialog is a QFileDialog that has push buttons.
        // ownDialog reports this so the test can stop instead of checking an empty list.
        ownDialog = qobject_cast<QFileDialog*>(dialog) != nullptr &&
                    !dialog->findChildren<QPushButton*>().isEmpty();
        texts = readableTexts(dialog);
        dialog->close();
    });
    QtDialogs dialogs;
    // The dialog is closed without a choice, so openFileDialog must give back the text it was
    // given.
    EXPECT_EQ(dialogs.openFileDialog("x"), "x") << "closing the dialog chooses nothing";
    return texts;
}

TEST(QtDialogs, OpenFileDialogReadsChineseWithQtsTranslations) {
    bool ownDialog = false;
    const QStringList english = textsOfTheOpenFileDialog(ownDialog);
    ASSERT_TRUE(ownDialog) << "the dialog shown is Qt's own, whose texts can be read";
    // The untranslated pass must report something. Otherwise the final check below could pass
    // without proving any translation took place.
    EXPECT_FALSE(untranslated(english).isEmpty()) << "without the translations Qt speaks English";

    // The returned translator is owned by the caller. It is removed and deleted below so that
    // later tests see Qt's English again.
    QTranslator* translations = installQtTranslations(*QCoreApplication::instance());
    ASSERT_NE(translations, nullptr) << "Qt's Chinese translations are missing";
    const QStringList chinese = textsOfTheOpenFileDialog(ownDialog);
    // The translator is removed before it is deleted, so the application keeps no pointer to a
    // deleted translator.
    QCoreApplication::removeTranslator(translations);
    delete translations;

    EXPECT_TRUE(chinese.contains(QString::fromUtf8("打开(&O)"))) << chinese.join('|').toStdString();
    EXPECT_TRUE(chinese.contains(QString::fromUtf8("取消"))) << chinese.join('|').toStdString();
    EXPECT_EQ(untranslated(chinese), QStringList()) << chinese.join('|').toStdString();
}

} // namespace
