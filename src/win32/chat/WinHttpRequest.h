#pragma once
// The request object on WinHTTP, one asynchronous session per object, driven from the calling
// (worker) thread. It speaks HTTP and HTTPS only, follows a redirect by hand and only on the
// origin (scheme, host and port) of the URL it was opened with, leaves certificate checks on,
// keeps at most kBodyCap bytes of a response body, and ends every exchange within its transfer
// limit, however the bytes come: the same bounds as the libcurl object of the Linux build.

#include "core/chat/HttpRequest.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class WinHttpRequest final : public HttpRequest {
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

    void setTimeouts(int resolveMs, int connectMs, int sendMs, int receiveMs) override;
    void setProxy(int setting, const Text& address) override;
    void open(const Text& method, const Text& url, bool asynchronous) override;
    void setRedirectsEnabled(bool enabled) override;
    void setRequestHeader(const Text& name, const Text& value) override;
    void sendText(const Text& body) override;
    void sendBytes(const std::string& body) override;

    std::string responseBody() const override { return body_; }
    Text allResponseHeaders() const override;
    int status() const override { return status_; }
    HttpFailure failure() const override { return failure_; }

    // Settings that stay from one exchange to the next, starting at the platform's defaults.
    struct Settings {
        int resolveMs = 0;
        int connectMs = 60'000;
        int sendMs = 30'000;
        int receiveMs = 30'000;
        std::string proxy; // UTF-8, empty for none
    };

private:
    WinHttpRequest(void* session, const std::atomic<bool>* stop,
                   std::chrono::milliseconds transferLimit);
    void perform(std::string body);
    void forgetResponse();

    void* session_;
    std::string sessionProxy_; // the proxy `session_` was opened with
    const std::atomic<bool>* stop_;
    std::chrono::milliseconds transferLimit_;
    Settings settings_;
    bool redirects_ = true;

    // The opened request, in UTF-8.
    bool opened_ = false;
    std::string method_;
    std::string url_;
    std::vector<std::pair<std::string, std::string>> headers_;

    // The answer of the last exchange.
    std::string body_;
    std::vector<std::string> headerLines_;
    int status_ = 0;
    HttpFailure failure_ = HttpFailure::NotSent;
};

// A chat request object on WinHTTP: the chat's request factory on Windows.
std::unique_ptr<HttpRequest> makeWinHttpRequest(const std::atomic<bool>* stop,
                                                std::chrono::milliseconds transferLimit);
