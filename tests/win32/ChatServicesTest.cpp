// The chat's Windows services: calls posted from workers run on the window thread, in order,
// and the conversation over WinHTTP and the posted hand-back against a server on 127.0.0.1.

#include "FakeClock.h"
#include "LocalHttpServer.h"
#include "core/chat/ChatConversation.h"
#include "core/common/GbkCodec.h"
#include "win32/chat/Win32UiThreadPoster.h"
#include "win32/chat/WinHttpRequest.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Dispatches this thread's messages until `done` holds or ten seconds have passed.
bool pumpUntil(const std::function<bool()>& done) {
    // The unsigned subtraction of DWORD tick counts gives the right elapsed time even when the
    // tick counter wraps past its maximum between the two reads.
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > 10'000) {
            return false;
        }
        // This sleeps for up to 50 ms or until input or a message arrives, so the loop waits
        // without spinning while the condition is still false.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        MSG message;
        // Every message queued for this thread is removed and dispatched before `done` is checked
        // again, so a burst of posted calls is drained in one pass.
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageA(&message);
        }
    }
    return true;
}

TEST(Win32UiThreadPosterTest, CallsFromWorkersRunOnTheWindowThreadInTheOrderEachPosted) {
    constexpr int kThreads = 4;
    constexpr int kCalls = 100;
    Win32UiThreadPoster poster;
    const DWORD windowThread = GetCurrentThreadId();
    // Only the posted calls touch these, and they run on this thread while it pumps, so plain
    // vectors and counters need no lock.
    std::vector<std::vector<int>> ran(kThreads);
    int total = 0;
    bool allOnTheWindowThread = true;
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        // `t` is captured by value so each worker keeps its own index; every other name is shared
        // by reference with the test body.
        workers.emplace_back([&, t] {
            for (int i = 0; i < kCalls; ++i) {
                poster.post([&, t, i] {
                    allOnTheWindowThread =
                        allOnTheWindowThread && GetCurrentThreadId() == windowThread;
                    ran[t].push_back(i);
                    ++total;
                });
            }
        });
    }
    // All workers are joined before any pumping, so all 400 posts are queued first, and the check
    // below shows that post never runs a call inline.
    for (std::thread& worker : workers) {
        worker.join();
    }
    // Nothing runs before the window thread dispatches.
    EXPECT_EQ(total, 0);
    // With 4 workers of 100 calls each, the pump stops once 400 calls have run, or fails after ten
    // seconds.
    ASSERT_TRUE(pumpUntil([&] { return total == kThreads * kCalls; }));
    EXPECT_TRUE(allOnTheWindowThread);
    for (const std::vector<int>& calls : ran) {
        ASSERT_EQ(calls.size(), static_cast<std::size_t>(kCalls));
        // Each worker posted 0 to 99 once, so 100 sorted entries mean that worker's calls ran in
        // exactly the order it posted them; calls from different workers may interleave freely.
        EXPECT_TRUE(std::is_sorted(calls.begin(), calls.end()));
    }
}

TEST(Win32UiThreadPosterTest, CallsStillQueuedWhenThePosterGoesAreFreedWithoutRunning) {
    // The use count of `token` counts the live copies of the call: the local one plus one in each
    // queued call, so three posts give 4.
    const auto token = std::make_shared<int>(0);
    int ran = 0;
    {
        Win32UiThreadPoster poster;
        for (int i = 0; i < 3; ++i) {
            poster.post([token, &ran] { ++ran; });
        }
        EXPECT_EQ(token.use_count(), 4);
    }
    // A count back at 1 means that destroying the poster destroyed all three queued calls.
    EXPECT_EQ(token.use_count(), 1);
    MSG message;
    // Dispatching whatever is left in the queue shows that no leftover message runs a freed call,
    // so `ran` stays 0.
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageA(&message);
    }
    EXPECT_EQ(ran, 0);
}

// The program's end posted while the chat page still stands (its exit command) must reach the
// loops that wait for it, though the poster empties its queue when the page goes.
TEST(Win32UiThreadPosterTest, AQuitMessagePostedBeforeThePosterGoesStaysForTheLoops) {
    {
        Win32UiThreadPoster poster;
        poster.post([] {});
        // The quit request is posted while the poster still exists and it carries exit code 7.
        PostQuitMessage(7);
    }
    MSG message;
    // Only WM_QUIT is looked for, so the test holds even if other messages are still queued.
    ASSERT_TRUE(PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(message.wParam, 7u);
}

// The conversation as the Windows program runs it: WinHTTP request objects on the workers,
// replies posted to the window thread.
class WinHttpConversationTest : public ::testing::Test {
protected:
    // A fixed clock makes every transcript header read 9：5：7.
    WinHttpConversationTest() { clock.set(2024, 5, 1, 9, 5, 7); }

    // The endpoint uses key "k" and secret "s". The transcript callback records each entry and
    // clears `onWindowThread` if any entry arrives on another thread.
    std::unique_ptr<ChatConversation> open(const std::string& host) {
        return std::make_unique<ChatConversation>(
            ChatbotEndpoint{host, "k", "s"}, makeWinHttpRequest, clock,
            std::make_unique<Win32UiThreadPoster>(), [this](const Text& entry) {
                onWindowThread = onWindowThread && GetCurrentThreadId() == windowThread;
                entries.push_back(entry);
            });
    }

    FakeClock clock;
    const DWORD windowThread = GetCurrentThreadId();
    bool onWindowThread = true;
    std::vector<Text> entries;
    // Answers with the question, behind the byte-order mark the service sends.
    LocalHttpServer server{[](const ReceivedRequest& request, LocalHttpServer::Reply& reply) {
        // Adding 9 skips the 9 characters of "question=". The substring then runs up to the next
        // '&', so with a target of "...question=abc&api_key=k" the value taken is "abc".
        const std::size_t at = request.target.find("question=") + 9;
        const std::string question =
            percentDecoded(request.target.substr(at, request.target.find('&', at) - at));
        // The reply starts with the UTF-8 byte-order mark, and the expected entries below show
        // that the mark is dropped and the answer reaches the transcript as GBK.
        reply.send(LocalHttpServer::response(200, "\xEF\xBB\xBF回答：" + question));
    }};
};

TEST_F(WinHttpConversationTest, RepliesComeOverWinHttpAndReachTheTranscriptOnTheWindowThread) {
    auto conversation = open(server.hostAndPort());
    // `send` returns the user's own line at once, headed "Milvo" and the clock's time, before any
    // reply has come back.
    EXPECT_EQ(conversation->send("你好"_gbk), "Milvo    9：5：7\r\n你好\r\n"_gbk);
    // Waiting for the first reply before sending the second keeps entries[0] the answer to 你好.
    ASSERT_TRUE(pumpUntil([&] { return entries.size() == 1; }));
    conversation->send("再见"_gbk);
    ASSERT_TRUE(pumpUntil([&] { return entries.size() == 2; }));
    EXPECT_TRUE(onWindowThread);
    EXPECT_EQ(entries[0], "小小    9：5：7\r\n回答：你好\r\n"_gbk);
    EXPECT_EQ(entries[1], "小小    9：5：7\r\n回答：再见\r\n"_gbk);
    ASSERT_EQ(server.requests().size(), 2u);
    EXPECT_EQ(server.requests()[0].method, "POST");
    // The question is percent-encoded into the query of a POST, with the key and secret after it.
    EXPECT_EQ(server.requests()[0].target,
              "/api.php?question=%E4%BD%A0%E5%A5%BD&api_key=k&api_secret=s");
}

TEST_F(WinHttpConversationTest, AServiceNobodyListensOnGetsTheNoConnectionLine) {
    // A port nobody listens on makes the connection fail, and that failure still yields one
    // transcript entry: a fixed no-connection line under the bot's header.
    auto conversation = open("127.0.0.1:" + std::to_string(closedLocalPort()));
    conversation->send("hi");
    ASSERT_TRUE(pumpUntil([&] { return entries.size() == 1; }));
    EXPECT_EQ(entries[0], "小小    9：5：7\r\n（连不上聊天服务）\r\n"_gbk);
}

TEST_F(WinHttpConversationTest, ClosingWithRequestsInFlightIsQuickAndDeliversNothing) {
    // This server holds each request for 5000 ms, so both requests are still open when the
    // conversation is closed.
    LocalHttpServer hanging(
        [](const ReceivedRequest&, LocalHttpServer::Reply& reply) { reply.pause(5000); });
    auto conversation = open(hanging.hostAndPort());
    conversation->send("a");
    conversation->send("b");
    // Waiting until the server has received both requests means the close below interrupts
    // requests that are really in flight.
    ASSERT_TRUE(pumpUntil([&] { return hanging.requests().size() == 2; }));
    const auto start = std::chrono::steady_clock::now();
    conversation.reset();
    // Closing must cancel the open requests rather than wait out the server's 5-second delay, so
    // it must finish under 500 ms.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    MSG message;
    // Anything posted before the reset would run while this queue drains, and `entries` must still
    // be empty afterwards.
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageA(&message);
    }
    EXPECT_TRUE(entries.empty());
}

} // namespace
