#pragma once
// What every request object keeps between the calls of the interface, whichever HTTP library
// carries the exchange: the settings that stay, the opened request with its headers, and the
// answer of the last exchange. A request object on a library adds only the exchange itself.

#include "core/chat/HttpRequest.h"

#include <string>
#include <utility>
#include <vector>

// The answer of one exchange, as the request object keeps it.
struct HttpAnswer {
    HttpFailure failure = HttpFailure::NotSent;
    int status = 0;
    std::string body{};
    // The header lines of the final response in UTF-8, without their line ends.
    std::vector<std::string> headerLines{};
};

class HttpRequestBase : public HttpRequest {
public:
    // Settings that stay from one exchange to the next, starting at the platform's defaults.
    struct Settings {
        int resolveMs = 0;
        int connectMs = 60'000;
        int sendMs = 30'000;
        int receiveMs = 30'000;
        std::string proxy; // UTF-8, empty for none
    };
    // Request headers in UTF-8, each one a line the wire can carry.
    using Headers = std::vector<std::pair<std::string, std::string>>;

    void setTimeouts(int resolveMs, int connectMs, int sendMs, int receiveMs) final;
    void setProxy(int setting, const Text& address) final;
    void open(const Text& method, const Text& url, bool asynchronous) final;
    void setRedirectsEnabled(bool enabled) final;
    void setRequestHeader(const Text& name, const Text& value) final;
    void sendText(const Text& body) final;
    void sendBytes(const std::string& body) final;

    std::string responseBody() const final { return answer_.body; }
    Text allResponseHeaders() const final;
    int status() const final { return answer_.status; }
    HttpFailure failure() const final { return answer_.failure; }

protected:
    HttpRequestBase() = default;

    // Runs one exchange of the opened request with `body` (UTF-8 or bytes) and gives its
    // answer. Called only while a request is opened, after the last answer was forgotten.
    virtual HttpAnswer perform(std::string body) = 0;

    const Settings& settings() const { return settings_; }
    bool redirectsEnabled() const { return redirects_; }
    // The opened request, in UTF-8.
    const std::string& openedMethod() const { return method_; }
    const std::string& openedUrl() const { return url_; }
    const Headers& requestHeaders() const { return headers_; }

private:
    void send(std::string body);

    Settings settings_;
    bool redirects_ = true;

    bool opened_ = false;
    std::string method_;
    std::string url_;
    Headers headers_;

    // The answer of the last exchange.
    HttpAnswer answer_;
};
