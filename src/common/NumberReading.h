#pragma once
// Reading a decimal number typed by the user, one rule for the whole program: the calculator's
// operands and the count of files to generate are read alike. No locale takes part, so a
// decimal comma in the user's environment can never stop a point from being read.

#include <string_view>

// The value of the longest decimal number at the start of `text`: optional blanks, an optional
// sign, digits with an optional point and fraction (or a point and a fraction), and an optional
// exponent ("e+013"). Text that starts with no number gives 0. Hexadecimal forms and the words
// "inf" and "nan" are not numbers here. A number too large for a double gives an infinity, one
// too small for it a zero, each with the number's sign, however many digits it is written with.
double parseNumber(std::string_view text);
