// The one reading of a typed decimal number: every case of its grammar, its range and what may
// precede or follow a number. The calculator's operands are read by parseNumber, the count of
// files to generate by parseNumber and readInteger after full-width forms are folded.

#include "core/common/NumberReading.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using Limits = std::numeric_limits<double>;

// Each case pairs its test name with the text given to parseNumber and the exact double expected
// back. The lambda at the end of the instantiation turns the name into the test's suffix, so every
// name must be unique and made only of letters, digits and underscores.
struct ParseCase {
    const char* name;
    std::string text;
    double value;
};

class ParseNumberTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseNumberTest, ReadsTheLongestDecimalNumberAtTheStart) {
    const double value = parseNumber(GetParam().text);
    // The check is exact, with no tolerance. A long digit string therefore has to come out as the
    // same double as its short spelling, as in nearest_double.
    EXPECT_EQ(value, GetParam().value);
    // EXPECT_EQ treats -0.0 and 0.0 as equal, so only this sign check catches a reader that drops
    // the minus sign in negative_zero or negative_below_range.
    EXPECT_EQ(std::signbit(value), std::signbit(GetParam().value)) << "sign of " << value;
}

// A 1 followed by 400 zeros is past the largest double (about 1.8e308), so the number alone is
// infinity. With e-400 after it, or written as a fraction with e400, the same digits must come
// back to 1.0 and 0.1. To pass, a reader has to weigh the digit count against the exponent before
// it builds the double.
const std::string fourHundredZeros(400, '0');

// Every text with no number at its start must give 0.0. That includes inf, nan and hexadecimal
// forms, which strtod would accept. An e with no digits after it is left unread, as is a second
// point. Values past the double range go to infinity or to zero, and the sign is kept in both.
INSTANTIATE_TEST_SUITE_P(
    NumberReading, ParseNumberTest,
    ::testing::Values(
        // No number at the start.
        ParseCase{"empty", "", 0.0}, ParseCase{"letters", "abc", 0.0},
        ParseCase{"sign_only", "-", 0.0}, ParseCase{"point_only", ".", 0.0},
        ParseCase{"sign_and_point", "-.", 0.0}, ParseCase{"exponent_only", "e5", 0.0},
        ParseCase{"blank_after_sign", "- 5", 0.0}, ParseCase{"two_signs", "--5", 0.0},
        ParseCase{"word_inf", "inf", 0.0}, ParseCase{"word_negative_inf", "-inf", 0.0},
        ParseCase{"word_infinity", "infinity", 0.0}, ParseCase{"word_nan", "nan", 0.0},
        ParseCase{"hexadecimal", "0x1A", 0.0}, ParseCase{"hexadecimal_float", "0x1p3", 0.0},

        // Numbers, with what may precede and follow them.
        ParseCase{"integer", "12", 12.0}, ParseCase{"leading_zeros", "007", 7.0},
        ParseCase{"zero_before_digit", "02", 2.0}, ParseCase{"negative_zero", "-0", -0.0},
        ParseCase{"plus_sign", "+7", 7.0}, ParseCase{"leading_blanks", "  12", 12.0},
        ParseCase{"leading_tab_and_break", "\t\n-3.5", -3.5},
        ParseCase{"blank_sign_point_fraction", "  +.5", 0.5},
        ParseCase{"trailing_point", "5.", 5.0}, ParseCase{"second_point_ends", "1.5.6", 1.5},
        ParseCase{"letters_end", "12abc", 12.0},
        ParseCase{"nearest_double", "0.1000000000000000055511151231257827", 0.1},

        // Exponents.
        ParseCase{"three_digit_exponent", "1e+013", 1e13},
        ParseCase{"negative_exponent", "4.489659216976e-011", 4.489659216976e-11},
        ParseCase{"upper_case_exponent", "2E3", 2000.0},
        ParseCase{"point_then_exponent", "5.e2", 500.0},
        ParseCase{"exponent_without_digits", "5e", 5.0},
        ParseCase{"exponent_sign_without_digits", "5e+x", 5.0},
        ParseCase{"point_after_exponent_ends", "-1e+013.5", -1e13},

        // The ends of the range.
        ParseCase{"largest_double", "1.7976931348623157e308", Limits::max()},
        ParseCase{"largest_double_as_written", "1.797693134862e+308", 1.797693134862e308},
        ParseCase{"smallest_subnormal", "4.940656458412e-324", Limits::denorm_min()},
        ParseCase{"smallest_normal", "-2.2250738585072014e-308", -Limits::min()},
        ParseCase{"above_range", "1e309", Limits::infinity()},
        ParseCase{"negative_above_range", "-1e309", -Limits::infinity()},
        ParseCase{"long_integer_above_range", "1" + fourHundredZeros, Limits::infinity()},
        ParseCase{"below_range", "1e-400", 0.0}, ParseCase{"negative_below_range", "-2e-324", -0.0},
        ParseCase{"huge_exponent", "1e99999999999999999999", Limits::infinity()},
        ParseCase{"huge_negative_exponent", "1e-99999999999999999999", 0.0},
        ParseCase{"zero_with_huge_exponent", "0e99999999999999999999", 0.0},
        ParseCase{"long_mantissa_scaled_back", "1" + fourHundredZeros + "e-400", 1.0},
        ParseCase{"long_fraction_scaled_back", "0." + fourHundredZeros + "1e400", 0.1}),
    [](const auto& info) { return std::string(info.param.name); });

// This has the same shape as ParseCase, but the expected value is the long long that readInteger
// returns.
struct IntegerCase {
    const char* name;
    std::string text;
    long long value;
};

class ReadIntegerTest : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(ReadIntegerTest, ReadsTheDigitsAtTheStart) {
    // readInteger takes no point, so ".5" gives 0 and "12.9" gives 12. The fraction is cut off,
    // not rounded.
    EXPECT_EQ(readInteger(GetParam().text), GetParam().value);
}

// Too many digits clamp to this value. The negative case expects -kLargest, not the type's
// minimum, so a long run of digits after a minus sign gives -9223372036854775807.
constexpr long long kLargest = std::numeric_limits<long long>::max();

// "9223372036854775808" is one above kLargest and gives kLargest rather than wrapping to a
// negative number. The 23-digit runs clamp the same way, keeping their sign.
INSTANTIATE_TEST_SUITE_P(
    NumberReading, ReadIntegerTest,
    ::testing::Values(
        IntegerCase{"empty", "", 0}, IntegerCase{"letters", "abc", 0},
        IntegerCase{"sign_only", "-", 0}, IntegerCase{"blank_after_sign", "- 5", 0},
        IntegerCase{"two_signs", "--5", 0}, IntegerCase{"leading_point", ".5", 0},
        IntegerCase{"integer", "12", 12}, IntegerCase{"leading_zeros", "007", 7},
        IntegerCase{"plus_sign", "+7", 7}, IntegerCase{"negative", "-7", -7},
        IntegerCase{"leading_tab_and_break", "\t\n 3", 3}, IntegerCase{"fraction_ends", "12.9", 12},
        IntegerCase{"exponent_ends", "12e3", 12}, IntegerCase{"letters_end", "4 files", 4},
        IntegerCase{"largest", "9223372036854775807", kLargest},
        IntegerCase{"one_above_largest_stops", "9223372036854775808", kLargest},
        IntegerCase{"many_digits_stop", "99999999999999999999999", kLargest},
        IntegerCase{"negative_many_digits_stop", "-99999999999999999999999", -kLargest}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
