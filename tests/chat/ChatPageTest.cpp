// The chat page with the chatbot service faked behind its request objects, and its requests
// through libcurl against a chatbot stand-in on 127.0.0.1; the clock and the boxes are faked.

#include "qt/chat/ChatPage.h"
#include "LocalHttpServer.h"
#include "RecordingHttpRequest.h"
#include "WidgetTest.h"
#include "core/chat/ChatConversation.h"
#include "core/chat/ChatText.h"
#include "core/chat/HttpModule.h"
#include "qt/app/MainWindow.h"
#include "qt/chat/CurlHttpRequest.h"
#include "qt/chat/EditBoxText.h"
#include "qt/chat/QtUiThreadPoster.h"
#include "qt/common/Codec.h"

#include <QDir>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr char kKey[] = "0123456789abcdef0123456789abcdef";
constexpr char kSecret[] = "abc123def456";
const std::string kBom = "\xEF\xBB\xBF";
constexpr std::chrono::seconds kWait{10};

// The question of a chatbot request's URL or request target, decoded.
std::string questionOf(std::string_view target) {
    const std::size_t start = target.find("question=");
    const std::size_t end = target.find("&api_key=");
    if (start == std::string::npos || end == std::string::npos) {
        return "<no question>";
    }
    return percentDecoded(target.substr(start + 9, end - start - 9));
}

// The parameters of a URL's query in their order, each value percent-decoded.
std::vector<std::pair<std::string, std::string>> queryOf(std::string_view target) {
    std::vector<std::pair<std::string, std::string>> parameters;
    const std::size_t query = target.find('?');
    if (query == std::string::npos) {
        return parameters;
    }
    std::string_view rest = target.substr(query + 1);
    while (!rest.empty()) {
        const std::string_view pair = rest.substr(0, rest.find('&'));
        rest.remove_prefix(std::min(rest.size(), pair.size() + 1));
        const std::size_t equals = pair.find('=');
        parameters.emplace_back(percentDecoded(pair.substr(0, equals)),
                                equals == std::string_view::npos
                                    ? std::string()
                                    : percentDecoded(pair.substr(equals + 1)));
    }
    return parameters;
}

// What one request object was asked to send.
struct Exchange {
    std::string method;
    std::string url;
    std::vector<std::string> headers; // "Name: value", in order
};

// The chatbot service as the page reaches it, behind the request objects it makes: each
// exchange is answered on the worker's thread with "回答：" and the question behind a
// byte-order mark; a question starting with "nobom" gets "好的" without the mark. One starting
// with "hold" is answered only after releaseHeld(), and fails (no answer) once its
// conversation stops it.
class FakeChatbot {
public:
    ChatRequestFactory factory() {
        return [this](const std::atomic<bool>* stop, std::chrono::milliseconds) {
            auto request = std::make_unique<RecordingHttpRequest>();
            request->onSend = [this, stop](RecordingHttpRequest& sent) { answer(sent, stop); };
            return std::unique_ptr<HttpRequest>(std::move(request));
        };
    }

    // The exchanges begun so far, in the order they began.
    std::vector<Exchange> exchanges() const {
        const std::lock_guard lock(mutex_);
        return exchanges_;
    }
    // Waits, without running events, until `count` exchanges have begun.
    bool waitForExchanges(std::size_t count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, kWait, [&] { return exchanges_.size() >= count; });
    }
    void releaseHeld() {
        {
            const std::lock_guard lock(mutex_);
            released_ = true;
        }
        changed_.notify_all();
    }

private:
    void answer(RecordingHttpRequest& request, const std::atomic<bool>* stop) {
        Exchange exchange;
        const std::vector<std::string> opened = request.callsStartingWith("open ");
        if (!opened.empty()) {
            // "open METHOD URL sync"
            const std::string& line = opened.back();
            const std::size_t urlStart = line.find(' ', 5) + 1;
            exchange.method = line.substr(5, urlStart - 6);
            exchange.url = line.substr(urlStart, line.rfind(' ') - urlStart);
        }
        exchange.headers = request.headers();
        const std::string question = questionOf(exchange.url);

        std::unique_lock lock(mutex_);
        exchanges_.push_back(exchange);
        changed_.notify_all();
        if (question.rfind("hold", 0) == 0) {
            // The stop flag is set, never signalled: looked at as often as a transfer loop does.
            while (!released_) {
                if (stop && stop->load()) {
                    return;
                }
                changed_.wait_for(lock, std::chrono::milliseconds(1));
            }
        }
        request.answerStatus = 200;
        request.answerHeaders = "Content-Type: text/plain; charset=utf-8\r\n";
        request.answerBody =
            question.rfind("nobom", 0) == 0 ? std::string("好的") : kBom + "回答：" + question;
    }

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Exchange> exchanges_;
    bool released_ = false;
};

// A page under test, with the transcript and input read and written as GBK text.
class ChatFixture : public WidgetTest {
protected:
    void TearDown() override {
        page.reset();
        WidgetTest::TearDown();
    }

    void openPage(ChatbotEndpoint endpoint, ChatRequestFactory makeRequest) {
        page.reset();
        page = std::make_unique<ChatPage>(dialogs, clock, std::move(endpoint),
                                          std::move(makeRequest), nullptr);
    }
    Text transcript() const { return fromEditBoxText(page->编辑框7->toPlainText()); }
    Text input() const { return fromEditBoxText(page->编辑框8->toPlainText()); }
    void type(const Text& message) { page->编辑框8->setPlainText(toEditBoxText(message)); }
    void send(const Text& message) {
        type(message);
        page->按钮9->click();
    }
    // Runs events until the transcript has `count` entries' worth of robot replies.
    bool waitForReplies(int count) {
        return QTest::qWaitFor(
            [&] {
                int found = 0;
                for (std::size_t at = transcript().find(robot()); at != Text::npos;
                     at = transcript().find(robot(), at + 1)) {
                    ++found;
                }
                return found >= count;
            },
            std::chrono::milliseconds(kWait).count());
    }
    Text robot() const { return "小小    "_gbk; }

    std::unique_ptr<ChatPage> page;
};

// What the page shows and asks, with the service faked.
class ChatPageTest : public ChatFixture {
protected:
    void SetUp() override {
        ChatFixture::SetUp();
        openPage({kHost, kKey, kSecret}, chatbot.factory());
    }
    static constexpr char kHost[] = "bot.example:8080";

    FakeChatbot chatbot; // outlives the page and its workers
};

TEST_F(ChatPageTest, SendPutsOwnEntryAtOnceAndTheReplyWhenItArrives) {
    send("你好"_gbk);
    EXPECT_EQ(transcript(), "Milvo    9：5：7\r\n你好\r\n"_gbk);
    EXPECT_EQ(input(), "");

    clock.setTime(9, 5, 9);
    ASSERT_TRUE(waitForReplies(1));
    EXPECT_EQ(transcript(), "Milvo    9：5：7\r\n你好\r\n小小    9：5：9\r\n回答：你好\r\n"_gbk);

    const std::vector<Exchange> sent = chatbot.exchanges();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "POST");
    const std::string url = "http://" + std::string(kHost) +
                            "/api.php?question=%E4%BD%A0%E5%A5%BD&api_key=" + kKey +
                            "&api_secret=" + kSecret;
    EXPECT_EQ(sent[0].url, url);
    EXPECT_EQ(std::count(sent[0].headers.begin(), sent[0].headers.end(), "Referer: " + url), 1);
}

struct EnterCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

void PrintTo(const EnterCase& c, std::ostream* out) {
    *out << c.name;
}

class ChatEnterTest : public ChatPageTest, public ::testing::WithParamInterface<EnterCase> {
protected:
    void pressEnter() { QTest::keyClick(page->编辑框8, GetParam().key, GetParam().modifiers); }
};

// Enter sends and is used up: the input is empty after the send, and the next message starts
// with what is typed, not with a line break.
TEST_P(ChatEnterTest, SendsAndLeavesTheInputEmpty) {
    type("hi");
    page->编辑框8->moveCursor(QTextCursor::End);
    pressEnter();
    EXPECT_EQ(transcript(), "Milvo    9：5：7\r\nhi\r\n"_gbk);
    EXPECT_EQ(input(), "");

    // Other keys only type.
    QTest::keyClicks(page->编辑框8, "next");
    EXPECT_EQ(input(), "next");
    EXPECT_EQ(transcript(), "Milvo    9：5：7\r\nhi\r\n"_gbk);
    clock.setTime(9, 5, 8);
    pressEnter();
    EXPECT_EQ(input(), "");
    // A line break in front would stand between the time stamp and the text.
    EXPECT_NE(transcript().find("Milvo    9：5：8\r\nnext\r\n"_gbk), Text::npos);
    ASSERT_TRUE(chatbot.waitForExchanges(2));
    // The two workers may reach the service in either order.
    std::vector<std::string> questions;
    for (const Exchange& exchange : chatbot.exchanges()) {
        questions.push_back(questionOf(exchange.url));
    }
    std::sort(questions.begin(), questions.end());
    EXPECT_EQ(questions, (std::vector<std::string>{"hi", "next"}));
}

INSTANTIATE_TEST_SUITE_P(Keys, ChatEnterTest,
                         ::testing::Values(EnterCase{"return", Qt::Key_Return, Qt::NoModifier},
                                           EnterCase{"keypad_enter", Qt::Key_Enter,
                                                     Qt::KeypadModifier}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChatPageTest, EmptyInputStillSendsAnEmptyQuestion) {
    send("");
    EXPECT_EQ(transcript(), "Milvo    9：5：7\r\n\r\n"_gbk);
    ASSERT_TRUE(waitForReplies(1));
    const std::vector<Exchange> sent = chatbot.exchanges();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(questionOf(sent[0].url), "");
}

TEST_F(ChatPageTest, LineBreaksOfAMessageTravelAsDataInsideTheQueryNeverAsAHeader) {
    send("hi\r\nX-Injected: 1"_gbk);
    EXPECT_EQ(transcript(), "Milvo    9：5：7\r\nhi\r\nX-Injected: 1\r\n"_gbk);
    ASSERT_TRUE(waitForReplies(1));
    const Exchange sent = chatbot.exchanges().at(0);
    EXPECT_EQ(sent.url.rfind("http://" + std::string(kHost) +
                                 "/api.php?question=hi%0D%0AX-Injected%3A%201&api_key=",
                             0),
              0u);
    for (const std::string& header : sent.headers) {
        EXPECT_EQ(header.find_first_of("\r\n"), std::string::npos) << header;
        EXPECT_NE(header.rfind("X-Injected", 0), 0u) << header;
    }
    EXPECT_EQ(questionOf(sent.url), "hi\r\nX-Injected: 1");
}

TEST_F(ChatPageTest, ReplyWithoutByteOrderMarkKeepsItsFirstCharacter) {
    send("nobom");
    ASSERT_TRUE(waitForReplies(1));
    EXPECT_EQ(transcript(), "Milvo    9：5：7\r\nnobom\r\n小小    9：5：7\r\n好的\r\n"_gbk);
}

TEST_F(ChatPageTest, TwoQuickSendsGiveTwoEntriesAtOnceAndRepliesInArrivalOrder) {
    send("hold first");
    clock.setTime(9, 5, 8);
    send("fast second");
    EXPECT_EQ(transcript(),
              "Milvo    9：5：7\r\nhold first\r\nMilvo    9：5：8\r\nfast second\r\n"_gbk);

    clock.setTime(9, 6, 0);
    ASSERT_TRUE(waitForReplies(1));
    clock.setTime(9, 6, 1);
    chatbot.releaseHeld();
    ASSERT_TRUE(waitForReplies(2));
    EXPECT_EQ(transcript(), "Milvo    9：5：7\r\nhold first\r\nMilvo    9：5：8\r\nfast second\r\n"
                            "小小    9：6：0\r\n回答：fast second\r\n"
                            "小小    9：6：1\r\n回答：hold first\r\n"_gbk);
}

// A message sent while every worker is asking waits in line and is asked and answered once
// one is free.
TEST_F(ChatPageTest, AMessageBeyondTheWorkersWaitsForAFreeOneAndIsAnswered) {
    for (int i = 0; i < ChatConversation::kMaxRequests; ++i) {
        send("hold " + std::to_string(i));
    }
    send("waiting");
    ASSERT_TRUE(chatbot.waitForExchanges(ChatConversation::kMaxRequests));
    EXPECT_EQ(chatbot.exchanges().size(), static_cast<std::size_t>(ChatConversation::kMaxRequests));
    EXPECT_EQ(page->conversation().workersInFlight(), ChatConversation::kMaxRequests + 1);
    chatbot.releaseHeld();
    ASSERT_TRUE(waitForReplies(ChatConversation::kMaxRequests + 1));
    EXPECT_NE(transcript().find("小小    9：5：7\r\n回答：waiting\r\n"_gbk), Text::npos);
    EXPECT_EQ(questionOf(chatbot.exchanges().back().url), "waiting");
}

TEST_F(ChatPageTest, DoubleClickInEitherEditBoxPopsUpTheNicknameMenu) {
    for (QPlainTextEdit* box : {page->编辑框7, page->编辑框8}) {
        page->修改昵称->hide();
        QTest::mouseDClick(box->viewport(), Qt::LeftButton);
        EXPECT_TRUE(page->修改昵称->isVisible()) << box->objectName().toStdString();
    }
    page->修改昵称->hide();
    const QList<QAction*> items = page->修改昵称->actions();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]->text(), QString::fromUtf8("自己昵称"));
    EXPECT_EQ(items[1]->text(), QString::fromUtf8("机器人昵称"));
}

TEST_F(ChatPageTest, NicknameBoxesAskWithTheirTitlesAndSetTheNicknames) {
    dialogs.inputAnswers = {Text("阿明"_gbk), Text("助手"_gbk)};
    page->自己昵称->trigger();
    page->机器人昵称->trigger();
    const auto boxes = dialogs.callsOf(DialogCall::Input);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].title, "请输入自己昵称。"_gbk);
    EXPECT_EQ(boxes[0].text, "提示"_gbk);
    EXPECT_EQ(boxes[1].title, "请输入机器人昵称。"_gbk);
    EXPECT_EQ(boxes[1].text, "提示"_gbk);

    send("hello");
    ASSERT_TRUE(QTest::qWaitFor([&] { return transcript().find("助手    "_gbk) != Text::npos; }));
    EXPECT_EQ(transcript(), "阿明    9：5：7\r\nhello\r\n助手    9：5：7\r\n回答：hello\r\n"_gbk);
}

TEST_F(ChatPageTest, EmptyNicknamesConfirmedAreRestoredAtTheNextSend) {
    dialogs.inputAnswers = {Text("阿明"_gbk), Text("助手"_gbk), Text(""), Text("")};
    for (int i = 0; i < 2; ++i) {
        page->自己昵称->trigger();
        page->机器人昵称->trigger();
    }
    EXPECT_EQ(page->conversation().nicknames().own(), "");
    EXPECT_EQ(page->conversation().nicknames().robot(), "");
    send("again");
    ASSERT_TRUE(waitForReplies(1));
    EXPECT_EQ(transcript(), "Milvo    9：5：7\r\nagain\r\n小小    9：5：7\r\n回答：again\r\n"_gbk);
}

TEST_F(ChatPageTest, CancelledNicknameBoxLeavesTheNicknameAndNeverShowsIt) {
    dialogs.inputAnswers = {Text("阿明"_gbk), std::nullopt};
    page->自己昵称->trigger();
    page->自己昵称->trigger();
    EXPECT_EQ(page->conversation().nicknames().own(), "阿明"_gbk);
    send("x");
    EXPECT_EQ(transcript().rfind("阿明    "_gbk, 0), 0u);
}

TEST_F(ChatPageTest, HelpTextFillsTheTranscriptAndEntriesFollowTheEmptyLine) {
    page->writeHelpText();
    EXPECT_EQ(transcript(), chatHelpText());
    send("hi");
    EXPECT_EQ(transcript(), chatHelpText() + "Milvo    9：5：7\r\nhi\r\n"_gbk);
}

TEST_F(ChatPageTest, MainWindowWritesTheHelpTextWhenCreated) {
    MainWindow window(services);
    EXPECT_EQ(fromEditBoxText(window.chatPage->编辑框7->toPlainText()), chatHelpText());
}

TEST_F(ChatPageTest, ConversationOutlivedByARepliedWorkerDropsTheReply) {
    send("reply");
    // The reply is queued while no event runs, and the page goes before the queue is served.
    ASSERT_TRUE(page->conversation().waitForWorkers(kWait));
    ASSERT_EQ(chatbot.exchanges().size(), 1u);
    page.reset();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

struct QuestionCase {
    const char* name;
    const char* typed; // as the user typed it into the input box
};

void PrintTo(const QuestionCase& c, std::ostream* out) {
    *out << c.name;
}

class ChatQuestionTest : public ChatPageTest, public ::testing::WithParamInterface<QuestionCase> {};

TEST_P(ChatQuestionTest, ServiceDecodesExactlyTheTypedTextAndKeyAndSecretOnce) {
    const QString typed = QString::fromUtf8(GetParam().typed);
    page->编辑框8->setPlainText(typed);
    page->按钮9->click();
    ASSERT_TRUE(waitForReplies(1));
    const std::vector<Exchange> sent = chatbot.exchanges();
    ASSERT_EQ(sent.size(), 1u);
    for (const char c : sent[0].url) {
        ASSERT_TRUE(c > 0x20 && c < 0x7F) << sent[0].url;
    }
    const auto parameters = queryOf(sent[0].url);
    ASSERT_EQ(parameters.size(), 3u) << sent[0].url;
    EXPECT_EQ(parameters[0].first, "question");
    // The input box breaks lines with a line feed; the message breaks them with CR LF.
    EXPECT_EQ(parameters[0].second, QString(typed).replace("\n", "\r\n").toStdString());
    EXPECT_EQ(parameters[1], std::make_pair(std::string("api_key"), std::string(kKey)));
    EXPECT_EQ(parameters[2], std::make_pair(std::string("api_secret"), std::string(kSecret)));
}

INSTANTIATE_TEST_SUITE_P(
    Typed, ChatQuestionTest,
    ::testing::Values(QuestionCase{"query_signs", "a&b=c#d%e+f g"},
                      QuestionCase{"fragment_sign_first", "#tag"}, QuestionCase{"plus_sign", "1+1"},
                      QuestionCase{"percent_escapes", "%41%42"},
                      QuestionCase{"key_parameter", "a&api_key=x"},
                      QuestionCase{"secret_and_question_parameters", "&api_secret=y&question=z"},
                      QuestionCase{"chinese", "你好，世界"},
                      QuestionCase{"line_break", "第一行\n第二行"},
                      QuestionCase{"emoji_and_euro", "笑😀 5€"}),
    [](const auto& info) { return std::string(info.param.name); });

// The drip of the stand-in: one byte every this long, after a promise of 1000 bytes.
constexpr int kDripMs = 100;

// Answers "回答：" and the question, behind a byte-order mark. A question starting with "hang"
// is answered after 20 s; "drip" gets a promise of 1000 bytes and then one byte every kDripMs;
// "status N" gets status N with a page of its own; "empty" gets an empty success.
void chatbotStandIn(const ReceivedRequest& request, LocalHttpServer::Reply& reply) {
    const std::string question = questionOf(request.target);
    if (question.rfind("status ", 0) == 0) {
        reply.send(LocalHttpServer::response(std::stoi(question.substr(7)),
                                             "<html><body>error page</body></html>",
                                             "Content-Type: text/html\r\n"));
        return;
    }
    if (question == "empty") {
        reply.send(LocalHttpServer::response(200, ""));
        return;
    }
    if (question.rfind("drip", 0) == 0) {
        reply.send("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n");
        while (reply.send("x") && reply.pause(kDripMs)) {
        }
        return;
    }
    if (question.rfind("hang", 0) == 0 && !reply.pause(20'000)) {
        return;
    }
    reply.send(LocalHttpServer::response(200, kBom + "回答：" + question,
                                         "Content-Type: text/plain; charset=utf-8\r\n"));
}

// The page's requests through libcurl, on the wire.
class ChatTransportTest : public ChatFixture {
protected:
    void SetUp() override {
        ChatFixture::SetUp();
        openPage(endpoint(), makeCurlRequest);
    }
    ChatbotEndpoint endpoint() const { return {server.hostAndPort(), kKey, kSecret}; }

    LocalHttpServer server{chatbotStandIn};
};

// A request ends after this long in the table below, so a silent service ends it quickly.
constexpr std::chrono::milliseconds kShortLimit{500};

struct FailedChatCase {
    enum class Service { StandIn, ClosedPort, NoRequestObject };
    const char* name;
    Service service;
    const char* question;
    const char* robotLine; // the text of the robot's entry
};

void PrintTo(const FailedChatCase& c, std::ostream* out) {
    *out << c.name;
}

class FailedChatTest : public ChatTransportTest,
                       public ::testing::WithParamInterface<FailedChatCase> {};

// What the user sees when a request fails: one line in the robot's entry saying why. A
// successful reply with no text stays an empty line.
TEST_P(FailedChatTest, RobotsEntrySaysWhy) {
    using Service = FailedChatCase::Service;
    ChatbotEndpoint at = endpoint();
    if (GetParam().service == Service::ClosedPort) {
        at.host = "127.0.0.1:" + std::to_string(closedLocalPort());
    }
    ChatRequestFactory makeRequest = [](const std::atomic<bool>* stop, std::chrono::milliseconds) {
        return makeCurlRequest(stop, kShortLimit);
    };
    if (GetParam().service == Service::NoRequestObject) {
        makeRequest = [](const std::atomic<bool>*, std::chrono::milliseconds) {
            return std::unique_ptr<HttpRequest>();
        };
    }
    openPage(at, makeRequest);
    const Text question = GetParam().question;
    send(question);
    ASSERT_TRUE(waitForReplies(1));
    EXPECT_EQ(transcript(), "Milvo    9：5：7\r\n"_gbk + question + "\r\n小小    9：5：7\r\n"_gbk +
                                gbkFromUtf8(GetParam().robotLine) + "\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Failures, FailedChatTest,
    ::testing::Values(FailedChatCase{"not_found", FailedChatCase::Service::StandIn, "status 404",
                                     "（聊天服务出错：HTTP 404）"},
                      FailedChatCase{"server_error", FailedChatCase::Service::StandIn, "status 500",
                                     "（聊天服务出错：HTTP 500）"},
                      FailedChatCase{"forbidden", FailedChatCase::Service::StandIn, "status 403",
                                     "（聊天服务出错：HTTP 403）"},
                      FailedChatCase{"closed_port", FailedChatCase::Service::ClosedPort, "anyone?",
                                     "（连不上聊天服务）"},
                      FailedChatCase{"hanging_service", FailedChatCase::Service::StandIn, "hang",
                                     "（聊天服务没有答复）"},
                      FailedChatCase{"no_request_object", FailedChatCase::Service::NoRequestObject,
                                     "anyone?", "（聊天请求没能发出）"},
                      FailedChatCase{"empty_success_stays_empty", FailedChatCase::Service::StandIn,
                                     "empty", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The program's request objects come from the HTTP module (libcurl), loaded when the first
// message goes; without the module the robot says the request was not sent.
TEST_F(ChatTransportTest, HttpModuleIsLoadedByTheFirstMessageAndCarriesIt) {
    HttpModule http({"/no/such/folder", QUORVELL_HTTP_MODULE_DIR});
    openPage(endpoint(), [&http](const std::atomic<bool>* stop, std::chrono::milliseconds limit) {
        return http.makeRequest(stop, limit);
    });
    EXPECT_FALSE(http.isLoaded());
    send("你好"_gbk);
    EXPECT_TRUE(http.isLoaded());
    ASSERT_TRUE(waitForReplies(1));
    send("再见"_gbk);
    ASSERT_TRUE(waitForReplies(2));
    EXPECT_EQ(transcript(), "Milvo    9：5：7\r\n你好\r\n小小    9：5：7\r\n回答：你好\r\n"
                            "Milvo    9：5：7\r\n再见\r\n小小    9：5：7\r\n回答：再见\r\n"_gbk);

    ASSERT_EQ(server.requests().size(), 2u);
    const ReceivedRequest request = server.requests()[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/api.php?question=%E4%BD%A0%E5%A5%BD&api_key=" + std::string(kKey) +
                                  "&api_secret=" + kSecret);
    EXPECT_EQ(request.headerValues("Referer"),
              std::vector<std::string>{server.url(request.target)});
    page.reset(); // before the module object it asks
}

TEST_F(ChatTransportTest, WithoutTheHttpModuleTheRobotSaysTheRequestWasNotSent) {
    HttpModule http({"/no/such/folder", ""});
    openPage(endpoint(), [&http](const std::atomic<bool>* stop, std::chrono::milliseconds limit) {
        return http.makeRequest(stop, limit);
    });
    send("anyone?");
    ASSERT_TRUE(waitForReplies(1));
    EXPECT_EQ(transcript(),
              "Milvo    9：5：7\r\nanyone?\r\n小小    9：5：7\r\n（聊天请求没能发出）\r\n"_gbk);
    EXPECT_FALSE(http.isLoaded());
    EXPECT_TRUE(server.requests().empty());
    page.reset();
}

TEST_F(ChatTransportTest, ClosingWithRequestsInFlightIsQuickAndDeliversNothing) {
    send("hang 0");
    send("drip 1");
    send("hang 2");
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests().size() == 3; }, 5000));
    EXPECT_EQ(page->conversation().workersInFlight(), 3);

    const auto start = std::chrono::steady_clock::now();
    page.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    // Nothing queued for the gone page may run.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// Entries of a folder of /proc/self: the threads of the process (task) or its open
// descriptors (fd).
int entriesOf(const char* folder) {
    return static_cast<int>(
        QDir(QString::fromUtf8(folder)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size());
}

// A service that never answers holds kMaxRequests workers; the other messages wait without a
// thread or a descriptor of their own, and closing drops them at once.
TEST_F(ChatTransportTest, FourHundredMessagesToAHangingServiceKeepThreadsAndDescriptorsBounded) {
    constexpr int kMessages = 400;
    constexpr int kRequests = ChatConversation::kMaxRequests;
    // A request's socket and its transfer loop's wake-up pair; the server's socket and thread.
    constexpr int kDescriptorsPerRequest = 4;
    constexpr int kThreadsPerRequest = 2;
    constexpr int kSpare = 4;
    const int threadsBefore = entriesOf("/proc/self/task");
    const int descriptorsBefore = entriesOf("/proc/self/fd");
    std::vector<Text> entries;
    auto conversation = std::make_unique<ChatConversation>(
        endpoint(), makeCurlRequest, clock, std::make_unique<QtUiThreadPoster>(),
        [&entries](const Text& entry) { entries.push_back(entry); });
    for (int i = 0; i < kMessages; ++i) {
        conversation->send("hang " + std::to_string(i));
    }
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return server.requests().size() == static_cast<std::size_t>(kRequests); }, 5000));
    EXPECT_EQ(conversation->workersInFlight(), kMessages);
    EXPECT_LE(entriesOf("/proc/self/task"),
              threadsBefore + kRequests * kThreadsPerRequest + kSpare);
    EXPECT_LE(entriesOf("/proc/self/fd"),
              descriptorsBefore + kRequests * kDescriptorsPerRequest + kSpare);
    EXPECT_EQ(server.connections(), kRequests);

    const auto start = std::chrono::steady_clock::now();
    conversation.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2000));
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(entries, std::vector<Text>{});
    // No message that waited was sent after the close.
    EXPECT_EQ(server.connections(), kRequests);
}

TEST_F(ChatTransportTest, ServiceThatDripsBytesIsCutOffAtTheRequestLimit) {
    constexpr std::chrono::milliseconds kLimit{1000};
    std::vector<Text> entries;
    ChatConversation conversation(
        endpoint(), makeCurlRequest, clock, std::make_unique<QtUiThreadPoster>(),
        [&entries](const Text& entry) { entries.push_back(entry); }, kLimit);
    const auto start = std::chrono::steady_clock::now();
    conversation.send("drip");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !entries.empty(); }, 10'000));
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // Bytes kept coming, so only the limit can have ended the request.
    EXPECT_GE(elapsed, kLimit - std::chrono::milliseconds(kDripMs));
    EXPECT_LT(elapsed, kLimit + std::chrono::milliseconds(800));
    EXPECT_EQ(entries, std::vector<Text>{"小小    9：5：7\r\n（聊天服务没有答复）\r\n"_gbk});
    EXPECT_EQ(conversation.workersInFlight(), 0);
}

} // namespace
