#pragma once
// The request object on WinHTTP, one asynchronous session per object, driven from the calling
// (worker) thread. It speaks HTTP and HTTPS only, follows a redirect by hand and only on the
// origin (scheme, host and port) of the URL it was opened with, leaves certificate checks on,
// keeps at most kBodyCap bytes of a response body, and ends every exchange within its transfer
// limit, however the bytes come: the same bounds as the libcurl object of the Linux build.

#include "core/chat/HttpRequestBase.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

class WinHttpRequest final : public HttpRequestBase {
public:
    // A longer body is cut here and the transfer ended; what was kept is the answer.
    static constexpr std::size_t kBodyCap = std::size_t{16} * 1024 * 1024;
    // Bounds the whole exchange, from the name lookup to the last byte.
    static constexpr std::chrono::milliseconds kTransferLimit{60'000};

    // Null when WinHTTP cannot open a session. While `stop` (when given) is true, an exchange
    // ends at once as a failed one; the flag must outlive the object. An exchange that has not
    // ended after `transferLimit` (when above zero) ends as a failed one.
    static std::unique_ptr<WinHttpRequest>
    create(const std::atomic<bool>* stop = nullptr,
           std::chrono::milliseconds transferLimit = kTransferLimit);
    ~WinHttpRequest() override;
    WinHttpRequest(const WinHttpRequest&) = delete;
    WinHttpRequest& operator=(const WinHttpRequest&) = delete;

private:
    WinHttpRequest(void* session, const std::atomic<bool>* stop,
                   std::chrono::milliseconds transferLimit);
    HttpAnswer perform(std::string body) override;

    void* session_;
    std::string sessionProxy_; // the proxy `session_` was opened with
    const std::atomic<bool>* stop_;
    std::chrono::milliseconds transferLimit_;
};

// A chat request object on WinHTTP: the chat's request factory on Windows.
std::unique_ptr<HttpRequest> makeWinHttpRequest(const std::atomic<bool>* stop,
                                                std::chrono::milliseconds transferLimit);
