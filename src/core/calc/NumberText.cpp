#include "core/calc/NumberText.h"

#include <charconv>
#include <cmath>

Text formatNumber(double value) {
    if (std::isnan(value)) {
        return "nan";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-inf" : "inf";
    }
    // to_chars with a precision is "%.13g" of the "C" locale, rounded from the exact value.
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 13);
    Text text(buffer, result.ptr);
    const std::size_t e = text.find('e');
    if (e != Text::npos) {
        // After "e" comes the sign, then the digits.
        const std::size_t digits = text.size() - (e + 2);
        if (digits < 3) {
            text.insert(e + 2, 3 - digits, '0');
        }
    }
    return text;
}
