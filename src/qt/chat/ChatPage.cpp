/*
 * Builds the chat page: a read-only transcript box above an input box and a send button, plus a
 * nickname menu. Sending reads the input, hands it to ChatConversation, appends what send returns
 * to the transcript and clears the input. The conversation can add further transcript entries
 * through the callback given to it here. Enter in the input sends, and a double click in either
 * box pops up the nickname menu.
 */
#include "qt/chat/ChatPage.h"

#include "core/chat/ChatConversation.h"
#include "core/chat/ChatText.h"
#include "core/common/Dialogs.h"
#include "qt/chat/EditBoxText.h"
#include "qt/chat/QtUiThreadPoster.h"
#include "qt/common/Codec.h"
#include "qt/common/FormLayout.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>

// The conversation gets the clock, a QtUiThreadPoster and a callback that appends each entry it
// reports to 编辑框7.
ChatPage::ChatPage(Dialogs& dialogs, Clock& clock, ChatbotEndpoint endpoint,
                   ChatRequestFactory makeRequest, QWidget* parent)
    : QWidget(parent), dialogs_(dialogs),
      conversation_(std::make_unique<ChatConversation>(
          std::move(endpoint), std::move(makeRequest), clock, std::make_unique<QtUiThreadPoster>(),
          [this](const Text& entry) { appendToTranscript(entry); })) {
    setObjectName("有待完善");
    编辑框7 = placeControl(new QPlainTextEdit(this), "编辑框7", 2, 10, 432, 142);
    编辑框7->setReadOnly(true);
    编辑框7->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    编辑框8 = placeControl(new QPlainTextEdit(this), "编辑框8", 2, 152, 432, 86);
    // The input box never shows scroll bars, while the transcript's vertical bar is always shown.
    编辑框8->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    编辑框8->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    编辑框7->setAccessibleName(QString::fromUtf8("聊天记录"));
    编辑框8->setAccessibleName(QString::fromUtf8("输入消息"));
    按钮9 = placeControl(new QPushButton(QString::fromUtf8("发送/Eng"), this), "按钮9", 356, 250,
                         75, 25);
    connect(按钮9, &QPushButton::clicked, this, &ChatPage::sendChatMessage);

    修改昵称 = new QMenu(QString::fromUtf8("修改昵称"), this);
    修改昵称->setObjectName(QString::fromUtf8("修改昵称"));
    自己昵称 = 修改昵称->addAction(QString::fromUtf8("自己昵称"));
    机器人昵称 = 修改昵称->addAction(QString::fromUtf8("机器人昵称"));
    connect(自己昵称, &QAction::triggered, this, &ChatPage::askOwnNickname);
    connect(机器人昵称, &QAction::triggered, this, &ChatPage::askRobotNickname);

    // Key presses are watched on the input box itself, and double clicks on each box's viewport.
    编辑框8->installEventFilter(this);
    // A double click reaches an edit box through its viewport.
    编辑框7->viewport()->installEventFilter(this);
    编辑框8->viewport()->installEventFilter(this);
}

// Workers still asking are stopped before the transcript goes.
ChatPage::~ChatPage() = default;

void ChatPage::writeHelpText() {
    编辑框7->setPlainText(toEditBoxText(chatHelpText()));
}

void ChatPage::sendChatMessage() {
    // The input is converted with fromEditBoxText before it reaches the conversation.
    const Text message = fromEditBoxText(编辑框8->toPlainText());
    // Whatever send returns enters the transcript at once. Later entries arrive only through the
    // constructor's callback.
    appendToTranscript(conversation_->send(message));
    编辑框8->clear();
}

void ChatPage::askOwnNickname() {
    // The conversation asks for the nickname through the page's Dialogs.
    conversation_->askOwnNickname(dialogs_);
}

void ChatPage::askRobotNickname() {
    conversation_->askRobotNickname(dialogs_);
}

bool ChatPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == 编辑框8 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The key is used up by the send: the emptied input stays empty, and the next
            // message does not start with a line break.
            sendChatMessage();
            return true;
        }
    } else if ((watched == 编辑框7->viewport() || watched == 编辑框8->viewport()) &&
               event->type() == QEvent::MouseButtonDblClick) {
        // The double click is not consumed. After the menu opens, it still goes on to the
        // viewport.
        修改昵称->popup(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
    }
    return QWidget::eventFilter(watched, event);
}

void ChatPage::appendToTranscript(const Text& entry) {
    // Moving to the end first keeps a click elsewhere in the transcript from placing new text
    // mid-record. ensureCursorVisible then scrolls the new entry into view.
    编辑框7->moveCursor(QTextCursor::End);
    编辑框7->insertPlainText(toEditBoxText(entry));
    编辑框7->ensureCursorVisible();
}
