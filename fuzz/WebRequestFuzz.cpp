// The web request routine up to the wire, through a request object that records what it is
// asked and answers with fuzzed bytes: the URL on the request line is printable ASCII without a
// space, every outside byte of it encoded and every other kept; the header completion adds what
// is missing and only at the end; and the answer comes back unchanged, cookies merged.

#include "Property.h"
#include "core/chat/Utf8Conversion.h"
#include "core/chat/WebRequest.h"
#include "core/chat/WebRequestText.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// The fuzzed answer that the capturing request gives back to webRequest; kept apart so the test
// can compare what came out with what went in.
struct Answer {
    std::string body;
    Text headers;
    int status = 0;
};

// Records each call in order and answers from a copy of the Answer; it never reports a failure, so
// only the routine's handling of a completed exchange is exercised.
class CapturingRequest final : public HttpRequest {
public:
    explicit CapturingRequest(Answer answer) : answer_(std::move(answer)) {}

    void setTimeouts(int, int, int, int) override {}
    void setProxy(int, const Text&) override {}
    // Records the method and wire URL; the checks expect exactly one open and that it is
    // synchronous.
    void open(const Text& method, const Text& url, bool asynchronous) override {
        opened.emplace_back(method, url);
        FUZZ_CHECK(!asynchronous);
    }
    void setRedirectsEnabled(bool) override {}
    // Headers are kept in call order, since takeHeader below consumes them front to back and so
    // checks their order as well as their values.
    void setRequestHeader(const Text& name, const Text& value) override {
        headers.emplace_back(name, value);
    }
    // Both body kinds land in the one list, so the single-send check covers either path.
    void sendText(const Text& body) override { sent.push_back(body); }
    void sendBytes(const std::string& body) override { sent.push_back(body); }
    std::string responseBody() const override { return answer_.body; }
    Text allResponseHeaders() const override { return answer_.headers; }
    int status() const override { return answer_.status; }
    HttpFailure failure() const override { return HttpFailure::None; }

    std::vector<std::pair<Text, Text>> opened;
    std::vector<std::pair<Text, Text>> headers;
    std::vector<std::string> sent;

private:
    Answer answer_;
};

// Only upper-case hex digits pass, so an escape such as "%e4" fails the check.
bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

// Every byte of the URL's UTF-8 form that may stand on a request line stands there as it is;
// every other one is "%" and two upper-case hexadecimal digits.
void checkWireUrl(const Text& url, std::string_view wire) {
    // Nothing outside printable ASCII, and no space, may reach the request line.
    for (const char c : wire) {
        FUZZ_CHECK(c > ' ' && c < 0x7F);
    }
    std::size_t at = 0;
    // The URL is read as GBK and walked in its UTF-8 form; `at` advances through the wire in step,
    // one byte for a kept byte and three for an escape.
    for (const char c : utf8FromGbk(url)) {
        const auto byte = static_cast<unsigned char>(c);
        FUZZ_CHECK(at < wire.size());
        if (byte > ' ' && byte < 0x7F) {
            FUZZ_CHECK(wire[at] == c);
            ++at;
        } else {
            // substr keeps this safe at the end of the wire, and the length test comes before the
            // two digits are read; a space, for example, must appear as "%20".
            FUZZ_CHECK(wire.substr(at, 1) == "%" && at + 3 <= wire.size());
            FUZZ_CHECK(isHexDigit(wire[at + 1]) && isHexDigit(wire[at + 2]));
            FUZZ_CHECK(std::stoi(std::string(wire.substr(at + 1, 2)), nullptr, 16) == byte);
            at += 3;
        }
    }
    // The wire must end exactly where the URL does, so nothing may be appended.
    FUZZ_CHECK(at == wire.size());
}

// Reference decoder: each character adds six bits to the group, and a byte is taken whenever eight
// are pending. For "TWE=", T and W give 12 bits and emit 0x4D, E brings the pending bits to 10 and
// emits 0x61, giving "Ma"; the first "=" ends the decoding.
std::string base64Decode(std::string_view text) {
    static constexpr std::string_view kAlphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string bytes;
    unsigned group = 0;
    int bits = 0;
    for (const char c : text) {
        if (c == '=') {
            break;
        }
        const std::size_t value = kAlphabet.find(c);
        FUZZ_CHECK(value != std::string_view::npos);
        group = group << 6 | static_cast<unsigned>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes += static_cast<char>((group >> bits) & 0xFF);
        }
    }
    return bytes;
}

void checkBase64(std::string_view bytes) {
    const Text encoded = base64Encode(bytes);
    // The encoding is always padded to whole groups of four; 4 bytes give (4+2)/3*4 = 8
    // characters.
    FUZZ_CHECK(encoded.size() == (bytes.size() + 2) / 3 * 4);
    FUZZ_CHECK(base64Decode(encoded) == bytes);
}

void checkTextHelpers(std::string_view text, std::string_view left, std::string_view right) {
    const Text name = headerName(text);
    const Text value = headerValue(text);
    // Without a colon, header name and value are both empty; with one, the name holds no colon at
    // a character start and both are trimmed.
    if (findText(text, ":") < 0) {
        FUZZ_CHECK(name.empty() && value.empty());
    } else {
        FUZZ_CHECK(!holdsAtCharacter(name, ":"));
        FUZZ_CHECK(trimSpaces(name) == name && trimSpaces(value) == value);
    }
    const Text before = textBefore(text, right, 1, false);
    FUZZ_CHECK(text.substr(0, before.size()) == before);
    // The text before the right marker may contain it only when the marker ends in a lone lead
    // byte, because such a marker can match out of step with the characters.
    FUZZ_CHECK(!holdsAtCharacter(before, right) || endsInLoneLeadByte(right));
    // What lies between the markers lies in the text between them.
    const Text between = textBetween(text, left, right, 1, false);
    if (!between.empty() && left.find("#") == std::string_view::npos &&
        right.find("#") == std::string_view::npos) {
        FUZZ_CHECK(Text(text).find(Text(left) + between + Text(right)) != Text::npos);
    }
}

// findText counts positions from 1 and returns -1 on a miss, so a result above 0 means the mark
// was found.
bool holdsHeaderMark(const Text& headers, std::string_view mark) {
    return findText(headers, mark) > 0;
}

} // namespace

// Inputs are taken in a fixed order, so reordering these calls changes what every stored corpus
// input means.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    WebRequestOptions options;
    if (input.ConsumeBool()) {
        // The range extends past 0..7 on both sides so that out-of-range methods are exercised;
        // the check on the request line expects them to be sent as method 0.
        options.method = input.ConsumeIntegralInRange<int>(-2, 9);
    }
    const Text url = input.ConsumeRandomLengthString(256);
    const bool headersGiven = input.ConsumeBool();
    const Text headersBefore = input.ConsumeRandomLengthString(256);
    Text extraHeaders = headersBefore;
    // Completion writes into this copy; headersBefore keeps the original for the prefix check.
    if (headersGiven) {
        options.extraHeaders = &extraHeaders;
    }
    const bool cookiesGiven = input.ConsumeBool();
    const Text cookiesBefore = input.ConsumeRandomLengthString(128);
    Text sendCookies = cookiesBefore;
    // This nine-byte start value must be replaced: the size check at the end fails if it survives
    // an answer whose headers are shorter than that.
    Text receivedCookies = "untouched";
    Text responseHeaders;
    int status = -1;
    if (cookiesGiven) {
        options.sendCookies = &sendCookies;
    }
    options.receivedCookies = &receivedCookies;
    options.responseHeaders = &responseHeaders;
    options.statusCode = &status;
    if (input.ConsumeBool()) {
        options.autoMergeCookies = input.ConsumeBool();
    }
    options.proxyAddress = input.ConsumeRandomLengthString(16);
    options.proxyUser = input.ConsumeRandomLengthString(16);
    options.proxyPassword = input.ConsumeRandomLengthString(16);
    if (input.ConsumeBool()) {
        options.proxyAuthMode = input.ConsumeIntegralInRange<int>(0, 2);
    }
    options.byteBody = input.ConsumeRandomLengthString(16);
    options.textBody = input.ConsumeRandomLengthString(16);
    Answer answer;
    answer.status = input.ConsumeIntegral<int>();
    answer.headers = input.ConsumeRandomLengthString(512);
    answer.body = input.ConsumeRemainingBytesAsString();

    // The constructor takes the Answer by value, so `answer` remains for comparison afterwards.
    CapturingRequest request(answer);
    options.requestObject = &request;
    const std::string body = webRequest(url, options, nullptr);

    // The request line.
    const int method = options.method.value_or(0);
    FUZZ_CHECK(request.opened.size() == 1);
    FUZZ_CHECK(request.opened[0].first == httpMethodName(method >= 0 && method <= 7 ? method : 0));
    const Text& wire = request.opened[0].second;
    checkWireUrl(url, wire);
    FUZZ_CHECK(wire == requestLineUrl(url));

    // The headers: completion only adds, at the end, what is missing.
    const bool post = method == 1;
    // When the caller gave no headers, this text is empty.
    const Text& completed = headersGiven ? extraHeaders : Text();
    if (headersGiven) {
        for (const std::string_view mark :
             {"Accept:", "Referer:", "Accept-Language:", "User-Agent:"}) {
            FUZZ_CHECK(holdsHeaderMark(completed, mark));
        }
        if (post) {
            // For POST the lower-case spelling must be gone, so the given text may have been
            // rewritten; for that reason the prefix check is made only for other methods.
            FUZZ_CHECK(holdsHeaderMark(completed, "Content-Type:"));
            FUZZ_CHECK(!holdsHeaderMark(completed, "content-type"));
        } else if (!headersBefore.empty()) {
            // Completion only appends: the given headers still lead the text unchanged.
            FUZZ_CHECK(completed.compare(0, headersBefore.size(), headersBefore) == 0);
        }
    }
    std::size_t next = 0;
    // Consumes the next recorded header, so the order is fixed: Proxy-Authorization first, then
    // Cookie, then the defaults.
    const auto takeHeader = [&request, &next](std::string_view name) {
        FUZZ_CHECK(next < request.headers.size() && request.headers[next].first == name);
        return request.headers[next++].second;
    };
    // An unset mode counts as 1; the header is expected only with both an address and a user.
    const bool proxyAuthorization = !options.proxyAddress->empty() && !options.proxyUser->empty() &&
                                    options.proxyAuthMode.value_or(1) == 1;
    if (proxyAuthorization) {
        const Text value = takeHeader("Proxy-Authorization");
        FUZZ_CHECK(value.compare(0, 6, "Basic ") == 0);
        // The value is "Basic " followed by the base64 of user:password; user "a" with password
        // "b" gives "Basic YTpi".
        FUZZ_CHECK(base64Decode(std::string_view(value).substr(6)) ==
                   *options.proxyUser + ":" + *options.proxyPassword);
    }
    if (cookiesGiven) {
        FUZZ_CHECK(takeHeader("Cookie") == cookiesBefore);
    }
    if (!headersGiven) {
        // Only the URL came from outside: it goes as it went on the wire, and each default after
        // it is there unless the URL itself holds the header's mark.
        FUZZ_CHECK(takeHeader("Accept") == "*/*");
        const Text referer = takeHeader("Referer");
        FUZZ_CHECK(referer == (post ? replaceAll(wire, "content-type", "Content-Type") : wire));
        const std::pair<std::string_view, std::string_view> defaults[] = {
            {"Accept-Language", "zh-cn"},
            {"User-Agent", "Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)"},
            {"Content-Type", "application/x-www-form-urlencoded"}};
        for (const auto& [name, value] : defaults) {
            if (name == "Content-Type" && !post) {
                continue;
            }
            // A default missing from its place is allowed only when the referer, that is the URL,
            // already holds "Name:".
            if (next < request.headers.size() && request.headers[next].first == name) {
                FUZZ_CHECK(takeHeader(name) == value);
            } else {
                FUZZ_CHECK(holdsHeaderMark(referer, Text(name) + ":"));
            }
        }
    }
    // Any header past those checked above must have a non-empty name that appears in the completed
    // header text.
    for (std::size_t i = next; i < request.headers.size(); ++i) {
        FUZZ_CHECK(!request.headers[i].first.empty());
        FUZZ_CHECK(holdsAtCharacter(completed, request.headers[i].first));
    }
    FUZZ_CHECK(request.sent.size() == 1);
    // Exactly one send: the byte body wins when it is non-empty, and otherwise the text body is
    // sent, even if empty.
    FUZZ_CHECK(request.sent[0] ==
               (options.byteBody->empty() ? *options.textBody : *options.byteBody));

    // The answer.
    FUZZ_CHECK(body == answer.body);
    FUZZ_CHECK(responseHeaders == answer.headers);
    FUZZ_CHECK(status == answer.status);
    // Merging defaults to on; when it is on and cookies were given, the received cookies equal the
    // merged send cookies.
    if (cookiesGiven && options.autoMergeCookies.value_or(true)) {
        FUZZ_CHECK(receivedCookies == sendCookies);
    } else {
        FUZZ_CHECK(sendCookies == cookiesBefore);
        // Otherwise the send cookies stay as given, and the received cookies are at most one line
        // drawn from the answer headers.
        FUZZ_CHECK(receivedCookies.size() <= answer.headers.size());
        FUZZ_CHECK(!holdsAtCharacter(receivedCookies, "\r\n"));
    }

    // The fuzzed answer bytes serve again as inputs to the base64 and text helpers, with the proxy
    // user and password used as markers.
    checkBase64(answer.body);
    checkTextHelpers(answer.headers, *options.proxyUser, *options.proxyPassword);
    return 0;
}
