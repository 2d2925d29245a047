/*
 * Reads count texts after turning GBK full-width ASCII characters into their ASCII forms, then
 * clamps the count to between 0 and kLargestFileCount.
 */
#include "core/batch/CountReading.h"

#include "core/common/NumberReading.h"

#include <cmath>

Text asciiFromFullWidth(std::string_view text) {
    Text result;
    result.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t length = characterLength(text, pos);
        const auto lead = static_cast<unsigned char>(text[pos]);
        const auto trail = length == 2 ? static_cast<unsigned char>(text[pos + 1]) : 0;
        if (length == 2 && lead == 0xA3 && trail >= 0xA1 && trail <= 0xFE) {
            // The trail byte minus 0x80 is the ASCII code: A3 B1 gives 0x31, the digit 1.
            result.push_back(static_cast<char>(trail - 0x80));
        } else if (length == 2 && lead == 0xA1 && trail == 0xA1) {
            result.push_back(' ');
        } else {
            result.append(text.substr(pos, length));
        }
        pos += length;
    }
    return result;
}

long long fileCountOf(std::string_view countText) {
    const double count = std::trunc(parseNumber(asciiFromFullWidth(countText)));
    // The negated test also sends a NaN to 0, which count <= 0 would let through.
    if (!(count > 0.0)) {
        return 0;
    }
    return count >= static_cast<double>(kLargestFileCount) ? kLargestFileCount
                                                           : static_cast<long long>(count);
}

long long progressDivisorOf(std::string_view countText) {
    const long long divisor = readInteger(asciiFromFullWidth(countText));
    // A divisor of 0 or less falls back to the clamped count, which may itself be 0.
    return divisor > 0 ? divisor : fileCountOf(countText);
}
