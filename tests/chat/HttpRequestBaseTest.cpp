// What a request object keeps between calls, whichever transport carries the exchange: seen
// through a transport that answers from a script.

#include "core/chat/HttpRequestBase.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// A transport that records what each exchange was handed and answers with the next scripted
// answer.
class ScriptedRequest final : public HttpRequestBase {
public:
    // Each exchange takes one answer from the front, so a test scripts at least as many answers as
    // the exchanges its calls cause.
    std::deque<HttpAnswer> answers;
    // One line per exchange: method, URL and body, then the headers as "Name: value".
    std::vector<Lines> exchanges;

private:
    // Records the request as the base class hands it over, with the body already converted by
    // sendText or left as given by sendBytes. The headers follow in the order the base class lists
    // them.
    HttpAnswer perform(std::string body) override {
        Lines seen{openedMethod() + " " + openedUrl() + " " + body};
        for (const auto& [name, value] : requestHeaders()) {
            seen.push_back(name + ": " + value);
        }
        exchanges.push_back(seen);
        HttpAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

// The header lines are kept without line ends. allResponseHeaders is expected to end each one with
// CRLF, which gives "A: 1\r\nB: 2\r\n".
const HttpAnswer kOk{
    .failure = HttpFailure::None, .status = 200, .body = "body", .headerLines = {"A: 1", "B: 2"}};
// Only the failure is set, so status and body keep their defaults of 0 and empty.
const HttpAnswer kNoAnswer{.failure = HttpFailure::NoAnswer};

// One row: the calls made on a fresh request, then what failure(), status(), responseBody() and
// allResponseHeaders() must give afterwards.
struct AnswerCase {
    const char* name;
    std::function<void(HttpRequest&)> calls;
    // What the reads give afterwards.
    HttpFailure failure;
    int status;
    std::string body;
    Text headers;
};

// gtest prints parameters in failure messages; this prints the row name instead of the raw bytes
// of the std::function.
void PrintTo(const AnswerCase& c, std::ostream* out) {
    *out << c.name;
}

// A request opened and sent, so that it holds the first scripted answer.
void answered(HttpRequest& request) {
    // The third argument false opens a synchronous request, so the send below runs an exchange and
    // takes an answer.
    request.open("GET", "http://a.test/", false);
    request.sendText("");
}

class HttpRequestAnswerTest : public ::testing::TestWithParam<AnswerCase> {};

// The reads give the last exchange's answer, and nothing of an answer an exchange or a new
// request has since replaced.
TEST_P(HttpRequestAnswerTest, ReadsGiveTheLastExchangesAnswerOnly) {
    ScriptedRequest request;
    // The first exchange receives kOk and a second one receives kNoAnswer, so a row that sends
    // twice ends on a failure.
    request.answers = {kOk, kNoAnswer};
    GetParam().calls(request);
    EXPECT_EQ(request.failure(), GetParam().failure);
    EXPECT_EQ(request.status(), GetParam().status);
    EXPECT_EQ(request.responseBody(), GetParam().body);
    EXPECT_EQ(request.allResponseHeaders(), GetParam().headers);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, HttpRequestAnswerTest,
    ::testing::Values(AnswerCase{"nothing_before_the_first_exchange", [](HttpRequest&) {},
                                 HttpFailure::NotSent, 0, "", ""},
                      AnswerCase{"answer_kept_with_header_lines_ended", answered, HttpFailure::None,
                                 200, "body", "A: 1\r\nB: 2\r\n"},
                      AnswerCase{"new_request_forgets_the_answer",
                                 [](HttpRequest& r) {
                                     // Answered with kOk first, so the NotSent expected afterwards
                                     // shows that open itself drops the held answer.
                                     answered(r);
                                     r.open("GET", "http://a.test/", false);
                                 },
                                 HttpFailure::NotSent, 0, "", ""},
                      AnswerCase{"failed_exchange_leaves_nothing_of_the_last",
                                 [](HttpRequest& r) {
                                     answered(r);
                                     // The second exchange takes kNoAnswer; status 0 and an empty
                                     // body show that nothing of the earlier kOk survives.
                                     r.sendBytes("");
                                 },
                                 HttpFailure::NoAnswer, 0, "", ""},
                      AnswerCase{"send_without_a_request_forgets_the_answer",
                                 [](HttpRequest& r) {
                                     answered(r);
                                     // After an asynchronous open, sendText runs no exchange, yet
                                     // the reads still show NotSent rather than the earlier kOk.
                                     r.open("GET", "http://a.test/", true);
                                     r.sendText("");
                                 },
                                 HttpFailure::NotSent, 0, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// One row: the calls made, then the lines ScriptedRequest recorded for each exchange, in order.
struct HandedCase {
    const char* name;
    std::function<void(HttpRequest&)> calls;
    // What each exchange the transport ran was handed.
    std::vector<Lines> exchanges;
};

// Same role as the PrintTo for AnswerCase: names the row in gtest output.
void PrintTo(const HandedCase& c, std::ostream* out) {
    *out << c.name;
}

class HttpRequestHandedTest : public ::testing::TestWithParam<HandedCase> {};

TEST_P(HttpRequestHandedTest, TransportGetsTheOpenedRequest) {
    ScriptedRequest request;
    // Three answers cover the most exchanges any row causes, which is the last row's three sends.
    request.answers = {kOk, kOk, kOk};
    GetParam().calls(request);
    EXPECT_EQ(request.exchanges, GetParam().exchanges);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, HttpRequestHandedTest,
    ::testing::Values(HandedCase{"no_exchange_before_an_open",
                                 [](HttpRequest& r) {
                                     // Without an open, neither the header nor the send reaches
                                     // the transport, and the exchange list stays empty.
                                     r.setRequestHeader("X", "1");
                                     r.sendText("a");
                                 },
                                 {}},
                      HandedCase{"no_exchange_after_an_asynchronous_open",
                                 [](HttpRequest& r) {
                                     r.open("GET", "http://a.test/", true);
                                     r.setRequestHeader("X", "1");
                                     r.sendText("a");
                                 },
                                 {}},
                      HandedCase{"headers_of_the_request_in_order_texts_in_utf8",
                                 [](HttpRequest& r) {
                                     // A header set before open is not handed over: open starts a
                                     // fresh header list. The URL, the header values and the
                                     // sendText body arrive converted to UTF-8, as the expected
                                     // line shows, and an empty value still gives the line "Y: ".
                                     r.setRequestHeader("Early", "1");
                                     r.open("POST", "http://a.test/\xd6\xd0", false);
                                     r.setRequestHeader("X", "\xd6\xd0");
                                     r.setRequestHeader("Y", "");
                                     r.sendText("\xd6\xd0");
                                 },
                                 {{"POST http://a.test/\xe4\xb8\xad \xe4\xb8\xad",
                                   "X: \xe4\xb8\xad", "Y: "}}},
                      HandedCase{"bytes_go_as_they_are",
                                 [](HttpRequest& r) {
                                     r.open("POST", "http://a.test/", false);
                                     // sendBytes hands the body over unconverted, unlike sendText
                                     // above.
                                     r.sendBytes("\xd6\xd0");
                                 },
                                 {{"POST http://a.test/ \xd6\xd0"}}},
                      HandedCase{"headers_stay_for_another_exchange_until_a_new_request",
                                 [](HttpRequest& r) {
                                     // Headers stay for every send until the next open. Both sends
                                     // here carry "X: 1", and the request opened afterwards
                                     // carries none.
                                     r.open("GET", "http://a.test/", false);
                                     r.setRequestHeader("X", "1");
                                     r.sendText("");
                                     r.sendText("");
                                     r.open("GET", "http://b.test/", false);
                                     r.sendText("");
                                 },
                                 {{"GET http://a.test/ ", "X: 1"},
                                  {"GET http://a.test/ ", "X: 1"},
                                  {"GET http://b.test/ "}}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
