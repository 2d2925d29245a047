/*
 * Checks the chat feature's text helpers: the time stamp and transcript entry, the help text, the
 * chatbot request URL, UTF-8 to GBK decoding of replies, and the robot's line for each kind of
 * HTTP answer. Most expectations are GBK bytes written with the _gbk literal. The URL and decoding
 * cases spell their bytes out, because there the exact encoding is what is under test. Each
 * parameterised suite names its generated tests after the row's name field.
 */
#include "core/chat/ChatText.h"
#include "core/chat/Utf8Conversion.h"
#include "core/common/GbkCodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

namespace {

// Hour, minute and second are plain decimal numbers with no padding, and the date fields never
// appear. The three rows cover single digits, midnight and the last second of a day.
TEST(ChatTextTest, TimeStampHasNoLeadingZerosAndFullWidthColons) {
    EXPECT_EQ(chatTimeStamp({2019, 1, 26, 9, 5, 7}), "9\xA3\xBA"
                                                     "5\xA3\xBA"
                                                     "7");
    EXPECT_EQ(chatTimeStamp({2019, 1, 26, 0, 0, 0}), "0：0：0"_gbk);
    EXPECT_EQ(chatTimeStamp({2019, 1, 26, 23, 59, 59}), "23：59：59"_gbk);
}

// An entry is the nickname, four spaces, the stamp, CR LF, the text and a closing CR LF. An empty
// text still gets its own empty line, as the second row shows.
TEST(ChatTextTest, EntryIsNicknameFourSpacesStampAndTextOnItsOwnLine) {
    EXPECT_EQ(transcriptEntry("Milvo", "9：5：7"_gbk, "你好"_gbk),
              "Milvo    9：5：7\r\n你好\r\n"_gbk);
    EXPECT_EQ(transcriptEntry("小小"_gbk, "1：2：3"_gbk, ""), "小小    1：2：3\r\n\r\n"_gbk);
}

TEST(ChatTextTest, HelpTextIsTwelveLinesAndAnEmptyOne) {
    const Text& help = chatHelpText();
    const std::vector<Text> lines = splitText(help, "\r\n");
    // Twelve text lines and one blank line, each ended by CR LF, make 13 breaks in all; lines[12]
    // is the blank line.
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines[0], "指令_______示例________说明_______返回格式"_gbk);
    EXPECT_EQ(lines[2], "地区天气 上海天气 查询上海的天气预报（市级或县级地区） 普通文本"_gbk);
    EXPECT_EQ(lines[11], "@cy四字成语 @cy一马当先 【一马当先】的成语接龙 普通文本"_gbk);
    EXPECT_EQ(lines[12], "");
    EXPECT_EQ(help.substr(help.size() - 4), "\r\n\r\n");
    // The columns are separated by single spaces only, so no two spaces ever meet.
    EXPECT_EQ(help.find("  "), Text::npos);
    // Only CR LF breaks lines.
    EXPECT_EQ(std::count(help.begin(), help.end(), '\n'), 13);
    EXPECT_EQ(std::count(help.begin(), help.end(), '\r'), 13);
}

// Only the question is percent-encoded, so an ampersand or equals sign typed by the user cannot
// start a new parameter. In the first row a space becomes %20 rather than +, and a typed %41
// becomes %2541, so the server sees it literally.
TEST(ChatTextTest, RequestUrlCarriesTheMessageAsOneQueryValueThenKeyAndSecret) {
    const ChatbotEndpoint endpoint{"bot.example:8080", "0123456789abcdef0123456789abcdef",
                                   "abc123def456"};
    EXPECT_EQ(chatRequestUrl(endpoint, "a&b=c#d+e f\r\n%41"),
              "http://bot.example:8080/api.php?question=a%26b%3Dc%23d%2Be%20f%0D%0A%2541"
              "&api_key=0123456789abcdef0123456789abcdef&api_secret=abc123def456");
    // Only the unreserved characters stay; the rest goes as UTF-8 bytes.
    EXPECT_EQ(chatRequestUrl(endpoint, "AZaz09-._~!*'()/?:@"),
              "http://bot.example:8080/api.php?question=AZaz09-._~%21%2A%27%28%29%2F%3F%3A%40"
              "&api_key=0123456789abcdef0123456789abcdef&api_secret=abc123def456");
    // The question is given as GBK and leaves as escaped UTF-8. The first 67 characters reach
    // exactly through "&api_key": 41 for the prefix, 18 for the two escaped characters and 8 for
    // the parameter name.
    EXPECT_EQ(chatRequestUrl(endpoint, "中€"_gbk).substr(0, 67),
              "http://bot.example:8080/api.php?question=%E4%B8%AD%E2%82%AC&api_key");
}

// The name field labels the generated test, utf8 holds the reply bytes, and gbk is the expected
// result.
struct DecodeCase {
    const char* name;
    std::string utf8;
    Text gbk;
};

class Utf8ToGbkTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8ToGbkTest, FollowsThePlatformRules) {
    EXPECT_EQ(utf8ToGbk(GetParam().utf8), GetParam().gbk);
}

// A character GBK cannot hold becomes one question mark. A malformed sequence becomes one question
// mark per byte, so a cut-off two-byte sequence yields two. Decoding stops at the first NUL byte,
// and everything after it is lost.
INSTANTIATE_TEST_SUITE_P(
    Replies, Utf8ToGbkTest,
    ::testing::Values(DecodeCase{"Empty", "", ""}, DecodeCase{"Ascii", "ok 1", "ok 1"},
                      DecodeCase{"Chinese", "\xE4\xBD\xA0\xE5\xA5\xBD", "你好"_gbk},
                      DecodeCase{"ByteOrderMarkBecomesQuestionMark", "\xEF\xBB\xBFok", "?ok"},
                      DecodeCase{"InvalidSequenceBecomesQuestionMark", "a\xC3(b", "a?(b"},
                      DecodeCase{"EmojiBecomesQuestionMark", "a\xF0\x9F\x98\x80z", "a?z"},
                      DecodeCase{"ZeroWidthSpaceBecomesQuestionMark", "a\xE2\x80\x8Bz", "a?z"},
                      DecodeCase{"EuroSignHasItsCodePageByte", "\xE2\x82\xAC", "\x80"},
                      // Each byte of a broken sequence is one replacement, at the end too.
                      DecodeCase{"BrokenSequenceInsideBecomesQuestionMarks", "a\xE4\xBDz", "a??z"},
                      DecodeCase{"CutOffSequenceBecomesQuestionMarks", "ok\xE4\xBD", "ok??"},
                      DecodeCase{"TextEndsAtTheFirstZeroByte", std::string("ab\0cd", 5), "ab"}),
    [](const ::testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

// Only a leading byte order mark is stripped before decoding, so a reply that is nothing but the
// mark becomes empty text.
TEST(ChatTextTest, ReplyDropsTheLeadingByteOrderMarkAndNothingElse) {
    EXPECT_EQ(chatReplyText("\xEF\xBB\xBF\xE5\xA5\xBD\xE7\x9A\x84"), "好的"_gbk);
    EXPECT_EQ(chatReplyText("\xE5\xA5\xBD\xE7\x9A\x84"), "好的"_gbk);
    EXPECT_EQ(chatReplyText("A"), "A");
    EXPECT_EQ(chatReplyText("\xEF\xBB\xBF"), "");
    EXPECT_EQ(chatReplyText(""), "");
    // Only the first mark is the service's; a second one is text.
    EXPECT_EQ(chatReplyText("\xEF\xBB\xBF\xEF\xBB\xBFx"), "?x");
}

// The answer field holds body, status and failure kind. The text field is written as UTF-8 and
// converted with gbkFromUtf8 before the comparison.
struct AnswerCase {
    const char* name;
    ChatAnswer answer;
    const char* text; // UTF-8
};

// gtest finds this overload and prints only the row's name instead of the raw bytes of the struct.
void PrintTo(const AnswerCase& c, std::ostream* out) {
    *out << c.name;
}

class ChatAnswerTest : public ::testing::TestWithParam<AnswerCase> {};

// Each failure has a line of its own; a success shows its body, an empty one too, and the
// body of an error status is not shown.
TEST_P(ChatAnswerTest, RobotsTextSaysWhyWhenNoReplyCame) {
    EXPECT_EQ(chatAnswerText(GetParam().answer), gbkFromUtf8(GetParam().text));
}

// Status 2xx shows the reply, so 204 gives empty text. Any other status, 302 included, shows its
// number. A status of 0 carries a failure kind, and a value-initialised answer counts as a request
// that was never sent.
INSTANTIATE_TEST_SUITE_P(
    Answers, ChatAnswerTest,
    ::testing::Values(
        AnswerCase{"reply", {"\xEF\xBB\xBF\xE5\xA5\xBD", 200, HttpFailure::None}, "好"},
        AnswerCase{"empty_reply_stays_empty", {"", 200, HttpFailure::None}, ""},
        AnswerCase{"no_content", {"", 204, HttpFailure::None}, ""},
        AnswerCase{"not_found",
                   {"<html>404</html>", 404, HttpFailure::None},
                   "（聊天服务出错：HTTP 404）"},
        AnswerCase{"server_error", {"boom", 500, HttpFailure::None}, "（聊天服务出错：HTTP 500）"},
        AnswerCase{
            "redirect_not_followed", {"", 302, HttpFailure::None}, "（聊天服务出错：HTTP 302）"},
        AnswerCase{"no_connection", {"", 0, HttpFailure::NoConnection}, "（连不上聊天服务）"},
        AnswerCase{"no_answer", {"", 0, HttpFailure::NoAnswer}, "（聊天服务没有答复）"},
        AnswerCase{"not_sent", {}, "（聊天请求没能发出）"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
