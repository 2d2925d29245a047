// The reference chatbot service of tools/ against the web request routine and the chat page.

#include "ProcessLines.h"
#include "WidgetTest.h"
#include "core/chat/ChatText.h"
#include "core/chat/WebRequest.h"
#include "qt/chat/ChatPage.h"
#include "qt/chat/CurlHttpRequest.h"
#include "qt/chat/EditBoxText.h"
#include "qt/common/Codec.h"

#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>

namespace {

// Both values are passed to the service on its command line, and the tests later send the same
// pair through ask and the chat page.
constexpr char kKey[] = "00112233445566778899aabbccddeeff";
constexpr char kSecret[] = "s3cr3tsecret";

class ChatbotServiceTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        // Keeping stderr on its own channel stops the service's error output from mixing into the
        // stdout line read below.
        service.setProcessChannelMode(QProcess::SeparateChannels);
        // With port 0 the service picks a free port. The port it took is learned from the first
        // line it prints.
        service.start("python3", {QUORVELL_CHATBOT_SERVICE_SCRIPT, "--port", "0", "--api-key", kKey,
                                  "--api-secret", kSecret});
        ASSERT_TRUE(service.waitForStarted(5000));
        const std::string line = nextLineOf(service);
        const std::string announcement = "listening on http://";
        // rfind at position 0 is a prefix test, and whatever follows the announcement becomes host
        // and port.
        ASSERT_EQ(line.rfind(announcement, 0), 0u) << line;
        host = line.substr(announcement.size());
    }
    void TearDown() override {
        // Terminating and waiting here keeps a service process from outliving its test.
        service.terminate();
        service.waitForFinished(5000);
        WidgetTest::TearDown();
    }

    // The question is pasted into the URL unescaped and the secret is always kSecret, so only
    // question and key vary. The request is a POST, and status receives the HTTP code.
    std::string ask(const Text& question, const Text& key, int* status) {
        return webRequest("http://" + host + "/api.php?question=" + question + "&api_key=" + key +
                              "&api_secret=" + kSecret,
                          {.method = static_cast<int>(HttpMethod::Post), .statusCode = status});
    }

    QProcess service;
    std::string host;
};

TEST_F(ChatbotServiceTest, AnswersWithAByteOrderMarkAndRefusesAWrongKey) {
    int status = 0;
    const std::string answer = ask("你好"_gbk, kKey, &status);
    EXPECT_EQ(status, 200);
    EXPECT_EQ(answer, "\xEF\xBB\xBF你好！");

    // A key of the right form but the wrong value gets 403, and its body is decoded like any
    // reply.
    const std::string refusal = ask("你好"_gbk, "ffffffffffffffffffffffffffffffff", &status);
    EXPECT_EQ(status, 403);
    EXPECT_EQ(chatReplyText(refusal), "api_key或api_secret错误，请求被拒绝。"_gbk);
}

// The page uses the real curl request. qWaitFor keeps the event loop running for up to ten seconds
// until both transcript entries appear.
TEST_F(ChatbotServiceTest, ChatPageGetsItsAnswer) {
    ChatPage page(dialogs, clock, {host, kKey, kSecret}, makeCurlRequest, nullptr);
    page.编辑框8->setPlainText(QString::fromUtf8("上海天气"));
    page.按钮9->click();
    const Text expected =
        "Milvo    9：5：7\r\n上海天气\r\n小小    9：5：7\r\n上海的天气：本地参考服务没有天气数据。\r\n"_gbk;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return fromEditBoxText(page.编辑框7->toPlainText()) == expected; }, 10'000))
        << page.编辑框7->toPlainText().toStdString();
}

// The service echoes what it received, so an exact echo shows that every query sign reached it as
// text and none of them split or added a parameter. The transcript is cleared each round, so the
// expectation covers one exchange only.
TEST_F(ChatbotServiceTest, ServiceEchoesTypedQuerySignsExactly) {
    ChatPage page(dialogs, clock, {host, kKey, kSecret}, makeCurlRequest, nullptr);
    for (const char* typed : {"a&b=c#d%e+f g", "a&api_key=x", "1+1 %41%42"}) {
        page.编辑框7->clear();
        page.编辑框8->setPlainText(QString::fromUtf8(typed));
        page.按钮9->click();
        const Text expected = "Milvo    9：5：7\r\n"_gbk + typed +
                              "\r\n小小    9：5：7\r\n你说的是："_gbk + typed + "\r\n";
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return fromEditBoxText(page.编辑框7->toPlainText()) == expected; }, 10'000))
            << page.编辑框7->toPlainText().toStdString();
    }
}

} // namespace
