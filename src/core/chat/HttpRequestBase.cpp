/*
 * Implements the library-independent part of HttpRequest. Settings persist across exchanges, open
 * starts a request and drops the old headers, and headers are checked and collected in UTF-8. Each
 * send forgets the previous answer before the derived class's perform runs the exchange. GBK texts
 * from callers are converted to UTF-8 on the way in, and response headers are converted back to
 * GBK on the way out.
 */
#include "core/chat/HttpRequestBase.h"

#include "core/chat/HttpHeaders.h"
#include "core/common/GbkCodec.h"

#include <algorithm>

void HttpRequestBase::setTimeouts(int resolveMs, int connectMs, int sendMs, int receiveMs) {
    // Negative values are clamped to 0, which here means no limit.
    settings_.resolveMs = std::max(resolveMs, 0);
    settings_.connectMs = std::max(connectMs, 0);
    settings_.sendMs = std::max(sendMs, 0);
    settings_.receiveMs = std::max(receiveMs, 0);
}

void HttpRequestBase::setProxy(int setting, const Text& address) {
    // Any setting other than kNamedProxy clears the proxy, so the next exchange goes direct.
    settings_.proxy = setting == kNamedProxy ? utf8FromGbk(address) : std::string();
}

void HttpRequestBase::open(const Text& method, const Text& url, bool asynchronous) {
    // Only synchronous exchanges are offered.
    opened_ = !asynchronous;
    // After an asynchronous open the object stays closed, so later headers and sends are ignored.
    if (!opened_) {
        return;
    }
    method_ = utf8FromGbk(method);
    url_ = utf8FromGbk(url);
    headers_.clear();
    answer_ = {};
}

void HttpRequestBase::setRedirectsEnabled(bool enabled) {
    redirects_ = enabled;
}

void HttpRequestBase::setRequestHeader(const Text& name, const Text& value) {
    std::string wireName = utf8FromGbk(name);
    std::string wireValue = utf8FromGbk(value);
    // The check runs on the converted text, so it sees the bytes that will go out; an invalid
    // header, or one set before a synchronous open, is silently dropped.
    if (opened_ && isValidHeader(wireName, wireValue)) {
        headers_.emplace_back(std::move(wireName), std::move(wireValue));
    }
}

void HttpRequestBase::sendText(const Text& body) {
    send(utf8FromGbk(body));
}

void HttpRequestBase::sendBytes(const std::string& body) {
    send(body);
}

Text HttpRequestBase::allResponseHeaders() const {
    std::string block;
    for (const std::string& line : answer_.headerLines) {
        block += line;
        block += "\r\n";
    }
    // Each stored line gets its "\r\n" back before the block is converted.
    return gbkFromUtf8(block);
}

void HttpRequestBase::send(std::string body) {
    // The answer is reset first, so a send on an unopened object leaves NotSent, status 0 and
    // empty texts rather than the previous response.
    answer_ = {};
    if (!opened_) {
        return;
    }
    answer_ = perform(std::move(body));
}
