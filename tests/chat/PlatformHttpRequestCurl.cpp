#include "PlatformHttpRequest.h"

#include "qt/chat/CurlHttpRequest.h"

const std::size_t kPlatformBodyCap = CurlHttpRequest::kBodyCap;

std::unique_ptr<HttpRequest> makePlatformRequest(const std::atomic<bool>* stop,
                                                 std::chrono::milliseconds transferLimit) {
    return CurlHttpRequest::create(stop, transferLimit);
}

bool runningUnderWine() {
    return false;
}
