#pragma once
// Page 4, "有待完善", reached by the page button "聊天辅助": the chat with the chatbot service.
// The transcript and the input box, the send button, Enter in the input to send, and the
// nickname menu on a double click of either box; replies come from the conversation's workers
// as posted messages.

#include "core/chat/ChatbotEndpoint.h"
#include "core/common/Text.h"
#include "win32/controls/Button.h"
#include "win32/controls/Edit.h"
#include "win32/controls/FormPage.h"
#include "win32/controls/Menu.h"

#include <memory>

class ChatConversation;
class Clock;
class Win32Dialogs;

// Control and menu ids of the chat page, for whoever drives it by its messages.
namespace ChatPageIds {
constexpr int 编辑框7 = 501;
constexpr int 编辑框8 = 502;
constexpr int 按钮9 = 503;
constexpr int 自己昵称 = 511;
constexpr int 机器人昵称 = 512;
} // namespace ChatPageIds

class ChatPage : public FormPage {
public:
    // Asks the service at `endpoint` with request objects from `makeRequest`; the nickname boxes
    // are `dialogs`' input boxes and the time stamps read `clock`.
    ChatPage(HWND pageControl, HFONT font, Win32Dialogs& dialogs, const Clock& clock,
             ChatbotEndpoint endpoint, ChatRequestFactory makeRequest);
    // Workers still asking are stopped before the transcript goes.
    ~ChatPage() override;

    // Duty of the main window's creation: the transcript starts with the help text.
    void writeHelpText();
    // Click of 按钮9, or Enter in 编辑框8 (which the send uses up).
    void sendChatMessage();
    // The items of the menu "修改昵称".
    void askOwnNickname();
    void askRobotNickname();
    // A double click on either box: the menu "修改昵称" at the screen point.
    void showNicknameMenu(int x, int y);

    ChatConversation& conversation() { return *conversation_; }
    // How often the nickname menu was shown.
    int nicknameMenuShown() const { return nicknameMenuShown_; }

    Edit 编辑框7; // transcript
    Edit 编辑框8; // message input
    Button 按钮9;
    PopupMenu 修改昵称;

protected:
    bool handleControl(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    static LRESULT CALLBACK editMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                        UINT_PTR id, DWORD_PTR page);
    void appendToTranscript(const Text& entry);

    Win32Dialogs& dialogs_;
    std::unique_ptr<ChatConversation> conversation_;
    int nicknameMenuShown_ = 0;
};
