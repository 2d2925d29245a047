// The chat page on Windows: its controls at the form's places, sending by the button and by
// Enter, the nickname menu, and replies posted back from the workers, against a fake request
// object and against WinHTTP and a server on 127.0.0.1.

#include "win32/chat/ChatPage.h"
#include "FakeClock.h"
#include "FakeServices.h"
#include "LocalHttpServer.h"
#include "RecordingDialogs.h"
#include "RecordingHttpRequest.h"
#include "RecordingTimerHost.h"
#include "core/chat/ChatConversation.h"
#include "core/chat/ChatText.h"
#include "core/common/GbkCodec.h"
#include "core/common/ProgramState.h"
#include "win32/app/MainWindow.h"
#include "win32/chat/WinHttpRequest.h"
#include "win32/common/MessagePump.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using std::chrono::milliseconds;

// Input boxes that answer with the test's text.
class AnsweringDialogs : public RecordingDialogs {
public:
    // Records the prompt and title, hands back `answer`, and returns true as if OK was pressed.
    // The fourth parameter is ignored.
    bool inputBox(const Text& prompt, const Text& title, Text& value, const Text&) override {
        calls.push_back({DialogCall::Input, prompt, title, 0, 0});
        value = answer;
        return true;
    }
    Text answer;
};

// Request objects that answer "回答：" and the question, as the reference service does.
ChatRequestFactory answeringFactory() {
    // The cancel flag and the timeout are ignored, so these requests always answer.
    return [](const std::atomic<bool>*, milliseconds) {
        auto request = std::make_unique<RecordingHttpRequest>();
        request->onSend = [](RecordingHttpRequest& self) {
            // The question is read from the URL of the first recorded "open " call.
            const std::string url = self.callsStartingWith("open ").at(0);
            // 9 is the length of "question=". The length find('&', at) - at stops at the next '&'.
            // With no '&', npos minus at is huge and substr takes the rest. For example,
            // "...question=hi&k=1" gives "hi".
            const std::size_t at = url.find("question=") + 9;
            self.answerStatus = 200;
            // The body starts with the UTF-8 byte order mark, then the answer text and the decoded
            // question.
            self.answerBody =
                "\xEF\xBB\xBF回答：" + percentDecoded(url.substr(at, url.find('&', at) - at));
        };
        return request;
    };
}

class Win32ChatPageTest : public ::testing::Test {
protected:
    Win32ChatPageTest() {
        // The fixed time makes every entry stamp read 9：5：7 unless a test moves the clock.
        clock.set(2024, 5, 1, 9, 5, 7);
        open({"bot.example:8080", "k", "s"}, answeringFactory());
    }

    void open(ChatbotEndpoint endpoint, ChatRequestFactory factory) {
        // The old window is destroyed before the new one is built, so two main windows never exist
        // at once.
        window.reset();
        window =
            std::make_unique<MainWindow>(MainWindowServices{.dialogs = dialogs,
                                                            .clock = clock,
                                                            .state = state,
                                                            .timers = timers,
                                                            .power = power,
                                                            .sound = sound,
                                                            .endProgram = [] {},
                                                            .chatEndpoint = std::move(endpoint),
                                                            .makeChatRequest = std::move(factory)});
    }

    ChatPage& page() { return window->chatPage(); }
    // What the transcript holds after the help text.
    Text entries() const {
        const Text all = window->chatPage().编辑框7.text();
        // Any transcript not starting with the help text is returned marked, so comparisons
        // against it fail with a readable message.
        return all.substr(0, chatHelpText().size()) == chatHelpText()
                   ? all.substr(chatHelpText().size())
                   : "(no help text) " + all;
    }
    // Sets the box's text directly, with no key messages.
    void type(const Text& message) { page().编辑框8.setText(message); }
    // Dispatches this thread's messages until `done` holds (true) or ten seconds have passed.
    static bool waitFor(const std::function<bool()>& done) {
        const DWORD start = GetTickCount();
        while (!done()) {
            // DWORD subtraction wraps, so the elapsed time stays right even if the tick count
            // rolls over.
            if (GetTickCount() - start > 10'000) {
                return false;
            }
            // Sleeps up to 50 ms or until a message arrives, then dispatches, so replies posted
            // back by workers run on this thread.
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
            dispatchPendingMessages();
        }
        return true;
    }
    // The same, until `count` replies stand in the transcript.
    bool waitForReplies(int count) {
        return waitFor([&] {
            int found = 0;
            const Text text = entries();
            // Each reply entry begins with the robot name and four spaces. The search resumes at
            // at + 1 so every occurrence is counted.
            for (std::size_t at = text.find("小小    "_gbk); at != Text::npos;
                 at = text.find("小小    "_gbk, at + 1)) {
                ++found;
            }
            return found >= count;
        });
    }

    FakeClock clock;
    AnsweringDialogs dialogs;
    RecordingTimerHost timers;
    FakePowerService power;
    FakeSoundPlayer sound;
    ProgramState state;
    // This field is declared last, so it is destroyed first, before the dialogs and clock it uses.
    std::unique_ptr<MainWindow> window;
};

TEST_F(Win32ChatPageTest, ControlsStandAtTheFormsPlacesWithTheirTexts) {
    EXPECT_EQ(page().编辑框7.place(), (FormRect{2, 10, 432, 142}));
    EXPECT_EQ(page().编辑框8.place(), (FormRect{2, 152, 432, 86}));
    EXPECT_EQ(page().按钮9.place(), (FormRect{356, 250, 75, 25}));
    EXPECT_EQ(page().按钮9.text(), "发送/Eng"_gbk);
    EXPECT_EQ(page().编辑框7.text(), chatHelpText());
    EXPECT_EQ(page().编辑框8.text(), "");
    EXPECT_TRUE(GetWindowLongA(page().编辑框7.handle(), GWL_STYLE) & ES_READONLY);
    EXPECT_TRUE(GetWindowLongA(page().编辑框7.handle(), GWL_STYLE) & WS_VSCROLL);
    EXPECT_FALSE(GetWindowLongA(page().编辑框8.handle(), GWL_STYLE) & WS_VSCROLL);
    ASSERT_EQ(page().修改昵称.count(), 2);
    EXPECT_EQ(page().修改昵称.itemText(0), "自己昵称"_gbk);
    EXPECT_EQ(page().修改昵称.itemText(1), "机器人昵称"_gbk);
    window->showPage(Page::Chat);
    // Chat is page 4.
    EXPECT_EQ(window->currentPage(), 4);
    EXPECT_TRUE(GetWindowLongA(page().handle(), GWL_STYLE) & WS_VISIBLE);
}

TEST_F(Win32ChatPageTest, ButtonPutsOwnEntryAtOnceAndTheReplyWhenItIsPostedBack) {
    type("你好"_gbk);
    page().按钮9.click();
    // The own entry appears before any reply, stamped with the clock's 9：5：7.
    EXPECT_EQ(entries(), "Milvo    9：5：7\r\n你好\r\n"_gbk);
    EXPECT_EQ(page().编辑框8.text(), "");
    // The clock moves to 9：5：9 before waiting, and the reply shows 9：5：9. So a reply is stamped
    // when its posted result is handled, not when it was asked.
    clock.setTime(9, 5, 9);
    ASSERT_TRUE(waitForReplies(1));
    EXPECT_EQ(entries(), "Milvo    9：5：7\r\n你好\r\n小小    9：5：9\r\n回答：你好\r\n"_gbk);
}

// How Enter reaches the input box.
struct EnterCase {
    const char* name;
    std::function<void(HWND input)> press;
};

void PrintTo(const EnterCase& row, std::ostream* out) {
    *out << row.name;
}

class Win32ChatEnterTest : public Win32ChatPageTest,
                           public ::testing::WithParamInterface<EnterCase> {};

// Enter sends and is used up: the input is empty after the send, and the next message starts
// with what is typed, not with a line break.
TEST_P(Win32ChatEnterTest, SendsAndLeavesTheInputEmpty) {
    const HWND input = page().编辑框8.handle();
    type("hi");
    GetParam().press(input);
    // The program's loop may have run the reply's posted call too.
    const Text own = "Milvo    9：5：7\r\nhi\r\n"_gbk;
    // Only the prefix is compared, because the loop may already have appended the reply.
    EXPECT_EQ(entries().substr(0, own.size()), own);
    EXPECT_EQ(page().编辑框8.text(), "");
    // Other keys only type.
    for (const char c : std::string("next")) {
        SendMessageA(input, WM_CHAR, static_cast<WPARAM>(c), 1);
    }
    // "next" without a leading line break shows that the Enter character was consumed and not
    // typed.
    EXPECT_EQ(page().编辑框8.text(), "next");
    clock.setTime(9, 5, 8);
    GetParam().press(input);
    EXPECT_EQ(page().编辑框8.text(), "");
    // find is used instead of equality, because the first reply may stand between the two own
    // entries.
    EXPECT_NE(entries().find("Milvo    9：5：8\r\nnext\r\n"_gbk), Text::npos) << entries();
    ASSERT_TRUE(waitForReplies(2));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, Win32ChatEnterTest,
    ::testing::Values(EnterCase{"key_and_character_sent_to_the_box",
                                [](HWND input) {
                                    // This is the key-down and the character Enter produces, sent
                                    // directly and so bypassing the program's loop.
                                    SendMessageA(input, WM_KEYDOWN, VK_RETURN, 1);
                                    SendMessageA(input, WM_CHAR, '\r', 1);
                                }},
                      // Through the program's own loop: the window's dialog handling first, then
                      // the character the key translates to.
                      EnterCase{"key_through_the_programs_message_loop",
                                [](HWND input) {
                                    // Posting lets the loop translate the key-down into its
                                    // character.
                                    PostMessageA(input, WM_KEYDOWN, VK_RETURN, 1);
                                    dispatchPendingMessages();
                                }}),
    [](const auto& info) { return std::string(info.param.name); });

// Nickname menu items, as WM_COMMAND from the menu reaches the page.
struct NicknameCase {
    const char* name;
    int item;
    const char* title;
    const char* entries; // after one message and its reply
};

void PrintTo(const NicknameCase& row, std::ostream* out) {
    *out << row.name;
}

class Win32NicknameTest : public Win32ChatPageTest,
                          public ::testing::WithParamInterface<NicknameCase> {};

TEST_P(Win32NicknameTest, MenuItemAsksAndTheNextEntriesUseTheAnswer) {
    dialogs.answer = "阿明"_gbk;
    // The item id goes in the low word. A high word of 0 marks the command as coming from a menu.
    SendMessageA(page().handle(), WM_COMMAND, MAKEWPARAM(GetParam().item, 0), 0);
    const std::vector<DialogCall> boxes = dialogs.callsOf(DialogCall::Input);
    ASSERT_EQ(boxes.size(), 1u);
    // There must be exactly one input box, with this prompt and the row's title.
    EXPECT_EQ(boxes[0].text, "提示"_gbk);
    EXPECT_EQ(boxes[0].title, gbkFromUtf8(GetParam().title));
    type("hi");
    page().按钮9.click();
    const Text expected = gbkFromUtf8(GetParam().entries);
    // Waits for exact equality, because the reply arrives asynchronously. The clock was never
    // moved, so both entries read 9：5：7.
    ASSERT_TRUE(waitFor([&] { return entries() == expected; })) << entries();
}

INSTANTIATE_TEST_SUITE_P(
    Items, Win32NicknameTest,
    ::testing::Values(NicknameCase{"own", ChatPageIds::自己昵称, "请输入自己昵称。",
                                   "阿明    9：5：7\r\nhi\r\n小小    9：5：7\r\n回答：hi\r\n"},
                      NicknameCase{"robot", ChatPageIds::机器人昵称, "请输入机器人昵称。",
                                   "Milvo    9：5：7\r\nhi\r\n阿明    9：5：7\r\n回答：hi\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Closes whatever menu is open.
void CALLBACK closeMenu(HWND, UINT, UINT_PTR id, DWORD) {
    // The timer is killed first, so it fires only once.
    KillTimer(nullptr, id);
    EndMenu();
}

TEST_F(Win32ChatPageTest, DoubleClickOnEitherBoxOpensTheNicknameMenu) {
    window->showPage(Page::Chat);
    for (const Edit* box : {&page().编辑框7, &page().编辑框8}) {
        const int before = page().nicknameMenuShown();
        // The timer is armed before the double click, so the menu that click opens gets closed and
        // the send can return.
        SetTimer(nullptr, 0, 100, closeMenu);
        SendMessageA(box->handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(10, 10));
        // The menu count must rise by exactly one per double click.
        EXPECT_EQ(page().nicknameMenuShown(), before + 1);
    }
    // No input box appears, since the menu was closed without an item being chosen.
    EXPECT_TRUE(dialogs.callsOf(DialogCall::Input).empty());
}

TEST_F(Win32ChatPageTest, RepliesComeFromALocalServiceOverWinHttp) {
    LocalHttpServer server([](const ReceivedRequest& request, LocalHttpServer::Reply& reply) {
        // The server parses the question out of the request target the same way the fake factory
        // does.
        const std::size_t at = request.target.find("question=") + 9;
        reply.send(LocalHttpServer::response(
            200, "\xEF\xBB\xBF回答：" +
                     percentDecoded(request.target.substr(at, request.target.find('&', at) - at))));
    });
    // Reopens the window so its chats go through WinHTTP to the local server.
    open({server.hostAndPort(), "k", "s"}, makeWinHttpRequest);
    type("再见"_gbk);
    page().按钮9.click();
    ASSERT_TRUE(waitForReplies(1));
    EXPECT_EQ(entries(), "Milvo    9：5：7\r\n再见\r\n小小    9：5：7\r\n回答：再见\r\n"_gbk);
    ASSERT_EQ(server.requests().size(), 1u);
    // There is exactly one request, made with POST.
    EXPECT_EQ(server.requests()[0].method, "POST");
}

} // namespace
