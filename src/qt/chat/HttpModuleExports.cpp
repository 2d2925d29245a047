// The HTTP module: libcurl's set-up and request objects, for the program's HttpModule.

#include "qt/chat/CurlGlobal.h"
#include "qt/chat/CurlHttpRequest.h"

#include <QtGlobal>

#include <atomic>
#include <chrono>

extern "C" Q_DECL_EXPORT bool quorvellHttpSetUp() {
    // Made on the first call, on the thread that sends the first message; cleaned up when the
    // program ends.
    static const CurlGlobal curl;
    return curl.ready();
}

extern "C" Q_DECL_EXPORT HttpRequest* quorvellNewHttpRequest(const std::atomic<bool>* stop,
                                                             long long transferLimitMs) {
    return makeCurlRequest(stop, std::chrono::milliseconds(transferLimitMs)).release();
}
