/*
 * Checks the text helpers that work on GBK byte strings: trimming, splitting, finding, replacing
 * and measuring characters. Each helper moves one whole character at a time, so a match never
 * starts on a second byte or spans two characters, and the raw-byte cases are built to catch that.
 * characterLength decides how far each step goes, and its own test lists the byte shapes it
 * accepts. Positions from findText count bytes from 1, and -1 means not found.
 */
#include "core/common/Text.h"
#include "core/common/GbkCodec.h"

#include <gtest/gtest.h>

namespace {

// Test texts are written in UTF-8 and converted to GBK, as the program's literals are.
Text g(const char* utf8) {
    return gbkFromUtf8(utf8);
}

// Each part is converted in order, so the expected parts of a split case are GBK like splitText's
// output.
std::vector<Text> gs(std::initializer_list<const char*> parts) {
    std::vector<Text> result;
    for (const char* part : parts) {
        result.push_back(g(part));
    }
    return result;
}

struct TrimCase {
    const char* name;
    Text input;
    Text trimmed;
    // withoutSpaces is what removeAllSpaces gives. trimmed is what trimSpaces gives, removing only
    // at the two ends.
    Text withoutSpaces;
};

class TrimTest : public ::testing::TestWithParam<TrimCase> {};

TEST_P(TrimTest, RemovesAsciiAndFullWidthSpaces) {
    EXPECT_EQ(trimSpaces(GetParam().input), GetParam().trimmed);
    EXPECT_EQ(removeAllSpaces(GetParam().input), GetParam().withoutSpaces);
}

// Only the ASCII space and the full-width space count as spaces; tabs, CR and LF stay in both
// results. The raw-byte cases check that bytes matching a full-width space across a character
// boundary are not removed.
INSTANTIATE_TEST_SUITE_P(
    Text, TrimTest,
    ::testing::Values(
        TrimCase{"empty", "", "", ""}, TrimCase{"only_spaces", g("  　 "), "", ""},
        TrimCase{"ascii_both_ends", " a b ", "a b", "ab"},
        TrimCase{"full_width_both_ends", g("　中 文　"), g("中 文"), g("中文")},
        TrimCase{"tabs_and_breaks_stay", "\t a\r\n ", "\t a\r\n", "\ta\r\n"},
        // "÷" is A1 C2 and "×" is A1 C1: the bytes A1 A1 never form a space across two
        // characters.
        TrimCase{"no_space_across_characters", "\xA1\xC2\xA1\xA1", "\xA1\xC2", "\xA1\xC2"},
        TrimCase{"trail_byte_a1_then_space", "\xB0\xA1\xA1\xA1", "\xB0\xA1", "\xB0\xA1"},
        // The euro sign is the single byte 80: the full-width space behind it is a space.
        TrimCase{"euro_then_full_width_space", g("€　"), "\x80", "\x80"}),
    [](const auto& info) { return std::string(info.param.name); });

struct SplitCase {
    const char* name;
    Text text;
    Text delimiter;
    std::vector<Text> parts;
};

class SplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitTest, FollowsTheSplittingRules) {
    EXPECT_EQ(splitText(GetParam().text, GetParam().delimiter), GetParam().parts);
}

// An empty text gives no parts, not one empty part. A delimiter at the end adds no part, but one
// at the start gives an empty first part, so "=" alone gives one empty part. For example,
// "x\r\n\r\ny\r\n" split at CRLF gives x, an empty part and y.
INSTANTIATE_TEST_SUITE_P(
    Text, SplitTest,
    ::testing::Values(
        SplitCase{"empty_text_gives_no_parts", "", "=", {}},
        SplitCase{"no_delimiter", "abc", "=", {"abc"}},
        SplitCase{"trailing_delimiter_adds_no_part", "a=b=", "=", {"a", "b"}},
        SplitCase{"leading_delimiter_gives_empty_part", "=a", "=", {"", "a"}},
        SplitCase{"empty_part_between", "a==b", "=", {"a", "", "b"}},
        SplitCase{"only_delimiter", "=", "=", {""}},
        SplitCase{"crlf_lines", "x\r\n\r\ny\r\n", "\r\n", {"x", "", "y"}},
        SplitCase{"full_width_comma", g("标题，内容，"), g("，"), gs({"标题", "内容"})},
        // "＝" in a double-byte character: the byte 3D never appears as a trail, but a
        // delimiter made of a trail and a lead byte must not match across two characters.
        SplitCase{"never_across_characters", "\xB0\xA1\xB0\xA1", "\xA1\xB0", {"\xB0\xA1\xB0\xA1"}},
        SplitCase{"double_byte_trail_equals_ascii", "\x81\x3D=x", "=", {"\x81\x3D", "x"}},
        SplitCase{"euro_byte_stands_alone", g("€\r\n€"), "\r\n", gs({"€", "€"})},
        // 😀 is 94 39 FC 36 in GB18030: its "9" and "6" are no delimiters.
        SplitCase{"four_byte_form_stepped_over_whole", g("😀"), "9", gs({"😀"})}),
    [](const auto& info) { return std::string(info.param.name); });

struct FindCase {
    const char* name;
    Text text;
    Text needle;
    // start counts from 1, like the position returned.
    int start;
    bool ignoreCase;
    int position;
};

class FindTest : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindTest, ReturnsBytePositionFromOne) {
    const FindCase& c = GetParam();
    EXPECT_EQ(findText(c.text, c.needle, c.start, c.ignoreCase), c.position);
}

// For example, in "a;b;c" a search for ";" from 3 skips the ";" at 2 and finds the one at 4. A
// start of 0 acts as 1, a start past the end gives -1, and an empty needle gives -1 rather than a
// match at the start. A position counts bytes, so "=" after two double-byte characters is found at
// 5.
INSTANTIATE_TEST_SUITE_P(
    Text, FindTest,
    ::testing::Values(FindCase{"at_start", "abc", "a", 1, false, 1},
                      FindCase{"not_found", "abc", "d", 1, false, -1},
                      FindCase{"empty_needle", "abc", "", 1, false, -1},
                      FindCase{"case_sensitive", "Accept:", "accept:", 1, false, -1},
                      FindCase{"ignore_case", "Set-COOKIE: a", "set-cookie:", 1, true, 1},
                      FindCase{"start_skips_earlier", "a;b;c", ";", 3, false, 4},
                      FindCase{"start_zero_counts_as_one", "a;b", ";", 0, false, 2},
                      FindCase{"start_past_end", "a;b", ";", 9, false, -1},
                      FindCase{"counts_bytes", g("中文=x"), "=", 1, false, 5},
                      FindCase{"never_on_trail_byte",
                               "\xB0\x41"
                               "A",
                               "A", 1, false, 3},
                      FindCase{"ignore_case_only_ascii", "\xB0\xC1", "\xB0\xE1", 1, true, -1},
                      FindCase{"euro_byte_then_letter", g("€A"), "a", 1, true, 2},
                      FindCase{"never_inside_a_four_byte_form", g("😀x"), "\xFC\x36", 1, false, -1},
                      FindCase{"after_a_four_byte_form", g("😀x"), "x", 1, false, 5}),
    [](const auto& info) { return std::string(info.param.name); });

struct ReplaceCase {
    const char* name;
    Text text;
    Text from;
    Text to;
    bool ignoreCase;
    Text result;
};

class ReplaceTest : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceTest, ReplacesEveryOccurrence) {
    const ReplaceCase& c = GetParam();
    EXPECT_EQ(replaceAll(c.text, c.from, c.to, c.ignoreCase), c.result);
}

// The search goes on after each inserted replacement, so replacing "a" with "aa" in "aa" gives
// "aaaa" and does not loop. An empty from leaves the text unchanged.
INSTANTIATE_TEST_SUITE_P(
    Text, ReplaceTest,
    ::testing::Values(ReplaceCase{"every_occurrence", "content-type: a\r\ncontent-type: b",
                                  "content-type", "Content-Type", false,
                                  "Content-Type: a\r\nContent-Type: b"},
                      ReplaceCase{"case_sensitive_leaves_other_case", "Content-type",
                                  "content-type", "X", false, "Content-type"},
                      ReplaceCase{"ignoring_case", "Set-Cookie: a; SET-COOKIE:b", "set-cookie:", "",
                                  true, " a; b"},
                      ReplaceCase{"replacement_not_searched_again", "aa", "a", "aa", false, "aaaa"},
                      ReplaceCase{"empty_from_unchanged", "abc", "", "x", false, "abc"},
                      ReplaceCase{"never_on_trail_byte",
                                  "\xB0\x41"
                                  "A",
                                  "A", "b", false,
                                  "\xB0\x41"
                                  "b"},
                      ReplaceCase{"to_empty", g("a　b"), g("　"), "", false, "ab"}),
    [](const auto& info) { return std::string(info.param.name); });

// Only ASCII letters compare without case. The second byte of a double-byte character may
// hold an ASCII letter's code: 乤 is 81 61 and 丄 is 81 41, two different characters.
struct CaseRuleCase {
    const char* name;
    Text text;
    Text needle;
    int position; // of the needle in the text, compared without case
};

// gtest prints this name for a failing case instead of the raw bytes of its texts.
void PrintTo(const CaseRuleCase& c, std::ostream* out) {
    *out << c.name;
}

class CaseRuleTest : public ::testing::TestWithParam<CaseRuleCase> {};

TEST_P(CaseRuleTest, FindAndReplaceAgree) {
    const CaseRuleCase& c = GetParam();
    EXPECT_EQ(findText(c.text, c.needle, 1, true), c.position);
    // The same needle is replaced with X, so findText and replaceAll are held to one case rule.
    const Text replaced = replaceAll(c.text, c.needle, "X", true);
    if (c.position < 0) {
        EXPECT_EQ(replaced, c.text);
    } else {
        // The position counts from 1, so at is the number of bytes before the match. Everything
        // before it must be unchanged and the first replaced byte must be X. For example, g("a乤")
        // with its match at 2 gives at = 1, and "a" is kept.
        const auto at = static_cast<std::size_t>(c.position - 1);
        EXPECT_EQ(replaced.substr(0, at), c.text.substr(0, at));
        EXPECT_EQ(replaced.substr(at, 1), "X");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Text, CaseRuleTest,
    ::testing::Values(
        CaseRuleCase{"ascii_letters_either_case", "Content-TYPE: a", "content-type", 1},
        CaseRuleCase{"different_characters_whose_second_bytes_differ_in_case", g("乤"), g("丄"),
                     -1},
        CaseRuleCase{"same_character_matches", g("a乤"), g("乤"), 2},
        CaseRuleCase{"letter_behind_a_character_whose_second_byte_is_a", g("乤A"), "a", 3},
        CaseRuleCase{"second_byte_never_starts_a_match", g("丄"), "a", -1},
        CaseRuleCase{"full_width_letters_keep_their_case", g("Ａ"), g("ａ"), -1},
        CaseRuleCase{"letter_after_the_euro_sign", g("€b"), "B", 2},
        CaseRuleCase{"digits_and_signs_only_as_themselves", "A-1", "a-1", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Text, CharacterLengthFollowsTheCodePage) {
    // ASCII, the euro sign and FF stand alone; 81 to FE lead two bytes, or four in the
    // GB18030 shape lead, digit, lead, digit; a lead byte at the end stands alone.
    const std::vector<std::pair<Text, std::size_t>> cases = {{"z", 1},
                                                             {"\x80z", 1},
                                                             {"\xFFz", 1},
                                                             {"\xD6\xD0", 2},
                                                             {"\x81\x80", 2},
                                                             {"\x81", 1},
                                                             {"\x81\x30", 2},
                                                             {"\x81\x30\x81", 2},
                                                             {"\x81\x30\x81z", 2},
                                                             {"\x94\x39\xFC\x36", 4}};
    // Only the character at offset 0 is measured; the bytes after it check where the count stops.
    // For example, three bytes of an unfinished four-byte shape count 2.
    for (const auto& [text, length] : cases) {
        EXPECT_EQ(characterLength(text, 0), length) << testing::PrintToString(text);
    }
}

TEST(Text, DecimalHasNoLeadingZerosAndKeepsTheSign) {
    EXPECT_EQ(decimal(0), "0");
    EXPECT_EQ(decimal(7), "7");
    EXPECT_EQ(decimal(-1), "-1");
    // The largest 32-bit int is printed in full.
    EXPECT_EQ(decimal(2147483647), "2147483647");
}

TEST(Codec, LiteralsAreGbkBytes) {
    EXPECT_EQ("提示："_gbk, "\xCC\xE1\xCA\xBE\xA3\xBA");
    // The size counts GBK bytes: two for each of the five Chinese characters and one for each
    // bracket.
    EXPECT_EQ("[自定义名称]"_gbk.size(), 12u);
    // The same literal is converted once and always gives the same object.
    EXPECT_EQ(&"提示："_gbk, &"提示："_gbk);
}

} // namespace
