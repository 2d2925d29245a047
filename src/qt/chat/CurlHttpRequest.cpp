#include "qt/chat/CurlHttpRequest.h"

#include "core/chat/WebRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <optional>

namespace {

using SteadyClock = std::chrono::steady_clock;

// How long the transfer loop sleeps at most between two looks at the clock and the stop flag:
// the resolution of the sending and receiving time-outs.
constexpr int kPollMs = 20;
constexpr long kMaxRedirects = 10;

// What the callbacks of one exchange share.
struct Exchange {
    CURL* easy = nullptr;
    const std::atomic<bool>* stop = nullptr;
    int sendMs = 0;
    int receiveMs = 0;
    std::string body;
    bool capped = false;
    std::vector<std::string> headerLines;
    SteadyClock::time_point lastActivity = SteadyClock::now();
    curl_off_t lastUploaded = 0;
};

class HeaderList {
public:
    HeaderList() = default;
    ~HeaderList() { curl_slist_free_all(list_); }
    HeaderList(const HeaderList&) = delete;
    HeaderList& operator=(const HeaderList&) = delete;

    void append(const std::string& line) {
        if (curl_slist* grown = curl_slist_append(list_, line.c_str())) {
            list_ = grown;
        }
    }
    curl_slist* get() const { return list_; }

private:
    curl_slist* list_ = nullptr;
};

struct MultiCleanup {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};

char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return asciiLower(x) == asciiLower(y);
           });
}

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto& exchange = *static_cast<Exchange*>(user);
    const size_t length = size * count;
    exchange.lastActivity = SteadyClock::now();
    const size_t room = CurlHttpRequest::kBodyCap - exchange.body.size();
    if (length > room) {
        // Keeping what fits and refusing the rest ends the transfer; the kept part is the
        // answer.
        exchange.body.append(data, room);
        exchange.capped = true;
        return 0;
    }
    exchange.body.append(data, length);
    return length;
}

size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto& exchange = *static_cast<Exchange*>(user);
    const size_t length = size * count;
    exchange.lastActivity = SteadyClock::now();
    std::string_view line(data, length);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
        line.remove_suffix(1);
    }
    // Every status line starts a new response (a redirect, an interim answer, a proxy's
    // tunnel answer); only the final response's headers are kept.
    if (line.substr(0, 5) == "HTTP/") {
        exchange.headerLines.clear();
    } else if (!line.empty()) {
        exchange.headerLines.emplace_back(line);
    }
    return length;
}

// Called by libcurl on every turn of the transfer loop. Aborts when asked to stop, or when
// nothing was sent or received for the time-out of the current phase.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t uploadTotal, curl_off_t uploaded) {
    auto& exchange = *static_cast<Exchange*>(user);
    if (exchange.stop && exchange.stop->load()) {
        return 1;
    }
    const SteadyClock::time_point now = SteadyClock::now();
    curl_off_t connectedAfterUs = 0;
    curl_easy_getinfo(exchange.easy, CURLINFO_CONNECT_TIME_T, &connectedAfterUs);
    // Until the connection stands, the connection time-out governs.
    if (connectedAfterUs == 0 || uploaded != exchange.lastUploaded) {
        exchange.lastUploaded = uploaded;
        exchange.lastActivity = now;
    }
    const bool sending = uploadTotal > 0 && uploaded < uploadTotal;
    const int limitMs = sending ? exchange.sendMs : exchange.receiveMs;
    return limitMs > 0 && now - exchange.lastActivity > std::chrono::milliseconds(limitMs) ? 1 : 0;
}

bool wasConnected(CURL* easy) {
    curl_off_t connectedAfterUs = 0;
    return curl_easy_getinfo(easy, CURLINFO_CONNECT_TIME_T, &connectedAfterUs) == CURLE_OK &&
           connectedAfterUs > 0;
}

// Why a transfer that ended with `result` brought no response: once a connection stood, the
// service had the request and did not answer in whole; before that, nothing reached it.
HttpFailure failureOf(CURLcode result, bool connected) {
    if (connected) {
        return HttpFailure::NoAnswer;
    }
    switch (result) {
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_FAILED_INIT:
    case CURLE_OUT_OF_MEMORY:
    case CURLE_BAD_FUNCTION_ARGUMENT:
    case CURLE_NOT_BUILT_IN:
        return HttpFailure::NotSent;
    default:
        return HttpFailure::NoConnection;
    }
}

// Runs the transfer with a short poll, so the progress callback sees the clock and the stop
// flag often even when no byte moves.
CURLcode runTransfer(CURL* easy, const std::atomic<bool>* stop) {
    const std::unique_ptr<CURLM, MultiCleanup> multi(curl_multi_init());
    if (!multi || curl_multi_add_handle(multi.get(), easy) != CURLM_OK) {
        return CURLE_OUT_OF_MEMORY;
    }
    CURLcode result = CURLE_FAILED_INIT;
    for (;;) {
        int running = 0;
        if (curl_multi_perform(multi.get(), &running) != CURLM_OK) {
            break;
        }
        if (running == 0) {
            int queued = 0;
            while (CURLMsg* message = curl_multi_info_read(multi.get(), &queued)) {
                if (message->msg == CURLMSG_DONE && message->easy_handle == easy) {
                    result = message->data.result;
                }
            }
            break;
        }
        if (stop && stop->load()) {
            result = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        if (curl_multi_poll(multi.get(), nullptr, 0, kPollMs, nullptr) != CURLM_OK) {
            break;
        }
    }
    curl_multi_remove_handle(multi.get(), easy);
    return result;
}

// The scheme, host and port a URL leads to; two URLs of one origin reach the same server
// the same way.
struct Origin {
    std::string scheme;
    std::string host;
    std::string port;
};

struct UrlCleanup {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

std::optional<Origin> originOf(const char* url) {
    const std::unique_ptr<CURLU, UrlCleanup> parsed(curl_url());
    if (!parsed || !url || curl_url_set(parsed.get(), CURLUPART_URL, url, 0) != CURLUE_OK) {
        return std::nullopt;
    }
    Origin origin;
    const auto part = [&parsed](CURLUPart which, std::string& into) {
        char* text = nullptr;
        const bool found =
            curl_url_get(parsed.get(), which, &text, CURLU_DEFAULT_PORT) == CURLUE_OK && text;
        if (found) {
            into = text;
            curl_free(text);
        }
        return found;
    };
    if (!part(CURLUPART_SCHEME, origin.scheme) || !part(CURLUPART_HOST, origin.host) ||
        !part(CURLUPART_PORT, origin.port)) {
        return std::nullopt;
    }
    return origin;
}

bool sameOrigin(const Origin& a, const Origin& b) {
    return sameName(a.scheme, b.scheme) && sameName(a.host, b.host) && a.port == b.port;
}

// The answers that send a request on to their Location.
bool isFollowedRedirect(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// The request that follows a redirect: 303 turns every method but HEAD into a GET without a
// body, and 301 and 302 do so with a POST, as browsers do; 307 and 308 ask again with the
// same method and body.
void followRedirect(long status, std::string& method, std::string& body) {
    if ((status == 303 && method != "HEAD") ||
        ((status == 301 || status == 302) && method == "POST")) {
        method = "GET";
        body.clear();
    }
}

void setMethod(CURL* easy, const std::string& method, const std::string& body) {
    const bool head = method == "HEAD";
    const bool withBody = !head && (!body.empty() || method == "POST" || method == "PUT");
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    if (head) {
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else if (withBody) {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body.data());
    }
    const bool ownVerb = method == "GET" || method == "HEAD" || method == "POST";
    curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, ownVerb ? nullptr : method.c_str());
}

// What an exchange asks for.
struct OpenedRequest {
    const std::string& url;
    const std::string& method;
    const std::string& body;
    bool redirects;
    std::chrono::milliseconds transferLimit;
};

// Runs the exchange of `request`, following redirects on the origin of its URL.
CURLcode runExchange(Exchange& exchange, const OpenedRequest& request) {
    CURL* easy = exchange.easy;
    // A server that trickles bytes keeps every phase alive, and one may redirect to itself
    // again and again; the transfer limit ends the whole exchange anyway.
    const bool limited = request.transferLimit.count() > 0;
    const SteadyClock::time_point deadline = SteadyClock::now() + request.transferLimit;
    std::string url = request.url;
    std::string method = request.method;
    std::string sent = request.body;
    std::optional<Origin> origin;
    for (long redirects = 0;; ++redirects) {
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        setMethod(easy, method, sent);
        long leftMs = 0;
        if (limited) {
            leftMs = static_cast<long>(
                std::chrono::ceil<std::chrono::milliseconds>(deadline - SteadyClock::now())
                    .count());
            if (leftMs <= 0) {
                return CURLE_OPERATION_TIMEDOUT;
            }
        }
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, leftMs);
        exchange.body.clear();
        exchange.capped = false;
        exchange.headerLines.clear();
        exchange.lastActivity = SteadyClock::now();
        exchange.lastUploaded = 0;
        const CURLcode result = runTransfer(easy, exchange.stop);
        long status = 0;
        char* location = nullptr;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &location);
        if (result != CURLE_OK || !request.redirects || !isFollowedRedirect(status) || !location) {
            return result;
        }
        if (!origin) {
            char* effective = nullptr;
            curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &effective);
            origin = originOf(effective);
        }
        // A redirect to another scheme, host or port is not followed: the request headers
        // (the Referer holds the whole first URL, query and all) go to the first origin only.
        const std::optional<Origin> next = originOf(location);
        if (redirects == kMaxRedirects || !origin || !next || !sameOrigin(*origin, *next)) {
            return CURLE_TOO_MANY_REDIRECTS;
        }
        url = location;
        followRedirect(status, method, sent);
    }
}

} // namespace

std::unique_ptr<CurlHttpRequest> CurlHttpRequest::create(const std::atomic<bool>* stop,
                                                         std::chrono::milliseconds transferLimit) {
    CURL* easy = curl_easy_init();
    if (!easy) {
        return nullptr;
    }
    return std::unique_ptr<CurlHttpRequest>(new CurlHttpRequest(easy, stop, transferLimit));
}

CurlHttpRequest::CurlHttpRequest(void* easy, const std::atomic<bool>* stop,
                                 std::chrono::milliseconds transferLimit)
    : easy_(easy), stop_(stop),
      transferLimit_(std::max(transferLimit, std::chrono::milliseconds(0))) {}

CurlHttpRequest::~CurlHttpRequest() {
    curl_easy_cleanup(easy_);
}

HttpAnswer CurlHttpRequest::perform(std::string body) {
    const Settings& settings = this->settings();
    const std::string& method = openedMethod();
    CURL* easy = easy_;
    Exchange exchange;
    exchange.easy = easy;
    exchange.stop = stop_;
    exchange.sendMs = settings.sendMs;
    exchange.receiveMs = settings.receiveMs;

    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // A stopped exchange must not wait for a slow name lookup to finish.
    curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // Header names keep the case the caller gave, as on HTTP/1.1.
    curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    // Redirects are followed here, not by libcurl, so that none leads to another server.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    // An empty proxy also keeps proxies named in the environment out.
    curl_easy_setopt(easy, CURLOPT_PROXY, settings.proxy.c_str());
    // Resolving and connecting are one phase here; each keeps its own budget. 0 is no limit.
    const long connectLimitMs = settings.resolveMs == 0 || settings.connectMs == 0
                                    ? 0L
                                    : static_cast<long>(settings.resolveMs) + settings.connectMs;
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, connectLimitMs);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &exchange);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &exchange);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &exchange);
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);

    const bool withBody =
        method != "HEAD" && (!body.empty() || method == "POST" || method == "PUT");

    // libcurl adds some headers of its own unless told otherwise; only the transport's own
    // (Host, Content-Length) go out beside those the caller set.
    HeaderList serverHeaders;
    HeaderList proxyHeaders;
    bool hasAccept = false;
    bool hasContentType = false;
    bool hasExpect = false;
    for (const auto& [name, value] : requestHeaders()) {
        const std::string line = value.empty() ? name + ";" : name + ": " + value;
        // Proxy credentials go to the proxy only, never through a tunnel to the server.
        (sameName(name, "Proxy-Authorization") ? proxyHeaders : serverHeaders).append(line);
        hasAccept = hasAccept || sameName(name, "Accept");
        hasContentType = hasContentType || sameName(name, "Content-Type");
        hasExpect = hasExpect || sameName(name, "Expect");
    }
    if (!hasAccept) {
        serverHeaders.append("Accept:");
    }
    if (withBody && !hasContentType) {
        serverHeaders.append("Content-Type:");
    }
    if (!hasExpect) {
        serverHeaders.append("Expect:");
    }
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, serverHeaders.get());
    curl_easy_setopt(easy, CURLOPT_PROXYHEADER, proxyHeaders.get());
    curl_easy_setopt(easy, CURLOPT_HEADEROPT, static_cast<long>(CURLHEADER_SEPARATE));

    const CURLcode result =
        runExchange(exchange, {openedUrl(), method, body, redirectsEnabled(), transferLimit_});

    // Nothing the handle points at outlives this exchange.
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, static_cast<curl_slist*>(nullptr));
    curl_easy_setopt(easy, CURLOPT_PROXYHEADER, static_cast<curl_slist*>(nullptr));
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, static_cast<char*>(nullptr));
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, static_cast<void*>(nullptr));
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, static_cast<void*>(nullptr));
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, static_cast<void*>(nullptr));

    if (result != CURLE_OK && !(result == CURLE_WRITE_ERROR && exchange.capped)) {
        return {.failure = failureOf(result, wasConnected(easy))};
    }
    long code = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
    return {.failure = HttpFailure::None,
            .status = static_cast<int>(code),
            .body = std::move(exchange.body),
            .headerLines = std::move(exchange.headerLines)};
}

std::unique_ptr<HttpRequest> makeCurlRequest(const std::atomic<bool>* stop,
                                             std::chrono::milliseconds transferLimit) {
    return CurlHttpRequest::create(stop, transferLimit);
}

std::string webRequest(const Text& url, const WebRequestOptions& options) {
    return webRequest(url, options, [] { return CurlHttpRequest::create(); });
}
