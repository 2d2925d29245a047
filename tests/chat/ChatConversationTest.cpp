// The conversation without any front end: replies reach the transcript only through the
// poster the front end gives, in the order they were posted, and never after the conversation
// has gone.

#include "core/chat/ChatConversation.h"
#include "FakeClock.h"
#include "RecordingHttpRequest.h"
#include "core/common/GbkCodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <future>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace {

using std::chrono::milliseconds;

// Calls posted to a "user-interface thread" that the test runs by hand.
struct PostedCalls {
    std::mutex mutex;
    std::deque<std::function<void()>> queue;
    int posted = 0;
    bool posterGone = false;

    // Runs what was posted so far on the calling thread; the number run.
    int run() {
        std::deque<std::function<void()>> taken;
        {
            const std::lock_guard lock(mutex);
            taken.swap(queue);
        }
        for (const auto& call : taken) {
            call();
        }
        return static_cast<int>(taken.size());
    }
};

class ManualPoster final : public UiThreadPoster {
public:
    explicit ManualPoster(std::shared_ptr<PostedCalls> calls) : calls_(std::move(calls)) {}
    ~ManualPoster() override {
        const std::lock_guard lock(calls_->mutex);
        calls_->queue.clear();
        calls_->posterGone = true;
    }
    void post(std::function<void()> work) override {
        const std::lock_guard lock(calls_->mutex);
        ASSERT_FALSE(calls_->posterGone);
        calls_->queue.push_back(std::move(work));
        ++calls_->posted;
    }

private:
    std::shared_ptr<PostedCalls> calls_;
};

// An answer of the fake service.
struct ConversationCase {
    const char* name;
    HttpFailure failure;
    int status;
    const char* body;  // UTF-8 on the wire
    const char* reply; // the robot's entry text, UTF-8
};

void PrintTo(const ConversationCase& row, std::ostream* out) {
    *out << row.name;
}

class ChatConversationTest : public ::testing::Test {
protected:
    ChatConversationTest() { clock.set(2024, 5, 1, 9, 5, 7); }

    // Request objects whose exchange runs `onSend`, told the conversation's stop flag.
    static ChatRequestFactory
    answering(std::function<void(RecordingHttpRequest&, const std::atomic<bool>& stop)> onSend) {
        return [onSend](const std::atomic<bool>* stop, milliseconds) {
            auto request = std::make_unique<RecordingHttpRequest>();
            request->onSend = [onSend, stop](RecordingHttpRequest& self) { onSend(self, *stop); };
            return request;
        };
    }

    void open(ChatRequestFactory factory) {
        conversation = std::make_unique<ChatConversation>(
            ChatbotEndpoint{"127.0.0.1:1", "k", "s"}, factory, clock,
            std::make_unique<ManualPoster>(calls),
            [this](const Text& entry) { entries.push_back(entry); });
    }

    FakeClock clock;
    std::shared_ptr<PostedCalls> calls = std::make_shared<PostedCalls>();
    std::vector<Text> entries;
    std::unique_ptr<ChatConversation> conversation;
};

class ChatConversationAnswerTest : public ChatConversationTest,
                                   public ::testing::WithParamInterface<ConversationCase> {};

TEST_P(ChatConversationAnswerTest, TheRobotsEntryComesThroughThePosterOnly) {
    const ConversationCase& row = GetParam();
    open(answering([row](RecordingHttpRequest& request, const std::atomic<bool>&) {
        request.answerFailure = row.failure;
        request.answerStatus = row.status;
        request.answerBody = row.body;
    }));
    EXPECT_EQ(conversation->send("hi"), "Milvo    9：5：7\r\nhi\r\n"_gbk);
    ASSERT_TRUE(conversation->waitForWorkers(std::chrono::seconds(10)));
    // Nothing reaches the transcript from the worker itself.
    EXPECT_TRUE(entries.empty());
    clock.setTime(9, 5, 9);
    EXPECT_EQ(calls->run(), 1);
    ASSERT_EQ(entries.size(), 1u);
    // Stamped when it reaches the transcript.
    EXPECT_EQ(entries[0], gbkFromUtf8(std::string("小小    9：5：9\r\n") + row.reply + "\r\n"));
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ChatConversationAnswerTest,
    ::testing::Values(
        ConversationCase{"reply", HttpFailure::None, 200, "\xEF\xBB\xBFhello", "hello"},
        ConversationCase{"no_connection", HttpFailure::NoConnection, 0, "", "（连不上聊天服务）"},
        ConversationCase{"no_answer", HttpFailure::NoAnswer, 0, "", "（聊天服务没有答复）"},
        ConversationCase{"not_sent", HttpFailure::NotSent, 0, "", "（聊天请求没能发出）"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChatConversationTest, WithoutARequestObjectTheRobotSaysTheRequestWasNotSent) {
    open(nullptr);
    conversation->send("anyone?");
    ASSERT_TRUE(conversation->waitForWorkers(std::chrono::seconds(10)));
    EXPECT_EQ(calls->run(), 1);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0], "小小    9：5：7\r\n（聊天请求没能发出）\r\n"_gbk);
}

TEST_F(ChatConversationTest, MoreMessagesThanWorkersGetOneReplyEach) {
    // Each request answers with its own message.
    open(answering([](RecordingHttpRequest& request, const std::atomic<bool>&) {
        const std::string url = request.callsStartingWith("open ").at(0);
        const std::size_t at = url.find("question=") + 9;
        request.answerStatus = 200;
        request.answerBody = url.substr(at, url.find('&', at) - at);
    }));
    for (const char* message : {"one", "two", "three", "four", "five", "six"}) {
        conversation->send(message);
    }
    ASSERT_TRUE(conversation->waitForWorkers(std::chrono::seconds(10)));
    {
        const std::lock_guard lock(calls->mutex);
        EXPECT_EQ(calls->posted, 6);
    }
    EXPECT_EQ(calls->run(), 6);
    ASSERT_EQ(entries.size(), 6u);
    std::vector<Text> replies;
    for (const Text& entry : entries) {
        replies.push_back(entry.substr(entry.find("\r\n") + 2));
    }
    std::sort(replies.begin(), replies.end());
    EXPECT_EQ(replies, (std::vector<Text>{"five\r\n", "four\r\n", "one\r\n", "six\r\n", "three\r\n",
                                          "two\r\n"}));
}

TEST_F(ChatConversationTest, RepliesStillPostedWhenTheConversationGoesAreDropped) {
    open(answering([](RecordingHttpRequest& request, const std::atomic<bool>&) {
        request.answerStatus = 200;
    }));
    conversation->send("a");
    conversation->send("b");
    ASSERT_TRUE(conversation->waitForWorkers(std::chrono::seconds(10)));
    conversation.reset();
    EXPECT_EQ(calls->run(), 0);
    EXPECT_TRUE(entries.empty());
    const std::lock_guard lock(calls->mutex);
    EXPECT_TRUE(calls->posterGone);
}

TEST_F(ChatConversationTest, AWorkerStillAskingWhenTheConversationGoesPostsNothing) {
    // Shared with the worker, which may outlive a failed test until the conversation goes.
    const auto asking = std::make_shared<std::promise<void>>();
    // A service that answers only once the conversation is going, as a stopped transfer ends.
    open(answering([asking](RecordingHttpRequest& request, const std::atomic<bool>& stop) {
        asking->set_value();
        while (!stop) {
            std::this_thread::sleep_for(milliseconds(1));
        }
        request.answerStatus = 200;
    }));
    conversation->send("late");
    ASSERT_EQ(asking->get_future().wait_for(std::chrono::seconds(30)), std::future_status::ready);
    conversation.reset(); // stops the worker and waits for it to leave
    EXPECT_EQ(calls->run(), 0);
    EXPECT_TRUE(entries.empty());
    const std::lock_guard lock(calls->mutex);
    EXPECT_EQ(calls->posted, 0);
}

} // namespace
