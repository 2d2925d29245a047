// How many files operation 2 generates: the count text read with full-width forms as ASCII. The
// count agrees with the C library's reading, the integer reading with strtoll, and neither reads
// past the text.

#include "Property.h"
#include "core/batch/CountReading.h"
#include "core/common/NumberReading.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// strtoll of the text, kept within what the reader can hold with either sign.
long long referenceInteger(std::string_view text) {
    const std::string terminated(text);
    const long long value = std::strtoll(terminated.c_str(), nullptr, 10);
    return value == LLONG_MIN ? -LLONG_MAX : value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ExactText text(std::string_view(reinterpret_cast<const char*>(data), size));

    const Text ascii = asciiFromFullWidth(text.view());
    const ExactText exactAscii(ascii);
    FUZZ_CHECK(ascii.size() <= size);
    FUZZ_CHECK(asciiFromFullWidth(ascii) == ascii);
    for (const std::size_t start : characterStarts(ascii)) {
        const auto lead = static_cast<unsigned char>(ascii[start]);
        const auto trail =
            start + 1 < ascii.size() ? static_cast<unsigned char>(ascii[start + 1]) : 0;
        FUZZ_CHECK(!(lead == 0xA3 && trail >= 0xA1 && trail <= 0xFE));
        FUZZ_CHECK(!(lead == 0xA1 && trail == 0xA1));
    }

    FUZZ_CHECK(readInteger(text.view()) == referenceInteger(text.view()));
    FUZZ_CHECK(readInteger(exactAscii.view()) == referenceInteger(exactAscii.view()));

    // The count is the number the C library reads in the text's ASCII form, cut to a whole
    // number of files.
    const long long count = fileCountOf(text.view());
    const double real = std::trunc(referenceNumberReading(ascii));
    FUZZ_CHECK(real >= 1.0
                   ? count == static_cast<long long>(std::min<double>(real, kLargestFileCount))
                   : count == 0);
    // Whenever files are made, the progress has a positive number to measure them against.
    FUZZ_CHECK(count == 0 || progressDivisorOf(text.view()) > 0);
    return 0;
}
