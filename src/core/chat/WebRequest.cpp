/*
 * Performs one HTTP exchange through an HttpRequest object. webRequest picks the caller's object
 * or a factory-made one, applies timeouts, proxy and proxy credentials, and opens the encoded URL.
 * It then completes and sets the header lines, sends a byte or text body, reads back body, headers
 * and status, and pulls cookies out of the Set-Cookie lines. The helpers above it only shape text
 * for that path.
 */
#include "core/chat/WebRequest.h"

#include "core/chat/CookieMerging.h"
#include "core/chat/Utf8Conversion.h"
#include "core/chat/WebRequestText.h"

#include <array>
#include <climits>

namespace {

constexpr int kDefaultTimeoutMs = 15'000;
constexpr int kKeepObjectTimeouts = -1;
constexpr char kDefaultUserAgent[] = "Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)";

constexpr std::array<const char*, 8> kMethodNames = {"GET",     "POST",   "HEAD",  "PUT",
                                                     "OPTIONS", "DELETE", "TRACE", "CONNECT"};

bool contains(const Text& text, std::string_view part) {
    // findText counts positions from 1, so any positive result means the part occurs.
    return findText(text, part) > 0;
}

int timeoutMs(int seconds) {
    if (seconds < 1) {
        return kDefaultTimeoutMs;
    }
    // Example: 30 gives 30000; anything above INT_MAX / 1000 (2147483) is held at INT_MAX instead
    // of overflowing.
    return seconds > INT_MAX / 1000 ? INT_MAX : seconds * 1000;
}

// Each default is added only when its name is absent, each on its own line led by "\r\n"; Referer
// gets the URL as encoded for the request line.
void completeHeaders(Text& headers, const Text& url, int method) {
    if (headers.empty()) {
        headers = "Accept: */*";
    } else if (!contains(headers, "Accept:")) {
        headers += "\r\nAccept: */*";
    }
    if (!contains(headers, "Referer:")) {
        headers += "\r\nReferer: " + url;
    }
    if (!contains(headers, "Accept-Language:")) {
        headers += "\r\nAccept-Language: zh-cn";
    }
    if (!contains(headers, "User-Agent:")) {
        headers += std::string("\r\nUser-Agent: ") + kDefaultUserAgent;
    }
    if (method == static_cast<int>(HttpMethod::Post)) {
        // Rewritten so that a lowercase content-type line is matched by the check below and no
        // second Content-Type is added.
        headers = replaceAll(headers, "content-type", "Content-Type");
        if (!contains(headers, "Content-Type:")) {
            headers += "\r\nContent-Type: application/x-www-form-urlencoded";
        }
    }
}

void setHeaderLine(HttpRequest& request, std::string_view line) {
    const Text name = headerName(line);
    // A line with no colon, or one that starts with a colon, has an empty name and is skipped.
    if (!name.empty()) {
        request.setRequestHeader(name, headerValue(line));
    }
}

void setHeaderLines(HttpRequest& request, const Text& headers) {
    // Text without a line break is taken as a single header line.
    if (!contains(headers, "\r\n")) {
        setHeaderLine(request, headers);
        return;
    }
    for (const Text& line : splitText(headers, "\r\n")) {
        if (!line.empty()) {
            setHeaderLine(request, line);
        }
    }
}

Text cookiesSetBy(const Text& responseHeaders) {
    Text cookies;
    for (const Text& line : splitText(responseHeaders, "\r\n")) {
        // Only lines whose text before the first ": " is exactly Set-Cookie count.
        if (textBefore(line, ": ", 1, false) != "Set-Cookie") {
            continue;
        }
        // The name=value pair before the first attribute.
        const Text item = contains(line, ";")
                              ? trimSpaces(textBetween(line, "Set-Cookie:", ";", 1, false))
                              : trimSpaces(replaceAll(line, "Set-Cookie:", "", true));
        cookies += item + "; ";
    }
    if (!cookies.empty()) {
        // Drops the separator after the last pair: "Set-Cookie: a=1; Path=/" and "Set-Cookie: b=2"
        // give "a=1; b=2".
        cookies.resize(cookies.size() - 2);
    }
    return cookies;
}

} // namespace

Text httpMethodName(int method) {
    return method >= 0 && method < static_cast<int>(kMethodNames.size()) ? kMethodNames[method]
                                                                         : kMethodNames[0];
}

Text requestLineUrl(const Text& url) {
    return percentEncoded(utf8FromGbk(url),
                          [](unsigned char byte) { return byte > 0x20 && byte < 0x7F; });
}

std::string webRequest(const Text& url, const WebRequestOptions& options,
                       const HttpRequestFactory& createRequest) {
    const bool autoMergeCookies = options.autoMergeCookies.value_or(true);
    int method = options.method.value_or(0);
    // Method numbers out of range fall back to GET, as httpMethodName also does.
    if (method < 0 || method >= static_cast<int>(kMethodNames.size())) {
        method = 0;
    }

    // ownRequest keeps a factory-made object alive until the function returns; a caller's object
    // is only borrowed.
    std::unique_ptr<HttpRequest> ownRequest;
    HttpRequest* request = options.requestObject;
    if (!request) {
        ownRequest = createRequest ? createRequest() : nullptr;
        request = ownRequest.get();
    }
    if (!request) {
        if (options.failure) {
            *options.failure = HttpFailure::NotSent;
        }
        return {};
    }

    const int timeoutSeconds = options.timeoutSeconds.value_or(0);
    // -1 leaves the object's timeouts alone. Every other value, other negatives included, goes
    // through timeoutMs and sets all four timeouts alike.
    if (timeoutSeconds != kKeepObjectTimeouts) {
        const int t = timeoutMs(timeoutSeconds);
        request->setTimeouts(t, t, t, t);
    }
    const Text proxyAddress = options.proxyAddress.value_or(Text());
    if (!proxyAddress.empty()) {
        request->setProxy(HttpRequest::kNamedProxy, proxyAddress);
    }

    // The URL is encoded once, and that form is also what the Referer header carries: a line
    // break typed into a query can neither break the request line nor start a header.
    const Text wireUrl = requestLineUrl(url);
    request->open(httpMethodName(method), wireUrl, false);

    const Text proxyUser = options.proxyUser.value_or(Text());
    // Basic credentials go out only with a proxy address, a non-empty user and mode 1. The
    // password may be empty, which gives "user:".
    if (!proxyAddress.empty() && !proxyUser.empty() && options.proxyAuthMode.value_or(1) == 1) {
        const Text credentials = proxyUser + ":" + options.proxyPassword.value_or(Text());
        request->setRequestHeader("Proxy-Authorization", "Basic " + base64Encode(credentials));
    }
    if (options.noRedirect.value_or(false)) {
        request->setRedirectsEnabled(false);
    }
    // Certificates are always verified: the object offers no way to ignore their errors.

    Text ownHeaders;
    Text& headers = options.extraHeaders ? *options.extraHeaders : ownHeaders;
    completeHeaders(headers, wireUrl, method);
    // Any given cookie text, an empty one included, is passed on as the Cookie header.
    if (options.sendCookies) {
        request->setRequestHeader("Cookie", *options.sendCookies);
    }
    setHeaderLines(*request, headers);

    // An empty byte body counts as absent, so the text body (empty when left out) is sent instead.
    if (options.byteBody && !options.byteBody->empty()) {
        request->sendBytes(*options.byteBody);
    } else {
        request->sendText(options.textBody.value_or(Text()));
    }

    std::string body = request->responseBody();
    const Text responseHeaders = request->allResponseHeaders();
    const int status = request->status();
    Text receivedCookies = cookiesSetBy(responseHeaders);
    // Merging needs the cookies that were sent; without them the received cookies stand alone.
    if (autoMergeCookies && options.sendCookies) {
        receivedCookies = mergeCookies(*options.sendCookies, receivedCookies);
    }
    // Each output is written only when its pointer was given.
    if (options.responseHeaders) {
        *options.responseHeaders = responseHeaders;
    }
    if (options.statusCode) {
        *options.statusCode = status;
    }
    if (options.failure) {
        *options.failure = request->failure();
    }
    if (options.receivedCookies) {
        *options.receivedCookies = receivedCookies;
    }
    return body;
}
