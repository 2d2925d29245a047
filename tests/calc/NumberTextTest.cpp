/*
 * Checks formatNumber against a table of doubles, one test per row. The rows show numbers rounded
 * to thirteen significant digits with trailing zeros dropped. Magnitudes from 0.0001 up to just
 * below 1e13 are written plainly, and the rest in exponent form with a sign and at least three
 * exponent digits. Infinities are written as "inf" and "-inf", and every NaN as "nan" whatever its
 * sign bit. Each finite row must also survive a parseNumber round trip unchanged.
 */
#include "core/calc/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using Limits = std::numeric_limits<double>;

// One table row; the name becomes the test's suffix, so it must be unique and use only letters,
// digits and underscores.
struct FormatCase {
    const char* name;
    double value;
    Text text;
};

class FormatNumberTest : public ::testing::TestWithParam<FormatCase> {};

// Rounding happens before the form is chosen: 9999999999999.6 rounds to 10000000000000, which is
// 1e13 and so gets "1e+013".
TEST_P(FormatNumberTest, WritesThirteenDigitsAndThreeDigitExponents) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(formatNumber(c.value), c.text);
    // A result becomes the next first operand as text, so a written number must read back to
    // a value that is written the same way again.
    if (std::isfinite(c.value)) {
        // Infinities and NaNs are left out of the round trip. For 2/3, the text "0.6666666666667"
        // reads back as a different double that still formats to the same text.
        EXPECT_EQ(formatNumber(parseNumber(c.text)), c.text) << "read back";
    }
}

INSTANTIATE_TEST_SUITE_P(
    NumberText, FormatNumberTest,
    ::testing::Values(
        FormatCase{"zero", 0.0, "0"}, FormatCase{"negative_zero", -0.0, "-0"},
        FormatCase{"integer", 15.0, "15"}, FormatCase{"negative_fraction", -1.5, "-1.5"},
        FormatCase{"trailing_zeros_dropped", 100.0, "100"},
        FormatCase{"thirteen_digits_plain", 1234567890123.0, "1234567890123"},
        FormatCase{"largest_plain", 9999999999999.0, "9999999999999"},
        FormatCase{"ten_to_the_thirteen", 1e13, "1e+013"},
        FormatCase{"negative_ten_to_the_thirteen", -1e13, "-1e+013"},
        FormatCase{"fourteen_digits", 12345678901234.0, "1.234567890123e+013"},
        FormatCase{"thirteenth_digit_rounded_down", 0.12345678901234, "0.1234567890123"},
        FormatCase{"thirteenth_digit_rounded_up", 0.12345678901236, "0.1234567890124"},
        FormatCase{"two_thirds", 2.0 / 3.0, "0.6666666666667"},
        FormatCase{"point_one_plus_point_two", 0.1 + 0.2, "0.3"},
        FormatCase{"rounding_carries_into_next_digit", 9.99999999999996, "10"},
        FormatCase{"rounding_carries_into_exponent_form", 9999999999999.6, "1e+013"},
        FormatCase{"smallest_plain", 0.0001, "0.0001"},
        FormatCase{"one_digit_exponent", 0.00001, "1e-005"},
        FormatCase{"one_digit_exponent_negative_value", -1.5e-7, "-1.5e-007"},
        FormatCase{"two_digit_exponent", 4.4896592169761591e-11, "4.489659216976e-011"},
        FormatCase{"two_digit_exponent_positive", 2.5e99, "2.5e+099"},
        FormatCase{"three_digit_exponent", 1e100, "1e+100"},
        FormatCase{"three_digit_exponent_negative", -1e-100, "-1e-100"},
        FormatCase{"largest_double", Limits::max(), "1.797693134862e+308"},
        FormatCase{"negative_largest_double", -Limits::max(), "-1.797693134862e+308"},
        FormatCase{"smallest_normal", Limits::min(), "2.225073858507e-308"},
        FormatCase{"largest_subnormal", 2.2250738585072009e-308, "2.225073858507e-308"},
        FormatCase{"smallest_subnormal", Limits::denorm_min(), "4.940656458412e-324"},
        FormatCase{"negative_smallest_subnormal", -Limits::denorm_min(), "-4.940656458412e-324"},
        FormatCase{"infinity", Limits::infinity(), "inf"},
        FormatCase{"negative_infinity", -Limits::infinity(), "-inf"},
        FormatCase{"nan", Limits::quiet_NaN(), "nan"},
        // An invalid operation on this hardware gives a NaN with its sign bit set.
        FormatCase{"nan_with_sign_bit", std::copysign(Limits::quiet_NaN(), -1.0), "nan"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
