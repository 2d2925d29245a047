#include "win32/chat/WinHttpRequest.h"

#include "core/chat/WebRequest.h"

#include <windows.h>
#include <winhttp.h>

#include <algorithm>
#include <mutex>
#include <optional>

namespace {

using SteadyClock = std::chrono::steady_clock;

// How long the worker waits at most between two looks at the clock and the stop flag: the
// resolution of the time-outs.
constexpr DWORD kPollMs = 20;
constexpr int kMaxRedirects = 10;
constexpr DWORD kReadChunk = 64 * 1024;

std::wstring wide(std::string_view utf8) {
    if (utf8.empty()) {
        return {};
    }
    const int length =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring text(static_cast<std::size_t>(std::max(length, 0)), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(),
                        length);
    return text;
}

std::string narrow(std::wstring_view text) {
    if (text.empty()) {
        return {};
    }
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(std::max(length, 0)), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), length,
                        nullptr, nullptr);
    return utf8;
}

char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string lowered(std::string_view text) {
    std::string low(text);
    std::transform(low.begin(), low.end(), low.begin(), asciiLower);
    return low;
}

// An absolute http or https URL taken apart. Any user name and password before the host are
// dropped, so the host is always the part after the last "@".
struct Url {
    std::string scheme; // lowercase
    std::string host;   // lowercase, brackets kept around an IPv6 address
    int port = 0;
    std::string target; // path and query, starting with "/"

    bool sameOrigin(const Url& other) const {
        return scheme == other.scheme && host == other.host && port == other.port;
    }
};

std::optional<Url> parseUrl(std::string_view text) {
    const std::size_t colon = text.find("://");
    if (colon == std::string_view::npos) {
        return std::nullopt;
    }
    Url url;
    url.scheme = lowered(text.substr(0, colon));
    if (url.scheme != "http" && url.scheme != "https") {
        return std::nullopt;
    }
    std::string_view rest = text.substr(colon + 3);
    if (const std::size_t fragment = rest.find('#'); fragment != std::string_view::npos) {
        rest = rest.substr(0, fragment);
    }
    const std::size_t authorityEnd = rest.find_first_of("/?");
    std::string_view authority = rest.substr(0, authorityEnd);
    url.target =
        authorityEnd == std::string_view::npos ? "/" : std::string(rest.substr(authorityEnd));
    if (url.target.front() == '?') {
        url.target.insert(0, "/");
    }
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
        authority.remove_prefix(at + 1);
    }
    std::string_view port;
    if (!authority.empty() && authority.front() == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) {
            return std::nullopt;
        }
        url.host = lowered(authority.substr(0, close + 1));
        std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') {
                return std::nullopt;
            }
            port = after.substr(1);
        }
    } else {
        const std::size_t portColon = authority.find(':');
        url.host = lowered(authority.substr(0, portColon));
        if (portColon != std::string_view::npos) {
            port = authority.substr(portColon + 1);
        }
    }
    if (url.host.empty() || url.host.find_first_of(" \t\r\n\\") != std::string::npos) {
        return std::nullopt;
    }
    url.port = url.scheme == "https" ? 443 : 80;
    if (!port.empty()) {
        if (port.size() > 5 || port.find_first_not_of("0123456789") != std::string_view::npos) {
            return std::nullopt;
        }
        url.port = std::stoi(std::string(port));
        if (url.port < 1 || url.port > 65535) {
            return std::nullopt;
        }
    }
    return url;
}

// Where a Location leads from `base`: an absolute URL, one without a scheme, an absolute path,
// or a path relative to the base's folder.
std::optional<Url> resolveLocation(const Url& base, std::string_view location) {
    const std::size_t schemeEnd = location.find(':');
    const std::size_t firstSlash = location.find_first_of("/?#");
    if (schemeEnd != std::string_view::npos &&
        (firstSlash == std::string_view::npos || schemeEnd < firstSlash)) {
        return parseUrl(location);
    }
    if (location.substr(0, 2) == "//") {
        return parseUrl(base.scheme + ":" + std::string(location));
    }
    const std::string origin = base.scheme + "://" + base.host + ":" + std::to_string(base.port);
    if (!location.empty() && location.front() == '/') {
        return parseUrl(origin + std::string(location));
    }
    std::string folder = base.target.substr(0, base.target.find('?'));
    folder = folder.substr(0, folder.rfind('/') + 1);
    return parseUrl(origin + folder + std::string(location));
}

// The answers that send a request on to their Location.
bool isFollowedRedirect(DWORD status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// 303 turns every method but HEAD into a GET without a body, and 301 and 302 do so with a
// POST, as browsers do; 307 and 308 ask again with the same method and body.
void followRedirect(DWORD status, std::string& method, std::string& body) {
    if ((status == 303 && method != "HEAD") ||
        ((status == 301 || status == 302) && method == "POST")) {
        method = "GET";
        body.clear();
    }
}

// What one request handle shares with WinHTTP's callback. The callback holds a reference until
// the handle is closed, so a worker that gives up early leaves nothing dangling behind it.
struct Hop {
    Hop() : done(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}
    ~Hop() {
        if (done) {
            CloseHandle(done);
        }
    }
    Hop(const Hop&) = delete;
    Hop& operator=(const Hop&) = delete;

    HANDLE done;
    std::mutex mutex;
    DWORD completed = 0; // the last operation that completed, or 0
    DWORD error = 0;     // the error of a failed operation
    DWORD length = 0;    // the bytes a read gave
    bool failed = false;
    bool connected = false;
    unsigned activity = 0; // counts every notification
    std::string sent;      // the body on its way
    std::string buffer = std::string(kReadChunk, '\0');
};

using HopReference = std::shared_ptr<Hop>;

void CALLBACK onStatus(HINTERNET, DWORD_PTR context, DWORD status, LPVOID information,
                       DWORD length) {
    auto* reference = reinterpret_cast<HopReference*>(context);
    if (!reference) {
        return;
    }
    if (status == WINHTTP_CALLBACK_STATUS_HANDLE_CLOSING) {
        delete reference;
        return;
    }
    Hop& hop = **reference;
    {
        const std::lock_guard lock(hop.mutex);
        ++hop.activity;
        switch (status) {
        case WINHTTP_CALLBACK_STATUS_CONNECTED_TO_SERVER:
            hop.connected = true;
            break;
        case WINHTTP_CALLBACK_STATUS_SENDREQUEST_COMPLETE:
        case WINHTTP_CALLBACK_STATUS_HEADERS_AVAILABLE:
            hop.completed = status;
            break;
        case WINHTTP_CALLBACK_STATUS_READ_COMPLETE:
            hop.completed = status;
            hop.length = length;
            break;
        case WINHTTP_CALLBACK_STATUS_DATA_AVAILABLE:
            hop.completed = status;
            hop.length = information ? *static_cast<DWORD*>(information) : 0;
            break;
        case WINHTTP_CALLBACK_STATUS_REQUEST_ERROR:
            hop.failed = true;
            hop.error = information ? static_cast<WINHTTP_ASYNC_RESULT*>(information)->dwError
                                    : ERROR_WINHTTP_INTERNAL_ERROR;
            break;
        default:
            break;
        }
    }
    SetEvent(hop.done);
}

class Handle {
public:
    explicit Handle(HINTERNET handle = nullptr) : handle_(handle) {}
    ~Handle() { reset(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    void reset(HINTERNET handle = nullptr) {
        if (handle_) {
            WinHttpCloseHandle(handle_);
        }
        handle_ = handle;
    }
    HINTERNET get() const { return handle_; }

private:
    HINTERNET handle_;
};

// How one hop ended.
enum class HopEnd { Done, Failed, Refused };

struct HopResult {
    HopEnd end = HopEnd::Failed;
    bool connected = false;
    DWORD status = 0;
    std::string body;
    std::wstring rawHeaders;
    std::string location;
};

// What an exchange runs with.
struct Exchange {
    HINTERNET session;
    const std::atomic<bool>* stop;
    const WinHttpRequest::Settings& settings;
    bool limited;
    SteadyClock::time_point deadline;
    const std::vector<std::pair<std::string, std::string>>& headers;
};

class HopRunner {
public:
    HopRunner(const Exchange& exchange, const Url& url, const std::string& method,
              const std::string& body)
        : exchange_(exchange), url_(url), method_(method), body_(body) {}

    HopResult run();

private:
    enum class Phase { Sending, Receiving };
    // Waits until the operation `expected` completes; false when it failed, was stopped or ran
    // out of time.
    bool await(DWORD expected, Phase phase);
    bool addHeaders();
    bool readBody(HopResult& result);

    const Exchange& exchange_;
    const Url& url_;
    const std::string& method_;
    const std::string& body_;
    HopReference hop_ = std::make_shared<Hop>();
    Handle connection_;
    Handle request_;
    SteadyClock::time_point started_ = SteadyClock::now();
    SteadyClock::time_point lastActivity_ = started_;
    unsigned seenActivity_ = 0;
};

bool HopRunner::await(DWORD expected, Phase phase) {
    Hop& hop = *hop_;
    for (;;) {
        WaitForSingleObject(hop.done, kPollMs);
        const SteadyClock::time_point now = SteadyClock::now();
        bool connected = false;
        {
            const std::lock_guard lock(hop.mutex);
            if (hop.failed) {
                return false;
            }
            if (hop.completed == expected) {
                hop.completed = 0;
                return true;
            }
            if (hop.activity != seenActivity_) {
                seenActivity_ = hop.activity;
                lastActivity_ = now;
            }
            connected = hop.connected;
        }
        if ((exchange_.stop && exchange_.stop->load()) ||
            (exchange_.limited && now >= exchange_.deadline)) {
            return false;
        }
        const WinHttpRequest::Settings& settings = exchange_.settings;
        if (!connected) {
            // Resolving and connecting are one phase here; each keeps its own budget.
            if (settings.resolveMs > 0 && settings.connectMs > 0 &&
                now - started_ > std::chrono::milliseconds(settings.resolveMs) +
                                     std::chrono::milliseconds(settings.connectMs)) {
                return false;
            }
            continue;
        }
        // Sending and receiving count from the last sign of life, not from the start.
        const int limitMs = phase == Phase::Sending ? settings.sendMs : settings.receiveMs;
        if (limitMs > 0 && now - lastActivity_ > std::chrono::milliseconds(limitMs)) {
            return false;
        }
    }
}

bool HopRunner::addHeaders() {
    std::string block;
    for (const auto& [name, value] : exchange_.headers) {
        block += name + ": " + value + "\r\n";
    }
    if (block.empty()) {
        return true;
    }
    const std::wstring text = wide(block);
    return WinHttpAddRequestHeaders(request_.get(), text.c_str(), static_cast<DWORD>(text.size()),
                                    WINHTTP_ADDREQ_FLAG_ADD) != FALSE;
}

bool HopRunner::readBody(HopResult& result) {
    Hop& hop = *hop_;
    for (;;) {
        {
            const std::lock_guard lock(hop.mutex);
            hop.length = 0;
        }
        // A read is asked for only once bytes are there: Wine's WinHTTP may otherwise wait for
        // them inside the read call, where no limit of ours can end the exchange.
        if (!WinHttpQueryDataAvailable(request_.get(), nullptr) ||
            !await(WINHTTP_CALLBACK_STATUS_DATA_AVAILABLE, Phase::Receiving)) {
            return false;
        }
        DWORD available = 0;
        {
            const std::lock_guard lock(hop.mutex);
            available = hop.length;
            hop.length = 0;
        }
        if (available == 0) {
            return true;
        }
        if (!WinHttpReadData(request_.get(), hop.buffer.data(),
                             std::min<DWORD>(available, kReadChunk), nullptr) ||
            !await(WINHTTP_CALLBACK_STATUS_READ_COMPLETE, Phase::Receiving)) {
            return false;
        }
        DWORD got = 0;
        {
            const std::lock_guard lock(hop.mutex);
            got = hop.length;
        }
        if (got == 0) {
            return true;
        }
        const std::size_t room = WinHttpRequest::kBodyCap - result.body.size();
        // Keeping what fits and reading no more ends the transfer; the kept part is the
        // answer.
        result.body.append(hop.buffer.data(), std::min<std::size_t>(got, room));
        if (got >= room) {
            return true;
        }
    }
}

HopResult HopRunner::run() {
    HopResult result;
    const Hop& hop = *hop_;
    const auto connected = [this] {
        const std::lock_guard lock(hop_->mutex);
        return hop_->connected;
    };
    connection_.reset(WinHttpConnect(exchange_.session, wide(url_.host).c_str(),
                                     static_cast<INTERNET_PORT>(url_.port), 0));
    if (!connection_.get()) {
        return result;
    }
    const bool secure = url_.scheme == "https";
    request_.reset(WinHttpOpenRequest(
        connection_.get(), wide(method_).c_str(), wide(url_.target).c_str(), nullptr,
        WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES, secure ? WINHTTP_FLAG_SECURE : 0));
    if (!request_.get()) {
        return result;
    }
    // From here the callback holds a reference to the hop until the handle closes.
    auto* reference = new HopReference(hop_);
    DWORD_PTR context = reinterpret_cast<DWORD_PTR>(reference);
    if (!WinHttpSetOption(request_.get(), WINHTTP_OPTION_CONTEXT_VALUE, &context, sizeof context)) {
        delete reference;
        return result;
    }
    // Redirects are followed here, not by WinHTTP, so that none leads to another server; no
    // cookie jar, no stored credentials, one connection per request.
    DWORD policy = WINHTTP_OPTION_REDIRECT_POLICY_NEVER;
    WinHttpSetOption(request_.get(), WINHTTP_OPTION_REDIRECT_POLICY, &policy, sizeof policy);
    DWORD disabled = WINHTTP_DISABLE_COOKIES | WINHTTP_DISABLE_REDIRECTS |
                     WINHTTP_DISABLE_AUTHENTICATION | WINHTTP_DISABLE_KEEP_ALIVE;
    WinHttpSetOption(request_.get(), WINHTTP_OPTION_DISABLE_FEATURE, &disabled, sizeof disabled);
    const WinHttpRequest::Settings& settings = exchange_.settings;
    WinHttpSetTimeouts(request_.get(), settings.resolveMs, settings.connectMs, settings.sendMs,
                       settings.receiveMs);
    if (!addHeaders()) {
        return result;
    }
    {
        const std::lock_guard lock(hop_->mutex);
        hop_->sent = body_;
    }
    void* data = hop.sent.empty() ? WINHTTP_NO_REQUEST_DATA : const_cast<char*>(hop.sent.data());
    const auto length = static_cast<DWORD>(hop.sent.size());
    if (!WinHttpSendRequest(request_.get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0, data, length, length,
                            0) ||
        !await(WINHTTP_CALLBACK_STATUS_SENDREQUEST_COMPLETE, Phase::Sending)) {
        result.connected = connected();
        return result;
    }
    result.connected = true;
    if (!WinHttpReceiveResponse(request_.get(), nullptr) ||
        !await(WINHTTP_CALLBACK_STATUS_HEADERS_AVAILABLE, Phase::Receiving)) {
        return result;
    }
    DWORD status = 0;
    DWORD size = sizeof status;
    WinHttpQueryHeaders(request_.get(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                        WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX);
    result.status = status;
    const auto header = [this](DWORD which) {
        DWORD bytes = 0;
        WinHttpQueryHeaders(request_.get(), which, WINHTTP_HEADER_NAME_BY_INDEX, nullptr, &bytes,
                            WINHTTP_NO_HEADER_INDEX);
        std::wstring text(bytes / sizeof(wchar_t) + 1, L'\0');
        bytes = static_cast<DWORD>(text.size() * sizeof(wchar_t));
        if (!WinHttpQueryHeaders(request_.get(), which, WINHTTP_HEADER_NAME_BY_INDEX, text.data(),
                                 &bytes, WINHTTP_NO_HEADER_INDEX)) {
            return std::wstring();
        }
        text.resize(bytes / sizeof(wchar_t));
        return text;
    };
    result.rawHeaders = header(WINHTTP_QUERY_RAW_HEADERS_CRLF);
    result.location = narrow(header(WINHTTP_QUERY_LOCATION));
    if (method_ != "HEAD" && !readBody(result)) {
        return result;
    }
    // A body that ended before its announced length is a broken answer, not a short one.
    DWORD announced = 0;
    size = sizeof announced;
    if (method_ != "HEAD" && result.body.size() < WinHttpRequest::kBodyCap &&
        WinHttpQueryHeaders(
            request_.get(), WINHTTP_QUERY_CONTENT_LENGTH | WINHTTP_QUERY_FLAG_NUMBER,
            WINHTTP_HEADER_NAME_BY_INDEX, &announced, &size, WINHTTP_NO_HEADER_INDEX) &&
        result.body.size() < announced) {
        return result;
    }
    result.end = HopEnd::Done;
    return result;
}

// The header lines of a raw header block, without its status line and empty lines.
std::vector<std::string> headerLinesOf(const std::wstring& raw) {
    std::vector<std::string> lines;
    const std::string block = narrow(raw);
    std::size_t start = block.find("\r\n");
    while (start != std::string::npos) {
        start += 2;
        const std::size_t end = block.find("\r\n", start);
        const std::string line = block.substr(start, end - start);
        if (!line.empty()) {
            lines.push_back(line);
        }
        start = end;
    }
    return lines;
}

// A session of its own for each request object, asynchronous, with WinHTTP's notifications.
// No agent name: the caller's User-Agent header is the only one. The proxy is the named one or
// none, never the system's settings.
HINTERNET openSession(const std::string& proxyName) {
    const std::wstring proxy = wide(proxyName);
    HINTERNET session = WinHttpOpen(
        nullptr, proxy.empty() ? WINHTTP_ACCESS_TYPE_NO_PROXY : WINHTTP_ACCESS_TYPE_NAMED_PROXY,
        proxy.empty() ? WINHTTP_NO_PROXY_NAME : proxy.c_str(), WINHTTP_NO_PROXY_BYPASS,
        WINHTTP_FLAG_ASYNC);
    if (session &&
        WinHttpSetStatusCallback(session, onStatus, WINHTTP_CALLBACK_FLAG_ALL_NOTIFICATIONS, 0) ==
            WINHTTP_INVALID_STATUS_CALLBACK) {
        WinHttpCloseHandle(session);
        return nullptr;
    }
    return session;
}

} // namespace

std::unique_ptr<WinHttpRequest> WinHttpRequest::create(const std::atomic<bool>* stop,
                                                       std::chrono::milliseconds transferLimit) {
    // Only HTTP and HTTPS are spoken; TLS stays at WinHTTP's defaults, which check the
    // certificate and the host name.
    HINTERNET session = openSession({});
    if (!session) {
        return nullptr;
    }
    return std::unique_ptr<WinHttpRequest>(new WinHttpRequest(session, stop, transferLimit));
}

WinHttpRequest::WinHttpRequest(void* session, const std::atomic<bool>* stop,
                               std::chrono::milliseconds transferLimit)
    : session_(session), stop_(stop),
      transferLimit_(std::max(transferLimit, std::chrono::milliseconds(0))) {}

WinHttpRequest::~WinHttpRequest() {
    WinHttpCloseHandle(static_cast<HINTERNET>(session_));
}

HttpAnswer WinHttpRequest::perform(std::string body) {
    const Settings& settings = this->settings();
    std::string method = openedMethod();
    std::optional<Url> url = parseUrl(openedUrl());
    if (!url || method.empty() || method.find_first_of(" \r\n") != std::string::npos) {
        return {};
    }
    const Url origin = *url;
    if (settings.proxy != sessionProxy_) {
        // WinHTTP takes the proxy from the session.
        HINTERNET session = openSession(settings.proxy);
        if (!session) {
            return {};
        }
        WinHttpCloseHandle(static_cast<HINTERNET>(session_));
        session_ = session;
        sessionProxy_ = settings.proxy;
    }
    const Exchange exchange{
        static_cast<HINTERNET>(session_),    stop_,           settings, transferLimit_.count() > 0,
        SteadyClock::now() + transferLimit_, requestHeaders()};
    for (int redirects = 0;; ++redirects) {
        HopResult hop = HopRunner(exchange, *url, method, body).run();
        if (hop.end != HopEnd::Done) {
            return {.failure = hop.connected ? HttpFailure::NoAnswer : HttpFailure::NoConnection};
        }
        if (redirectsEnabled() && isFollowedRedirect(hop.status) && !hop.location.empty()) {
            // A redirect to another scheme, host or port is not followed: the request headers
            // (the Referer holds the whole first URL, query and all) go to the first origin
            // only.
            url = resolveLocation(*url, hop.location);
            if (redirects == kMaxRedirects || !url || !url->sameOrigin(origin)) {
                return {.failure = HttpFailure::NoAnswer};
            }
            followRedirect(hop.status, method, body);
            continue;
        }
        return {.failure = HttpFailure::None,
                .status = static_cast<int>(hop.status),
                .body = std::move(hop.body),
                .headerLines = headerLinesOf(hop.rawHeaders)};
    }
}

std::unique_ptr<HttpRequest> makeWinHttpRequest(const std::atomic<bool>* stop,
                                                std::chrono::milliseconds transferLimit) {
    return WinHttpRequest::create(stop, transferLimit);
}

std::string webRequest(const Text& url, const WebRequestOptions& options) {
    return webRequest(url, options, [] { return WinHttpRequest::create(); });
}
