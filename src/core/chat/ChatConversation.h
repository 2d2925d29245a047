#pragma once
// The conversation with the chatbot service. A send gives the user's transcript entry at once
// and hands the message to a worker; the worker asks the service and hands the robot's entry
// to the user-interface thread through the front end's poster as one posted call, so
// entries arrive in the order the replies do and the caller never waits for the network. At
// most kMaxRequests workers ask at once: a message sent beyond that waits in line for the
// first one free, so however many messages a hanging service holds, the program keeps its
// threads and file descriptors for everything else.

#include "core/chat/ChatNicknames.h"
#include "core/chat/ChatbotEndpoint.h"
#include "core/chat/UiThreadPoster.h"
#include "core/chat/WorkerPool.h"
#include "core/common/Text.h"

#include <chrono>
#include <functional>
#include <memory>

class Clock;
class Dialogs;

class ChatConversation {
public:
    // How long one request may take at most, from the name lookup to the last byte.
    static constexpr std::chrono::milliseconds kRequestLimit{60'000};
    // Requests that run at once at most.
    static constexpr int kMaxRequests = 4;

    // `appendEntry` runs on `uiThread`'s thread (the constructing one), once per reply. Each
    // request ends within `requestLimit`, even when the service keeps sending a byte now and then:
    // the robot's entry then says that no answer came. A failed request gives a line saying why, a
    // successful one the reply, even an empty one. `makeRequest` is called on the sending
    // thread, before the message's worker starts.
    ChatConversation(ChatbotEndpoint endpoint, ChatRequestFactory makeRequest, const Clock& clock,
                     std::unique_ptr<UiThreadPoster> uiThread,
                     std::function<void(const Text& entry)> appendEntry,
                     std::chrono::milliseconds requestLimit = kRequestLimit);
    // Workers still asking are told to stop and deliver nothing, and messages still waiting
    // for a worker are never sent; this returns once the workers have left the network (a few
    // milliseconds), so nothing of theirs runs under a program that is ending.
    ~ChatConversation();
    ChatConversation(const ChatConversation&) = delete;
    ChatConversation& operator=(const ChatConversation&) = delete;

    // Takes the time stamp, restores the user's nickname when it is empty, hands `message` to
    // a worker, and returns the user's entry.
    Text send(const Text& message);

    ChatNicknames& nicknames();
    // The menu's "自己昵称" and "机器人昵称": asks for the nickname in an input box; a cancelled
    // box changes nothing.
    void askOwnNickname(Dialogs& dialogs);
    void askRobotNickname(Dialogs& dialogs);
    // Messages whose worker has not finished yet, those waiting for a free worker included.
    int workersInFlight() const;
    // Waits, without running events, until every worker has finished (its reply, if any, is
    // then posted) or `limit` has passed; true when none is left.
    bool waitForWorkers(std::chrono::milliseconds limit) const;

private:
    struct Link; // what the workers share with the conversation; outlives both

    static void runWorker(const std::shared_ptr<Link>& link, const Text& url, HttpRequest* request);
    static void deliver(Link& link, Text nickname, Text reply);
    void appendReply(const Text& nickname, const Text& reply);

    ChatbotEndpoint endpoint_;
    ChatRequestFactory makeRequest_;
    const Clock& clock_;
    std::function<void(const Text&)> appendEntry_;
    std::chrono::milliseconds requestLimit_;
    std::unique_ptr<UiThreadPoster> uiThread_;
    std::shared_ptr<Link> link_;
    WorkerPool workers_{kMaxRequests};
};
