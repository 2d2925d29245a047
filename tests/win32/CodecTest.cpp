// The Windows build's conversion of the program's own texts from the UTF-8 source into GBK.

#include "core/common/GbkCodec.h"

#include <gtest/gtest.h>

namespace {

// One table row. `name` becomes the test name, `utf8` is the input, and `gbk` holds the exact
// bytes expected from the conversion.
struct CodecCase {
    const char* name;
    std::string utf8;
    Text gbk;
};

class GbkFromUtf8 : public ::testing::TestWithParam<CodecCase> {};

} // namespace

TEST_P(GbkFromUtf8, ConvertsAsCodePage936Does) {
    // Each row's UTF-8 input is converted and compared byte for byte with the expected GBK.
    EXPECT_EQ(gbkFromUtf8(GetParam().utf8), GetParam().gbk);
}

// The rows cover an empty input, plain ASCII (unchanged), Chinese with a full-width colon, a
// full-width space, and a character that code page 936 maps to one byte.
INSTANTIATE_TEST_SUITE_P(
    Codec, GbkFromUtf8,
    ::testing::Values(CodecCase{"empty", "", ""}, CodecCase{"ascii", "LOVE YOU", "LOVE YOU"},
                      CodecCase{"chinese_with_full_width_colon", "信息：",
                                "\xD0\xC5\xCF\xA2\xA3\xBA"},
                      CodecCase{"full_width_space", "\xE3\x80\x80", "\xA1\xA1"},
                      CodecCase{"euro_sign_is_the_single_byte_80", "\xE2\x82\xAC", "\x80"}),
    [](const ::testing::TestParamInfo<CodecCase>& info) { return info.param.name; });

TEST(CodecTest, LiteralIsConvertedOnceAndKept) {
    const Text& first = "提示信息"_gbk;
    const Text& second = "提示信息"_gbk;
    // Equal addresses mean that each `_gbk` literal is converted once into one stored Text, and
    // every later use returns a reference to that same object.
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(first, gbkFromUtf8("提示信息"));
}
