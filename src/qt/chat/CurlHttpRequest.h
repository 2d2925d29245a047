#pragma once
// The request object on libcurl, one easy handle per object. It speaks HTTP and HTTPS only,
// follows a redirect only on the origin (scheme, host and port) of the URL it was opened
// with, always verifies certificates, keeps at most kBodyCap bytes of a response body, and
// ends every exchange within its transfer limit, however the bytes come.

#include "core/chat/HttpRequestBase.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

class CurlHttpRequest final : public HttpRequestBase {
public:
    // A longer body is cut here and the transfer ended; what was kept is the answer.
    static constexpr std::size_t kBodyCap = std::size_t{16} * 1024 * 1024;

    // The time-outs of setTimeouts end an exchange that stalls; a server that sends one byte
    // now and then never stalls. This bounds the whole exchange, from the name lookup to the
    // last byte.
    static constexpr std::chrono::milliseconds kTransferLimit{60'000};

    // Null when libcurl cannot make a handle. While `stop` (when given) is true, an exchange
    // ends at once as a failed one; the flag must outlive the object. An exchange that has not
    // ended after `transferLimit` (when above zero) ends as a failed one.
    static std::unique_ptr<CurlHttpRequest>
    create(const std::atomic<bool>* stop = nullptr,
           std::chrono::milliseconds transferLimit = kTransferLimit);
    ~CurlHttpRequest() override;
    CurlHttpRequest(const CurlHttpRequest&) = delete;
    CurlHttpRequest& operator=(const CurlHttpRequest&) = delete;

private:
    CurlHttpRequest(void* easy, const std::atomic<bool>* stop,
                    std::chrono::milliseconds transferLimit);
    HttpAnswer perform(std::string body) override;

    void* easy_;
    const std::atomic<bool>* stop_;
    std::chrono::milliseconds transferLimit_;
};

// A chat request object on libcurl: the request factory of the chat where libcurl is linked
// in (tests, benchmarks and the HTTP module; the program loads the module).
std::unique_ptr<HttpRequest> makeCurlRequest(const std::atomic<bool>* stop,
                                             std::chrono::milliseconds transferLimit);
