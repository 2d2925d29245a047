/*
 * Checks the text helpers used to build web requests: splitting a header line at its first colon,
 * cutting text before or between markers from a 1-based start position with an optional
 * case-insensitive match, Base64 with padding, and percent-encoding a URL for the request line.
 * The cut helpers step over GBK double-byte characters, so a marker only matches where a character
 * starts.
 */
#include "core/chat/WebRequestText.h"
#include "core/chat/WebRequest.h"
#include "core/common/GbkCodec.h"

#include <gtest/gtest.h>

namespace {

TEST(HeaderLineTest, NameAndValueAreTrimmedAroundTheFirstColon) {
    EXPECT_EQ(headerName(" Referer : http://a/b:c "), "Referer");
    // The value is everything after the first colon, so the colons inside the URL stay in it; only
    // the spaces around it go.
    EXPECT_EQ(headerValue(" Referer : http://a/b:c "), "http://a/b:c");
    EXPECT_EQ(headerName("no colon here"), "");
    EXPECT_EQ(headerValue("no colon here"), "");
    // Only spaces are trimmed: a tab after the colon stays in the value.
    EXPECT_EQ(headerValue("X-Tab:\tvalue"), "\tvalue");
}

TEST(TextCutTest, TextBeforeSearchesFromTheStartPosition) {
    EXPECT_EQ(textBefore("Set-Cookie: a=1", ": ", 1, false), "Set-Cookie");
    // Start 3 passes over the first ": ", but the result still runs from the start of the text up
    // to the match at position 5.
    EXPECT_EQ(textBefore("a: b: c", ": ", 3, false), "a: b");
    EXPECT_EQ(textBefore("a: b", ": ", 0, false), "a");
    EXPECT_EQ(textBefore("aXb", "x", 1, false), "");
    // The last argument makes the match ignore case; without it "x" does not find "X".
    EXPECT_EQ(textBefore("aXb", "x", 1, true), "a");
}

TEST(TextCutTest, TextBetweenNeedsBothMarkers) {
    EXPECT_EQ(textBetween("Set-Cookie: sid=1; Path=/", "Set-Cookie:", ";", 1, false), " sid=1");
    EXPECT_EQ(textBetween("x=\"quoted\" y", "#引号"_gbk, "#引号"_gbk, 1, false), "quoted");
    EXPECT_EQ(textBetween("left only", "left", ";", 1, false), "");
    EXPECT_EQ(textBetween("no markers", "[", "]", 1, false), "");
    // From position 3 the next "[" is at 4, so the cut is the "b" between it and the "]" at 6.
    EXPECT_EQ(textBetween("[a][b]", "[", "]", 3, false), "b");
    EXPECT_EQ(textBetween("SET-COOKIE: k=v;", "set-cookie:", ";", 1, true), " k=v");
}

TEST(TextCutTest, AMatchNeverStartsInsideADoubleByteCharacter) {
    // "中" is D6 D0: its second byte followed by "A" is no match.
    EXPECT_EQ(textBefore("中A"_gbk,
                         "\xD0"
                         "A",
                         1, false),
              "");
    EXPECT_EQ(textBetween("中A]"_gbk,
                          "\xD0"
                          "A",
                          "]", 1, false),
              "");
}

TEST(Base64Test, EncodesWithPadding) {
    EXPECT_EQ(base64Encode(""), "");
    EXPECT_EQ(base64Encode("f"), "Zg==");
    EXPECT_EQ(base64Encode("fo"), "Zm8=");
    EXPECT_EQ(base64Encode("foo"), "Zm9v");
    EXPECT_EQ(base64Encode("foobar"), "Zm9vYmFy");
    EXPECT_EQ(base64Encode("user:pa\xFF"), "dXNlcjpwYf8=");
}

struct UrlCase {
    const char* name;
    Text typed;
    Text onWire;
};

class RequestLineUrlTest : public ::testing::TestWithParam<UrlCase> {};

TEST_P(RequestLineUrlTest, EncodesOnlyWhatMayNotStandRaw) {
    EXPECT_EQ(requestLineUrl(GetParam().typed), GetParam().onWire);
}

// Each case's name becomes its test name. Signs that already mean something in a URL stay raw,
// while space, CR and LF are percent-encoded so they cannot end the request line; GBK text goes
// out as percent-encoded UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Urls, RequestLineUrlTest,
    ::testing::Values(
        UrlCase{"PlainUrlUnchanged", "http://h/api.php?q=a&k=1", "http://h/api.php?q=a&k=1"},
        UrlCase{"QuerySignsStayAsTyped", "http://h/?q=1+1=2&x#y%z", "http://h/?q=1+1=2&x#y%z"},
        UrlCase{"SpaceAndLineBreakAreEncoded", "http://h/?q=a b\r\nX-Injected: 1",
                "http://h/?q=a%20b%0D%0AX-Injected:%201"},
        UrlCase{"ControlsAndDelAreEncoded", "http://h/?q=\t\x7F", "http://h/?q=%09%7F"},
        UrlCase{"ChineseGoesAsUtf8", "http://h/?q="_gbk + "中文"_gbk,
                "http://h/?q=%E4%B8%AD%E6%96%87"}),
    [](const ::testing::TestParamInfo<UrlCase>& info) { return std::string(info.param.name); });

} // namespace
