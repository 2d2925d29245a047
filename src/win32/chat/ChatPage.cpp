/*
 * Builds the chat page: transcript, input box, send button and nickname menu. It hands the
 * conversation a poster to this thread and a callback that appends each entry to the transcript.
 * Both edit boxes are subclassed, so that Enter in the input sends and a double click opens the
 * nickname menu. Commands from the button and the menu items go to the conversation, whose
 * nickname questions use the dialogs.
 */
#include "win32/chat/ChatPage.h"

#include "core/chat/ChatConversation.h"
#include "core/chat/ChatText.h"
#include "core/common/GbkCodec.h"
#include "win32/app/FormPictures.h"
#include "win32/chat/Win32UiThreadPoster.h"
#include "win32/common/Win32Dialogs.h"

#include <commctrl.h>

namespace {

constexpr int kChatPageIndex = 4;
// With editMessage, this id names the subclass for its later removal.
constexpr UINT_PTR kEditSubclass = 1;

} // namespace

ChatPage::ChatPage(HWND pageControl, HFONT font, Win32Dialogs& dialogs, const Clock& clock,
                   ChatbotEndpoint endpoint, ChatRequestFactory makeRequest)
    : FormPage(pageControl, kChatPageIndex, kPageColour), dialogs_(dialogs),
      conversation_(std::make_unique<ChatConversation>(
          std::move(endpoint), std::move(makeRequest), clock,
          std::make_unique<Win32UiThreadPoster>(),
          [this](const Text& entry) { appendToTranscript(entry); })) {
    const HWND page = handle();
    编辑框7 = Edit::create({}, {2, 10, 432, 142}, page, ChatPageIds::编辑框7,
                           ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL | ES_READONLY);
    编辑框8 = Edit::create({}, {2, 152, 432, 86}, page, ChatPageIds::编辑框8,
                           ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_TABSTOP);
    按钮9 = Button::create("发送/Eng"_gbk, {356, 250, 75, 25}, page, ChatPageIds::按钮9);
    // The transcript grows with every entry: no limit but the control's own.
    编辑框7.setLimit(0);
    // The input likewise takes text of any length.
    编辑框8.setLimit(0);
    for (const Window* control :
         {static_cast<const Window*>(&编辑框7), static_cast<const Window*>(&编辑框8),
          static_cast<const Window*>(&按钮9)}) {
        control->setFont(font);
    }
    // Menu items carry these ids, which handleControl tests with code 0.
    修改昵称.appendItem(ChatPageIds::自己昵称, "自己昵称"_gbk);
    修改昵称.appendItem(ChatPageIds::机器人昵称, "机器人昵称"_gbk);
    for (const Edit* box : {&编辑框7, &编辑框8}) {
        // The page rides along as reference data, so the static procedure can find its page.
        SetWindowSubclass(box->handle(), &ChatPage::editMessage, kEditSubclass,
                          reinterpret_cast<DWORD_PTR>(this));
    }
}

ChatPage::~ChatPage() {
    for (const Edit* box : {&编辑框7, &编辑框8}) {
        // Removed first, so no message reaches editMessage for a page that is going.
        RemoveWindowSubclass(box->handle(), &ChatPage::editMessage, kEditSubclass);
    }
    // The conversation (and its workers) go before the page's windows.
    conversation_.reset();
}

void ChatPage::writeHelpText() {
    编辑框7.setText(chatHelpText());
}

void ChatPage::sendChatMessage() {
    // The box holds the text as typed, its lines broken by CR LF, in the program's code page.
    const Text message = 编辑框8.text();
    // The entry returned by send goes in at once; replies arrive later through the conversation's
    // callback.
    appendToTranscript(conversation_->send(message));
    编辑框8.setText({});
}

void ChatPage::askOwnNickname() {
    conversation_->askOwnNickname(dialogs_);
}

void ChatPage::askRobotNickname() {
    conversation_->askRobotNickname(dialogs_);
}

void ChatPage::showNicknameMenu(int x, int y) {
    ++nicknameMenuShown_;
    修改昵称.popUp(x, y, handle());
}

bool ChatPage::handleControl(UINT message, WPARAM wParam, LPARAM) {
    if (message != WM_COMMAND) {
        return false;
    }
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    if (id == ChatPageIds::按钮9 && code == BN_CLICKED) {
        sendChatMessage();
        return true;
    }
    // A menu item comes with code 0.
    if (id == ChatPageIds::自己昵称 && code == 0) {
        askOwnNickname();
        return true;
    }
    if (id == ChatPageIds::机器人昵称 && code == 0) {
        askRobotNickname();
        return true;
    }
    return false;
}

LRESULT CALLBACK ChatPage::editMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                       UINT_PTR, DWORD_PTR pageData) {
    auto* page = reinterpret_cast<ChatPage*>(pageData);
    // Only the input sends on Enter; a double click works in both boxes.
    const bool input = window == page->编辑框8.handle();
    if (input && message == WM_KEYDOWN && wParam == VK_RETURN) {
        // The key is used up by the send: the emptied input stays empty, and the next message
        // does not start with a line break.
        page->sendChatMessage();
        return 0;
    }
    // The translated Enter (or Ctrl+Enter's '\n') that follows the swallowed key-down is dropped,
    // so no line break lands in the emptied box.
    if (input && message == WM_CHAR && (wParam == '\r' || wParam == '\n')) {
        return 0;
    }
    if (message == WM_LBUTTONDBLCLK) {
        // The default handling runs first, so the box does its own double-click selection before
        // the menu opens.
        const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
        // The coordinates are read as signed, the way GET_X_LPARAM reads them.
        POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        ClientToScreen(window, &point);
        page->showNicknameMenu(point.x, point.y);
        return result;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

void ChatPage::appendToTranscript(const Text& entry) {
    // An empty selection at the end, so the entry is appended rather than replacing whatever the
    // user had selected. EM_SCROLLCARET then brings it into view.
    const int end = GetWindowTextLengthA(编辑框7.handle());
    编辑框7.select(end, end);
    编辑框7.replaceSelection(entry);
    编辑框7.send(EM_SCROLLCARET);
}
