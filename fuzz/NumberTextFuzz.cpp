// The calculator's number texts: reading agrees with the C library's reading of the same text
// (short of the hexadecimal and word forms, which are no numbers here), never reads past the
// text, and writing agrees with "%.13g" and reads back to itself.

#include "Property.h"
#include "core/calc/NumberText.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

bool sameDouble(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b));
}

// "%.13g" with the exponent written with at least three digits.
Text referenceWriting(double value) {
    if (std::isnan(value)) {
        return "nan";
    }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.13g", value);
    std::string text(buffer);
    const std::size_t e = text.find('e');
    if (e != std::string::npos && text.size() - (e + 2) < 3) {
        text.insert(e + 2, 3 - (text.size() - (e + 2)), '0');
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    double value = 0.0;
    const std::string raw = input.ConsumeBytesAsString(sizeof value);
    std::memcpy(&value, raw.data(), raw.size());
    const ExactText text(input.ConsumeRemainingBytesAsString());

    const double read = parseNumber(text.view());
    FUZZ_CHECK(sameDouble(read, referenceNumberReading(text.view())));

    for (const double written : {value, read}) {
        const Text shown = formatNumber(written);
        FUZZ_CHECK(shown == referenceWriting(written));
        // A written number reads back to the nearest double of its 13 digits, which is written
        // the same way again.
        if (std::isfinite(written)) {
            FUZZ_CHECK(formatNumber(parseNumber(shown)) == shown);
        }
    }
    return 0;
}
