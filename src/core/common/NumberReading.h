#pragma once
// Reading a decimal number typed by the user, one rule for the whole program: the calculator's
// operands and the count of files to generate are read alike. No locale takes part, so a
// decimal comma in the user's environment can never stop a point from being read. Texts are
// ASCII here: a caller that accepts full-width forms folds them first.

#include <string_view>

// The value of the longest decimal number at the start of `text`: optional blanks, an optional
// sign, digits with an optional point and fraction (or a point and a fraction), and an optional
// exponent ("e+013"). Text that starts with no number gives 0. Hexadecimal forms and the words
// "inf" and "nan" are not numbers here. A number too large for a double gives an infinity, one
// too small for it a zero, each with the number's sign, however many digits it is written with.
double parseNumber(std::string_view text);

// The integer at the start of `text` by the same rule cut short: optional blanks, an optional
// sign and the digits up to the first non-digit (so "12.9" and "12e3" are 12). Text that starts
// with no digits gives 0; a value beyond the range of long long stops at its largest magnitude,
// with the number's sign.
long long readInteger(std::string_view text);
