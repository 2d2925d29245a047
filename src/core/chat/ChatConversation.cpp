#include "core/chat/ChatConversation.h"

#include "core/chat/ChatText.h"
#include "core/chat/HttpRequest.h"
#include "core/chat/WebRequest.h"
#include "core/common/Clock.h"
#include "core/common/Dialogs.h"
#include "core/common/GbkCodec.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

// A stopped worker leaves the network within one poll of its transfer loop; this only bounds
// the wait should something unforeseen hold it.
constexpr std::chrono::seconds kLeaveNetworkWait{2};

} // namespace

struct ChatConversation::Link {
    ChatNicknames nicknames;
    std::atomic<bool> abandoned{false};
    std::mutex mutex;
    std::condition_variable idle;
    int inFlight = 0;
    // Both null once the conversation is gone; guarded by `mutex`.
    UiThreadPoster* uiThread = nullptr;
    ChatConversation* conversation = nullptr;
};

ChatConversation::ChatConversation(ChatbotEndpoint endpoint, ChatRequestFactory makeRequest,
                                   const Clock& clock, std::unique_ptr<UiThreadPoster> uiThread,
                                   std::function<void(const Text& entry)> appendEntry,
                                   std::chrono::milliseconds requestLimit)
    : endpoint_(std::move(endpoint)), makeRequest_(std::move(makeRequest)), clock_(clock),
      appendEntry_(std::move(appendEntry)), requestLimit_(requestLimit),
      uiThread_(std::move(uiThread)), link_(std::make_shared<Link>()) {
    link_->uiThread = uiThread_.get();
    link_->conversation = this;
}

ChatConversation::~ChatConversation() {
    link_->abandoned = true;
    {
        const std::lock_guard lock(link_->mutex);
        link_->uiThread = nullptr;
        link_->conversation = nullptr;
    }
    waitForWorkers(kLeaveNetworkWait);
    // Replies already posted go with the poster, undelivered.
}

ChatNicknames& ChatConversation::nicknames() {
    return link_->nicknames;
}

void ChatConversation::askOwnNickname(Dialogs& dialogs) {
    Text nickname;
    if (dialogs.inputBox("提示"_gbk, "请输入自己昵称。"_gbk, nickname)) {
        nicknames().setOwn(nickname);
    }
}

void ChatConversation::askRobotNickname(Dialogs& dialogs) {
    Text nickname;
    if (dialogs.inputBox("提示"_gbk, "请输入机器人昵称。"_gbk, nickname)) {
        nicknames().setRobot(nickname);
    }
}

int ChatConversation::workersInFlight() const {
    const std::lock_guard lock(link_->mutex);
    return link_->inFlight;
}

bool ChatConversation::waitForWorkers(std::chrono::milliseconds limit) const {
    std::unique_lock lock(link_->mutex);
    return link_->idle.wait_for(lock, limit, [this] { return link_->inFlight == 0; });
}

Text ChatConversation::send(const Text& message) {
    const Text timeStamp = chatTimeStamp(clock_.now());
    const Text nickname = link_->nicknames.ownForSend();
    // Made here, on the sending thread: a factory that sets its library up on first use (the
    // program's loads the HTTP module) does it before any worker of its own runs.
    std::unique_ptr<HttpRequest> request =
        makeRequest_ ? makeRequest_(&link_->abandoned, requestLimit_) : nullptr;
    {
        const std::lock_guard lock(link_->mutex);
        ++link_->inFlight;
    }
    const bool posted = workers_.post([link = link_, url = chatRequestUrl(endpoint_, message),
                                       request = std::shared_ptr<HttpRequest>(std::move(request))] {
        runWorker(link, url, request.get());
    });
    if (!posted) {
        // No thread to ask with: the robot says the request was not sent.
        {
            const std::lock_guard lock(link_->mutex);
            --link_->inFlight;
        }
        deliver(*link_, link_->nicknames.robotForWorker(), chatAnswerText({}));
    }
    return transcriptEntry(nickname, timeStamp, message);
}

void ChatConversation::runWorker(const std::shared_ptr<Link>& link, const Text& url,
                                 HttpRequest* request) {
    link->nicknames.robotForWorker();
    ChatAnswer answer;
    // A message still waiting in line when the conversation went is never sent.
    if (request && !link->abandoned) {
        answer.body = webRequest(url,
                                 {.method = static_cast<int>(HttpMethod::Post),
                                  .statusCode = &answer.status,
                                  .requestObject = request,
                                  .failure = &answer.failure},
                                 nullptr);
    }
    if (!link->abandoned) {
        deliver(*link, link->nicknames.robot(), chatAnswerText(answer));
    }
    const std::lock_guard lock(link->mutex);
    --link->inFlight;
    link->idle.notify_all();
}

void ChatConversation::deliver(Link& link, Text nickname, Text reply) {
    // Posting under the lock: the poster cannot be destroyed meanwhile, and replies are
    // posted in the order they arrive.
    const std::lock_guard lock(link.mutex);
    if (!link.uiThread) {
        return;
    }
    link.uiThread->post([conversation = link.conversation, nickname = std::move(nickname),
                         reply = std::move(reply)] { conversation->appendReply(nickname, reply); });
}

void ChatConversation::appendReply(const Text& nickname, const Text& reply) {
    // The time stamp is taken when the entry reaches the transcript, on this thread: the
    // moment the reply arrived, read from a clock that is certain to exist.
    appendEntry_(transcriptEntry(nickname, chatTimeStamp(clock_.now()), reply));
}
