#include "qt/common/QtDialogs.h"

#include "qt/common/Codec.h"
#include "qt/common/InputBox.h"
#include "qt/common/QtNativeWindow.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QTimer>

#include <memory>
#include <vector>

namespace {

struct ButtonSpec {
    QMessageBox::StandardButton button;
    int answer;
    const char* caption;
};

// Button sets in the order the platform shows them, with their answers and captions.
std::vector<ButtonSpec> buttonsFor(int style) {
    using B = QMessageBox;
    switch (style & 0x0F) {
    case MessageStyle::OkCancel:
        return {{B::Ok, MessageAnswer::Ok, "确定"}, {B::Cancel, MessageAnswer::Cancel, "取消"}};
    case MessageStyle::AbortRetryIgnore:
        return {{B::Abort, MessageAnswer::Abort, "中止(&A)"},
                {B::Retry, MessageAnswer::Retry, "重试(&R)"},
                {B::Ignore, MessageAnswer::Ignore, "忽略(&I)"}};
    case MessageStyle::YesNoCancel:
        return {{B::Yes, MessageAnswer::Yes, "是(&Y)"},
                {B::No, MessageAnswer::No, "否(&N)"},
                {B::Cancel, MessageAnswer::Cancel, "取消"}};
    case MessageStyle::YesNo:
        return {{B::Yes, MessageAnswer::Yes, "是(&Y)"}, {B::No, MessageAnswer::No, "否(&N)"}};
    case MessageStyle::RetryCancel:
        return {{B::Retry, MessageAnswer::Retry, "重试(&R)"},
                {B::Cancel, MessageAnswer::Cancel, "取消"}};
    default:
        return {{B::Ok, MessageAnswer::Ok, "确定"}};
    }
}

QMessageBox::Icon iconFor(int style) {
    switch (style & 0xF0) {
    case MessageStyle::IconStop:
        return QMessageBox::Critical;
    case MessageStyle::IconQuestion:
        return QMessageBox::Question;
    case MessageStyle::IconWarning:
        return QMessageBox::Warning;
    case MessageStyle::IconInformation:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// The window manager draws the box's title in a title bar beside the window's icon and its
// buttons; a box narrower than that shows the title's start only ("提示…"). The room is
// reckoned generously: the title in a bold font a quarter larger than the box's own, and four
// squares of twice that font's height for the icon and three buttons.
void makeRoomForTitle(QMessageBox& box) {
    QFont titleFont = box.font();
    titleFont.setBold(true);
    if (titleFont.pixelSize() > 0) {
        titleFont.setPixelSize(titleFont.pixelSize() * 5 / 4);
    } else {
        titleFont.setPointSizeF(titleFont.pointSizeF() * 1.25);
    }
    const QFontMetrics title(titleFont);
    const int width = title.horizontalAdvance(box.windowTitle()) + 4 * 2 * title.height();
    // The box sizes itself to its layout's least width whenever it is shown.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
}

// Builds the box; `answers` maps each standard button to its answer.
QMessageBox* makeBox(QWidget* owner, const Text& text, const Text& title, int style,
                     std::vector<ButtonSpec>& buttons) {
    auto* box = new QMessageBox(owner);
    box->setAttribute(Qt::WA_DeleteOnClose, false);
    box->setText(toQt(text));
    box->setWindowTitle(toQt(title.empty() ? "信息："_gbk : title));
    box->setIcon(iconFor(style));
    buttons = buttonsFor(style);
    for (const ButtonSpec& spec : buttons) {
        box->addButton(spec.button)->setText(toQt(gbkFromUtf8(spec.caption)));
    }
    box->setDefaultButton(buttons.front().button);
    // Closing the box answers Cancel where there is one, else the only button.
    QMessageBox::StandardButton escape = buttons.front().button;
    for (const ButtonSpec& spec : buttons) {
        if (spec.button == QMessageBox::Cancel || buttons.size() == 1) {
            escape = spec.button;
        }
    }
    box->setEscapeButton(escape);
    box->setWindowModality(owner ? Qt::WindowModal : Qt::ApplicationModal);
    makeRoomForTitle(*box);
    return box;
}

int answerOf(const QMessageBox& box, const std::vector<ButtonSpec>& buttons) {
    const auto pressed = box.standardButton(box.clickedButton());
    for (const ButtonSpec& spec : buttons) {
        if (spec.button == pressed) {
            return spec.answer;
        }
    }
    // No button pressed: the box was closed, which answers as its escape button.
    const auto escape = box.standardButton(box.escapeButton());
    for (const ButtonSpec& spec : buttons) {
        if (spec.button == escape) {
            return spec.answer;
        }
    }
    return MessageAnswer::Cancel;
}

} // namespace

int QtDialogs::messageBox(const Text& text, const Text& title, int style) {
    std::vector<ButtonSpec> buttons;
    std::unique_ptr<QMessageBox> box(makeBox(nullptr, text, title, style, buttons));
    box->exec();
    return answerOf(*box, buttons);
}

int QtDialogs::choiceBox(const Text& text, const Text& title, const std::vector<Text>& buttons) {
    QMessageBox box;
    box.setText(toQt(text));
    box.setWindowTitle(toQt(title.empty() ? "信息："_gbk : title));
    box.setIcon(QMessageBox::Question);
    box.setWindowModality(Qt::ApplicationModal);
    std::vector<QPushButton*> pushButtons;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        // The last button changes nothing; the others act, in the order the caller gave.
        const auto role =
            i + 1 == buttons.size() ? QMessageBox::RejectRole : QMessageBox::AcceptRole;
        pushButtons.push_back(box.addButton(toQt(buttons[i]), role));
    }
    if (pushButtons.empty()) {
        return -1;
    }
    box.setDefaultButton(pushButtons.front());
    box.setEscapeButton(pushButtons.back());
    box.exec();
    for (std::size_t i = 0; i < pushButtons.size(); ++i) {
        if (box.clickedButton() == pushButtons[i]) {
            return static_cast<int>(i);
        }
    }
    return static_cast<int>(pushButtons.size()) - 1;
}

bool QtDialogs::inputBox(const Text& prompt, const Text& title, Text& value, const Text& initial) {
    InputBox box(toQt(prompt), toQt(title.empty() ? "请输入："_gbk : title), toQt(initial));
    box.setWindowModality(Qt::ApplicationModal);
    if (box.exec() != QDialog::Accepted) {
        return false;
    }
    value = fromQt(box.value());
    return true;
}

int QtDialogs::timedMessageBox(NativeWindow* owner, const Text& text, const Text& title, int style,
                               int timeoutMs) {
    // The time-out runs from the call: building the box (the first one of a run loads fonts
    // and icons) is part of its life, not added to it.
    const QDeadlineTimer deadline(timeoutMs, Qt::PreciseTimer);
    std::vector<ButtonSpec> buttons;
    std::unique_ptr<QMessageBox> box(makeBox(widgetOf(owner), text, title, style, buttons));
    bool timedOut = false;
    QTimer closer;
    closer.setSingleShot(true);
    closer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&closer, &QTimer::timeout, box.get(), [&] {
        timedOut = true;
        box->done(0);
    });
    if (timeoutMs > 0) {
        closer.start(static_cast<int>(deadline.remainingTime()));
    }
    box->exec();
    return timedOut ? TimedAnswer::TimedOut : answerOf(*box, buttons) + 1;
}

Text QtDialogs::openFileDialog(const Text& currentName) {
    QFileDialog dialog;
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (!currentName.empty()) {
        dialog.selectFile(toQt(currentName));
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return currentName;
    }
    return fromQt(dialog.selectedFiles().front());
}

void QtDialogs::waitWithEvents(int ms) {
    if (ms <= 0) {
        return;
    }
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

void QtDialogs::pumpPendingMessages() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}
