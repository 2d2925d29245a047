// The markers of a line-splitting source: after expansion no backquote, tilde or line-break
// marker is left where a character starts, at most one value marker was filled in, a text with
// none left is expanded for good, the text grows by a bounded amount, and a text fed in pieces
// is expanded as the whole.

#include "Property.h"
#include "core/batch/TextMarkers.h"
#include "qt/common/Codec.h"

#include <cstdint>
#include <string>

namespace {

std::size_t countAtCharacters(std::string_view text, std::string_view part) {
    std::size_t count = 0;
    for (const std::size_t start : characterStarts(text)) {
        count += text.substr(start, part.size()) == part ? 1 : 0;
    }
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ExactText source(std::string_view(reinterpret_cast<const char*>(data), size));
    const Text expanded = expandTextMarkers(source.view());

    for (const std::string_view marker : {"`", "~", "%n", "%N"}) {
        FUZZ_CHECK(!holdsAtCharacter(expanded, marker));
    }
    // Each byte turns into at most two ("~" into a full-width quote, "%N" into two line breaks),
    // and the one filled-in value adds at most six.
    FUZZ_CHECK(expanded.size() <= 2 * size + 6);

    const Text& empty = "(空)"_gbk;
    const std::size_t filled =
        countAtCharacters(expanded, empty) - countAtCharacters(source.view(), empty);
    FUZZ_CHECK(filled <= 1);
    const ExactText exactExpanded(expanded);
    const Text again = expandTextMarkers(exactExpanded.view());
    if (filled == 0) {
        FUZZ_CHECK(again == expanded);
    } else {
        FUZZ_CHECK(countAtCharacters(again, empty) - countAtCharacters(expanded, empty) <= 1);
    }
    // Fed in pieces that end anywhere, inside a character or between "%" and its letter, the
    // expansion is the same.
    const std::size_t pieceSize = size == 0 ? 1 : 1 + data[0] % 8;
    TextMarkerExpander expander;
    std::string inPieces;
    for (std::size_t at = 0; at < size; at += pieceSize) {
        expander.feed(source.view().substr(at, pieceSize), inPieces);
    }
    expander.finish(inPieces);
    FUZZ_CHECK(inPieces == expanded);

    // The characters a source ends with stay whole: a text cut off inside a character stays cut
    // off at the same byte.
    FUZZ_CHECK(endsInLoneLeadByte(expanded) == endsInLoneLeadByte(source.view()));
    return 0;
}
