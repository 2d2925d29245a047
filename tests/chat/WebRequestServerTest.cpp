// The web request routine over the platform's request object (libcurl, WinHTTP) against real
// servers on 127.0.0.1.

#include "LocalHttpServer.h"
#include "PlatformHttpRequest.h"
#include "core/chat/WebRequest.h"
#include "core/chat/WebRequestText.h"
#include "core/common/GbkCodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <ostream>
#include <string_view>
#include <thread>
#include <utility>

namespace {

using std::chrono::milliseconds;
using SteadyClock = std::chrono::steady_clock;

// Answers every request with the same bytes.
LocalHttpServer::Handler answering(std::string answer) {
    return [answer](const ReceivedRequest&, LocalHttpServer::Reply& reply) { reply.send(answer); };
}

TEST(WebRequestServerTest, TwoSetCookieLinesGiveTheTwoPairs) {
    LocalHttpServer server(answering(LocalHttpServer::response(
        200, "ok", "Set-Cookie: sid=abc; Path=/; HttpOnly\r\nSet-Cookie: theme=dark\r\n")));
    Text sent = "theme=light; lang=zh";
    Text received;
    Text headers;
    EXPECT_EQ(webRequest(server.url("/"), {.sendCookies = &sent,
                                           .receivedCookies = &received,
                                           .responseHeaders = &headers}),
              "ok");
    EXPECT_EQ(received, "sid=abc; theme=dark; lang=zh");
    EXPECT_EQ(sent, received);
    EXPECT_NE(headers.find("Set-Cookie: theme=dark\r\n"), Text::npos);
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].headerValues("Cookie"),
              std::vector<std::string>{"theme=light; lang=zh"});
}

TEST(WebRequestServerTest, CookiesOfTheResponseAloneWhenNoneWereSent) {
    LocalHttpServer server(answering(LocalHttpServer::response(
        200, "", "Set-Cookie: sid=abc; Path=/\r\nSet-Cookie: theme=dark\r\n")));
    Text received;
    webRequest(server.url("/"), {.receivedCookies = &received});
    EXPECT_EQ(received, "sid=abc; theme=dark");
    EXPECT_TRUE(server.requests()[0].headerValues("Cookie").empty());
}

TEST(WebRequestServerTest, PostCarriesTheDefaultHeadersOnTheWire) {
    LocalHttpServer server(answering(LocalHttpServer::response(200, "")));
    const std::string url = server.url("/form?x=1");
    Text sent;
    webRequest(url, {.method = 1, .sendCookies = &sent});
    ASSERT_EQ(server.requests().size(), 1u);
    const ReceivedRequest request = server.requests()[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/form?x=1");
    EXPECT_EQ(request.headerValues("Accept"), std::vector<std::string>{"*/*"});
    EXPECT_EQ(request.headerValues("Referer"), std::vector<std::string>{url});
    EXPECT_EQ(request.headerValues("Accept-Language"), std::vector<std::string>{"zh-cn"});
    EXPECT_EQ(request.headerValues("User-Agent"),
              std::vector<std::string>{"Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)"});
    EXPECT_EQ(request.headerValues("Content-Type"),
              std::vector<std::string>{"application/x-www-form-urlencoded"});
    EXPECT_EQ(request.headerValues("Content-Length"), std::vector<std::string>{"0"});
    EXPECT_EQ(request.headerValues("Cookie"), std::vector<std::string>{""});
    EXPECT_TRUE(request.headerValues("Expect").empty());
}

TEST(WebRequestServerTest, HeadersOfTheCallerGoOutAsSetAndNothingIsAddedBesideThem) {
    LocalHttpServer server(answering(LocalHttpServer::response(200, "")));
    Text extra = "X-Accept: foo\r\naccept: text/html";
    webRequest(server.url("/"), {.extraHeaders = &extra});
    const ReceivedRequest request = server.requests().at(0);
    EXPECT_EQ(request.headerValues("X-Accept"), std::vector<std::string>{"foo"});
    // "X-Accept:" counts as an Accept line, so no default one; the lowercase one goes as given.
    EXPECT_EQ(request.headerValues("accept"), std::vector<std::string>{"text/html"});
    EXPECT_NE(request.head.find("\r\naccept: text/html"), std::string::npos);
}

TEST(WebRequestServerTest, PrintableQueryCharactersReachTheServerAsTyped) {
    LocalHttpServer server(answering(LocalHttpServer::response(200, "")));
    std::string printable;
    for (char c = '!'; c <= '~'; ++c) {
        // "#" starts the fragment, which stays with the client.
        if (c != '#') {
            printable += c;
        }
    }
    int status = 0;
    webRequest(server.url("/q?") + printable + "#fragment", {.statusCode = &status});
    EXPECT_EQ(status, 200);
    ASSERT_EQ(server.requests().size(), 1u);
    if (runningUnderWine()) {
        // Wine's WinHTTP escapes these bytes even when asked not to; Windows' sends them as
        // given.
        EXPECT_EQ(server.requests()[0].target,
                  "/q?!%22$%&'()*+,-./0123456789:;%3C=%3E?@ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                  "%5B%5C%5D%5E_%60abcdefghijklmnopqrstuvwxyz%7B%7C%7D~");
        return;
    }
    EXPECT_EQ(server.requests()[0].target, "/q?" + printable);
}

TEST(WebRequestServerTest, TextBodyGoesAsUtf8AndByteBodyAsItIs) {
    LocalHttpServer server(answering(LocalHttpServer::response(200, "")));
    webRequest(server.url("/t"), {.method = 1, .textBody = "中文 body"_gbk});
    const std::string bytes("\x00\x01\xFE\xFF", 4);
    webRequest(server.url("/b"), {.method = 3, .textBody = Text("ignored"), .byteBody = bytes});
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].body, "\xE4\xB8\xAD\xE6\x96\x87 body");
    EXPECT_EQ(requests[1].method, "PUT");
    EXPECT_EQ(requests[1].body, bytes);
    // Only a content type the caller gave is sent with a byte body.
    EXPECT_TRUE(requests[1].headerValues("Content-Type").empty());
}

TEST(WebRequestServerTest, MethodsGoOnTheRequestLineByNumber) {
    LocalHttpServer server(answering(LocalHttpServer::response(200, "")));
    for (const int method : {0, 2, 4, 5, 6, 9}) {
        webRequest(server.url("/"), {.method = method});
    }
    std::vector<std::string> methods;
    for (const ReceivedRequest& request : server.requests()) {
        methods.push_back(request.method);
    }
    std::sort(methods.begin(), methods.end());
    EXPECT_EQ(methods,
              (std::vector<std::string>{"DELETE", "GET", "GET", "HEAD", "OPTIONS", "TRACE"}));
}

class RedirectTest : public ::testing::Test {
protected:
    LocalHttpServer server{[](const ReceivedRequest& request, LocalHttpServer::Reply& reply) {
        if (request.target == "/from") {
            reply.send(LocalHttpServer::response(302, "moved", "Location: /to\r\n"));
        } else if (request.target == "/elsewhere") {
            reply.send(LocalHttpServer::response(302, "", "Location: file:///etc/hostname\r\n"));
        } else {
            reply.send(LocalHttpServer::response(200, "arrived", "Set-Cookie: at=to\r\n"));
        }
    }};
    Text headers;
    int status = 0;
};

TEST_F(RedirectTest, IsFollowedByDefault) {
    EXPECT_EQ(webRequest(server.url("/from"), {.responseHeaders = &headers, .statusCode = &status}),
              "arrived");
    EXPECT_EQ(status, 200);
    // The headers are those of the final answer only.
    EXPECT_EQ(headers.find("Location"), Text::npos);
    EXPECT_NE(headers.find("Set-Cookie: at=to\r\n"), Text::npos);
}

TEST_F(RedirectTest, IsNotFollowedWithNoRedirect) {
    EXPECT_EQ(webRequest(server.url("/from"),
                         {.responseHeaders = &headers, .statusCode = &status, .noRedirect = true}),
              "moved");
    EXPECT_EQ(status, 302);
    EXPECT_NE(headers.find("Location: /to\r\n"), Text::npos);
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(RedirectTest, ToAnotherSchemeThanHttpIsRefused) {
    EXPECT_EQ(webRequest(server.url("/elsewhere"), {.statusCode = &status}), "");
    EXPECT_EQ(status, 0);
}

// Redirects between two servers on 127.0.0.1. The first answers "/from?key=secret" with the
// row's status and Location ({first} and {second} stand for the two servers' ports) and
// anything else with "arrived"; the second answers everything. A POST carries the key in its
// URL and so in its Referer: only a redirect on the first URL's scheme, host and port is
// followed, and the second server never hears of the request, not even by a connection.
struct CrossRedirectCase {
    const char* name;
    int status;
    const char* location;
    const char* methodAtTarget; // the method of the followed request; null when not followed
};

std::ostream& operator<<(std::ostream& out, const CrossRedirectCase& row) {
    return out << row.name;
}

class CrossOriginRedirect : public ::testing::TestWithParam<CrossRedirectCase> {
protected:
    static std::string replaced(std::string text, const std::string& mark, const std::string& by) {
        for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at)) {
            text.replace(at, mark.size(), by);
            at += by.size();
        }
        return text;
    }

    std::string location() const {
        return replaced(replaced(GetParam().location, "{first}", std::to_string(first.port())),
                        "{second}", std::to_string(second.port()));
    }

    LocalHttpServer second{answering(LocalHttpServer::response(200, "the other server"))};
    LocalHttpServer first{[this](const ReceivedRequest& request, LocalHttpServer::Reply& reply) {
        if (request.target.rfind("/from", 0) == 0) {
            reply.send(LocalHttpServer::response(GetParam().status, "moved",
                                                 "Location: " + location() + "\r\n"));
        } else {
            reply.send(LocalHttpServer::response(200, "arrived"));
        }
    }};
};

TEST_P(CrossOriginRedirect, isFollowedOnTheSameOriginOnly) {
    const CrossRedirectCase& row = GetParam();
    const std::string url = first.url("/from?key=secret");
    int status = -1;
    Text headers = "unchanged";
    const std::string body = webRequest(url, {.method = static_cast<int>(HttpMethod::Post),
                                              .textBody = Text("q=1"),
                                              .responseHeaders = &headers,
                                              .statusCode = &status});
    EXPECT_EQ(second.requests().size(), 0u);
    EXPECT_EQ(second.connections(), 0);
    const std::vector<ReceivedRequest> requests = first.requests();
    if (!row.methodAtTarget) {
        // A failed request.
        EXPECT_EQ(body, "");
        EXPECT_EQ(status, 0);
        EXPECT_EQ(headers, "");
        EXPECT_EQ(requests.size(), 1u);
        return;
    }
    EXPECT_EQ(body, "arrived");
    EXPECT_EQ(status, 200);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].target, "/to");
    EXPECT_EQ(requests[1].method, row.methodAtTarget);
    EXPECT_EQ(requests[1].body, std::string(row.methodAtTarget) == "POST" ? "q=1" : "");
    EXPECT_EQ(requests[1].headerValues("Referer"), std::vector<std::string>{url});
}

INSTANTIATE_TEST_SUITE_P(
    WebRequestServerTest, CrossOriginRedirect,
    ::testing::Values(
        CrossRedirectCase{"path_on_the_same_server", 302, "/to", "GET"},
        CrossRedirectCase{"whole_url_of_the_same_server", 301, "http://127.0.0.1:{first}/to",
                          "GET"},
        CrossRedirectCase{"same_server_in_capitals", 302, "HTTP://127.0.0.1:{first}/to", "GET"},
        CrossRedirectCase{"see_other_on_the_same_server", 303, "/to", "GET"},
        CrossRedirectCase{"temporary_keeps_the_post", 307, "/to", "POST"},
        CrossRedirectCase{"permanent_keeps_the_post", 308, "/to", "POST"},
        CrossRedirectCase{"another_port", 302, "http://127.0.0.1:{second}/to", nullptr},
        CrossRedirectCase{"another_port_keeping_the_post", 307, "http://127.0.0.1:{second}/to",
                          nullptr},
        CrossRedirectCase{"another_port_without_a_scheme", 302, "//127.0.0.1:{second}/to", nullptr},
        CrossRedirectCase{"first_server_as_user_name", 302,
                          "http://127.0.0.1:{first}@127.0.0.1:{second}/to", nullptr},
        CrossRedirectCase{"another_host_name_for_the_same_server", 302,
                          "http://localhost:{first}/to", nullptr},
        CrossRedirectCase{"another_scheme_on_the_same_port", 302, "https://127.0.0.1:{first}/to",
                          nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// A server that redirects to itself for ever ends as a failed request after ten redirects.
TEST(WebRequestServerTest, EndlessRedirectsOnTheSameServerFail) {
    LocalHttpServer server([](const ReceivedRequest& request, LocalHttpServer::Reply& reply) {
        reply.send(
            LocalHttpServer::response(302, "again", "Location: " + request.target + "x\r\n"));
    });
    int status = -1;
    EXPECT_EQ(webRequest(server.url("/"), {.statusCode = &status}), "");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(server.requests().size(), 11u);
}

TEST(WebRequestServerTest, OnlyHttpAndHttpsAreSpoken) {
    int status = -1;
    EXPECT_EQ(webRequest("file:///etc/hostname", {.statusCode = &status}), "");
    EXPECT_EQ(status, 0);
}

TEST(WebRequestServerTest, OneSecondTimeoutAgainstAThreeSecondDelayGivesEmptyInAboutASecond) {
    LocalHttpServer server([](const ReceivedRequest&, LocalHttpServer::Reply& reply) {
        if (reply.pause(3000)) {
            reply.send(LocalHttpServer::response(200, "late"));
        }
    });
    Text headers = "untouched";
    int status = -1;
    const auto start = SteadyClock::now();
    const std::string body =
        webRequest(server.url("/slow"),
                   {.responseHeaders = &headers, .statusCode = &status, .timeoutSeconds = 1});
    const auto elapsed = std::chrono::duration_cast<milliseconds>(SteadyClock::now() - start);
    EXPECT_EQ(body, "");
    EXPECT_EQ(headers, "");
    EXPECT_EQ(status, 0);
    EXPECT_GE(elapsed, milliseconds(950));
    EXPECT_LT(elapsed, milliseconds(1500));
}

TEST(WebRequestServerTest, StallInTheMiddleOfTheBodyTimesOut) {
    LocalHttpServer server([](const ReceivedRequest&, LocalHttpServer::Reply& reply) {
        reply.send("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nhalf");
        reply.pause(3000);
    });
    const auto start = SteadyClock::now();
    EXPECT_EQ(webRequest(server.url("/"), {.timeoutSeconds = 1}), "");
    EXPECT_LT(SteadyClock::now() - start, milliseconds(1500));
}

TEST(WebRequestServerTest, ServerThatDripsOneByteEveryTwoSecondsIsCutOffAtTheTransferLimit) {
    LocalHttpServer server([](const ReceivedRequest&, LocalHttpServer::Reply& reply) {
        // Eight bytes over 16 s: were the limit missing, the test would fail, not hang.
        reply.send("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n");
        for (int i = 0; i < 8 && reply.send("x") && reply.pause(2000); ++i) {
        }
    });
    const auto request = makePlatformRequest(nullptr, std::chrono::seconds(3));
    ASSERT_TRUE(request);
    Text headers = "untouched";
    int status = -1;
    const auto start = SteadyClock::now();
    // The gaps stay well inside the 15 s time-outs; only the limit ends the exchange.
    EXPECT_EQ(webRequest(server.url("/drip"), {.responseHeaders = &headers,
                                               .statusCode = &status,
                                               .requestObject = request.get()}),
              "");
    const auto elapsed = SteadyClock::now() - start;
    EXPECT_EQ(headers, "");
    EXPECT_EQ(status, 0);
    EXPECT_GE(elapsed, milliseconds(2900));
    EXPECT_LT(elapsed, milliseconds(3500));
}

TEST(WebRequestServerTest, ErrorStatusComesWithItsBody) {
    LocalHttpServer server(answering(LocalHttpServer::response(500, "boom")));
    int status = 0;
    EXPECT_EQ(webRequest(server.url("/"), {.statusCode = &status}), "boom");
    EXPECT_EQ(status, 500);
}

TEST(WebRequestServerTest, HundredMegabyteAnswerIsCutAtTheCap) {
    constexpr std::size_t kAnnounced = std::size_t{100} * 1024 * 1024;
    LocalHttpServer server([](const ReceivedRequest&, LocalHttpServer::Reply& reply) {
        reply.send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(kAnnounced) + "\r\n\r\n");
        const std::string chunk(1 << 20, 'x');
        for (std::size_t sent = 0; sent < kAnnounced && reply.send(chunk); sent += chunk.size()) {
        }
    });
    int status = 0;
    const std::string body = webRequest(server.url("/big"), {.statusCode = &status});
    EXPECT_EQ(body.size(), kPlatformBodyCap);
    EXPECT_EQ(body.size(), std::size_t{16} * 1024 * 1024);
    EXPECT_EQ(status, 200);
}

TEST(WebRequestServerTest, UnreachableServerGivesEmptyEverything) {
    Text sent = "a = 1";
    Text received = "stale";
    Text headers = "stale";
    int status = -1;
    EXPECT_EQ(webRequest("http://127.0.0.1:" + std::to_string(closedLocalPort()) + "/",
                         {.sendCookies = &sent,
                          .receivedCookies = &received,
                          .responseHeaders = &headers,
                          .statusCode = &status}),
              "");
    EXPECT_EQ(headers, "");
    EXPECT_EQ(status, 0);
    // Merging still runs, with nothing received.
    EXPECT_EQ(received, "a=1");
    EXPECT_EQ(sent, "a=1");
}

TEST(WebRequestServerTest, ProxyGetsTheRequestWithBasicAuthorization) {
    LocalHttpServer proxy(answering(LocalHttpServer::response(200, "via proxy")));
    EXPECT_EQ(webRequest("http://target.invalid/page?q=1", {.proxyAddress = proxy.hostAndPort(),
                                                            .proxyUser = Text("user"),
                                                            .proxyPassword = Text("secret")}),
              "via proxy");
    ASSERT_EQ(proxy.requests().size(), 1u);
    const ReceivedRequest request = proxy.requests()[0];
    // WinHTTP names the default port in the proxy's request line; libcurl leaves it out.
    EXPECT_TRUE(request.target == "http://target.invalid/page?q=1" ||
                request.target == "http://target.invalid:80/page?q=1")
        << request.target;
    EXPECT_EQ(request.headerValues("Proxy-Authorization"),
              std::vector<std::string>{"Basic " + base64Encode("user:secret")});
}

TEST(WebRequestServerTest, StopFlagEndsARunningExchangeAtOnce) {
    // The flag is set once the server holds the request, so the exchange is surely running.
    std::promise<void> received;
    LocalHttpServer server([&received](const ReceivedRequest&, LocalHttpServer::Reply& reply) {
        received.set_value();
        reply.pause(5000);
    });
    std::atomic<bool> stop{false};
    SteadyClock::time_point stopped;
    const auto request = makePlatformRequest(&stop);
    ASSERT_TRUE(request);
    std::thread stopper([&] {
        received.get_future().wait_for(std::chrono::seconds(5));
        stopped = SteadyClock::now();
        stop = true;
    });
    EXPECT_EQ(webRequest(server.url("/"), {.requestObject = request.get()}), "");
    const auto returned = SteadyClock::now();
    stopper.join();
    EXPECT_GE(returned, stopped); // it ran until it was stopped
    EXPECT_LT(returned - stopped, milliseconds(400));
}

TEST(WebRequestServerTest, RequestObjectRefusesHeaderLinesThatWouldSplit) {
    LocalHttpServer server(answering(LocalHttpServer::response(200, "")));
    const auto request = makePlatformRequest();
    request->open("GET", server.url("/"), false);
    request->setRequestHeader("X-Good", "1");
    request->setRequestHeader("X-Bad", "1\r\nX-Injected: 1");
    request->setRequestHeader("X-Bad: 2\r\nX-Injected", "1");
    request->sendText("");
    EXPECT_EQ(request->status(), 200);
    const ReceivedRequest received = server.requests().at(0);
    EXPECT_EQ(received.headerValues("X-Good"), std::vector<std::string>{"1"});
    EXPECT_TRUE(received.headerValues("X-Bad").empty());
    EXPECT_TRUE(received.headerValues("X-Injected").empty());
}

// Serves the failures of the table below by path.
void failingServer(const ReceivedRequest& request, LocalHttpServer::Reply& reply) {
    if (request.target == "/404") {
        reply.send(LocalHttpServer::response(404, "missing"));
    } else if (request.target == "/500") {
        reply.send(LocalHttpServer::response(500, "boom"));
    } else if (request.target == "/empty") {
        reply.send(LocalHttpServer::response(200, ""));
    } else if (request.target == "/hang") {
        reply.pause(5000);
    } else if (request.target == "/half") {
        reply.send("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nhalf");
    }
    // "/close": the connection closes without a byte.
}

struct FailureCase {
    const char* name;
    // The URL asked, with "{server}" standing for the local server and "{closed}" for a local
    // port where nothing listens.
    const char* url;
    HttpFailure failure;
    int status;
    std::string_view body;
};

void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.name;
}

class WebRequestFailureTest : public ::testing::TestWithParam<FailureCase> {
protected:
    std::string urlOf(std::string url) const {
        for (const auto& [mark, value] :
             {std::pair<std::string, std::string>{"{server}", server.url("")},
              {"{closed}", "http://127.0.0.1:" + std::to_string(closedLocalPort())}}) {
            if (const std::size_t at = url.find(mark); at != std::string::npos) {
                url.replace(at, mark.size(), value);
            }
        }
        return url;
    }

    LocalHttpServer server{failingServer};
};

// A response of any status is no failure; without one, the kind tells whether the service
// was never reached or reached and silent.
TEST_P(WebRequestFailureTest, SaysWhyNoResponseCame) {
    HttpFailure failure = HttpFailure::NotSent;
    int status = -1;
    const auto start = SteadyClock::now();
    const std::string body = webRequest(
        urlOf(GetParam().url), {.statusCode = &status, .timeoutSeconds = 1, .failure = &failure});
    EXPECT_EQ(failure, GetParam().failure);
    EXPECT_EQ(status, GetParam().status);
    EXPECT_EQ(body, GetParam().body);
    EXPECT_LT(SteadyClock::now() - start, milliseconds(2000));
}

INSTANTIATE_TEST_SUITE_P(
    Failures, WebRequestFailureTest,
    ::testing::Values(
        FailureCase{"not_found", "{server}/404", HttpFailure::None, 404, "missing"},
        FailureCase{"server_error", "{server}/500", HttpFailure::None, 500, "boom"},
        FailureCase{"empty_success", "{server}/empty", HttpFailure::None, 200, ""},
        FailureCase{"closed_port", "{closed}/", HttpFailure::NoConnection, 0, ""},
        FailureCase{"silent_server_times_out", "{server}/hang", HttpFailure::NoAnswer, 0, ""},
        FailureCase{"closed_without_a_byte", "{server}/close", HttpFailure::NoAnswer, 0, ""},
        FailureCase{"body_cut_short", "{server}/half", HttpFailure::NoAnswer, 0, ""},
        FailureCase{"scheme_not_spoken", "ftp://127.0.0.1/", HttpFailure::NotSent, 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WebRequestServerTest, NoRequestObjectIsARequestNotSent) {
    HttpFailure failure = HttpFailure::None;
    EXPECT_EQ(webRequest("http://127.0.0.1/", {.failure = &failure}, [] { return nullptr; }), "");
    EXPECT_EQ(failure, HttpFailure::NotSent);
}

} // namespace
