/*
 * Checks marker expansion, whole and streamed, against one table. Backquotes become straight
 * quotes, and tildes alternate between opening and closing curly quotes. "%n" and "%N" become one
 * and two CR LF. Only the first value marker among %s, %d, %t and %T takes the value text "(空)",
 * with %t and %T adding quotes; any other "%" sequence stays. Bytes that are the second half of a
 * GBK character never start a marker. The second test cuts each text at every byte and also feeds
 * it byte by byte.
 */
#include "core/batch/TextMarkers.h"

#include "core/common/GbkCodec.h"

#include <gtest/gtest.h>

namespace {

struct MarkerCase {
    const char* name;
    Text source;
    Text expanded;
};

class TextMarkers : public ::testing::TestWithParam<MarkerCase> {};

INSTANTIATE_TEST_SUITE_P(
    Markers, TextMarkers,
    ::testing::Values(
        MarkerCase{"empty", "", ""}, MarkerCase{"backquotes", "a`b`", "a\"b\""},
        MarkerCase{"tildes_alternate", "~x~y~", gbkFromUtf8("“x”y“")},
        MarkerCase{"line_break", "a%nb", "a\r\nb"},
        MarkerCase{"double_line_break", "a%Nb", "a\r\n\r\nb"},
        MarkerCase{"every_line_break", "%n%n", "\r\n\r\n"},
        MarkerCase{"first_value_marker_only", "%s and %d", gbkFromUtf8("(空) and %d")},
        MarkerCase{"quoted_value", "%t", gbkFromUtf8("\"(空)\"")},
        MarkerCase{"full_width_quoted_value", "%T %t", gbkFromUtf8("“(空)” %t")},
        MarkerCase{"number_value", "%d%f", gbkFromUtf8("(空)%f")},
        MarkerCase{"line_break_is_no_value_marker", "%n%f", gbkFromUtf8("\r\n(空)")},
        MarkerCase{"percent_before_other", "%x 100%", "%x 100%"},
        MarkerCase{"percent_before_marker", "%%s", gbkFromUtf8("%(空)")},
        MarkerCase{"second_bytes_stay", "\x81`\x81~\x81%", "\x81`\x81~\x81%"},
        MarkerCase{"chinese_around", gbkFromUtf8("标题~甲~%s"), gbkFromUtf8("标题“甲”(空)")},
        MarkerCase{"markers_after_a_character", gbkFromUtf8("甲%n乙%N丙`~%T"),
                   gbkFromUtf8("甲\r\n乙\r\n\r\n丙\"““(空)”")},
        MarkerCase{"lead_byte_at_the_end", "a%n\x81", "a\r\n\x81"},
        MarkerCase{"percent_at_the_end", "~a%", gbkFromUtf8("“a%")},
        MarkerCase{"euro_sign_stands_alone", "\x80%n\xFF~",
                   gbkFromUtf8("€\r\n") + "\xFF" + gbkFromUtf8("“")},
        MarkerCase{"four_byte_character", "\x81\x30\x81\x30~%s",
                   "\x81\x30\x81\x30" + gbkFromUtf8("“(空)")}),
    [](const auto& info) { return std::string(info.param.name); });

// expandTextMarkers handles the whole source in one call.
TEST_P(TextMarkers, expandsInOnePass) {
    EXPECT_EQ(expandTextMarkers(GetParam().source), GetParam().expanded);
}

// A text read in pieces may be cut anywhere: between "%" and its letter, inside a character.
TEST_P(TextMarkers, expandsTheSameWhereverTheTextIsCut) {
    const Text& source = GetParam().source;
    for (std::size_t cut = 0; cut <= source.size(); ++cut) {
        // A fresh expander per cut, so no state carries over from the last cut.
        TextMarkerExpander expander;
        Text expanded;
        expander.feed(std::string_view(source).substr(0, cut), expanded);
        // An empty feed between the halves must change nothing.
        expander.feed({}, expanded);
        expander.feed(std::string_view(source).substr(cut), expanded);
        // finish flushes what the expander still holds, such as a trailing "%" or a lone lead
        // byte.
        expander.finish(expanded);
        EXPECT_EQ(expanded, GetParam().expanded) << "cut after byte " << cut;
    }
    TextMarkerExpander byteByByte;
    Text expanded;
    for (const char c : source) {
        // Byte-by-byte feeding cuts between every "%" and its letter and inside every character at
        // once.
        byteByByte.feed(std::string_view(&c, 1), expanded);
    }
    byteByByte.finish(expanded);
    EXPECT_EQ(expanded, GetParam().expanded);
}

} // namespace
