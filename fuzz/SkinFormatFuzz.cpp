// The skin blob reader: a blob it accepts holds a non-empty UTF-8 name, a palette of known
// groups and roles and a UTF-8 style sheet, and written again it reads back the same; a blob it
// refuses gives nothing. Most inputs get a correct header first, so the records are reached.

#include "Property.h"
#include "SkinBlobBuilder.h"
#include "skinlib/SkinChecksum.h"
#include "skinlib/SkinFormat.h"
#include "skinlib/SkinQtPalette.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace {

void putAt32(std::vector<unsigned char>& blob, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        blob[at + i] = static_cast<unsigned char>((value >> (8 * i)) & 0xFF);
    }
}

std::string blobOf(const SkinScheme& scheme) {
    std::string palette;
    for (const SkinColour& colour : scheme.palette) {
        palette += {static_cast<char>(colour.group), static_cast<char>(colour.role),
                    static_cast<char>(colour.red),   static_cast<char>(colour.green),
                    static_cast<char>(colour.blue),  static_cast<char>(colour.alpha)};
    }
    BlobBuilder builder;
    builder.add(SkinRecord::Palette, palette)
        .add(SkinRecord::Name, scheme.name)
        .add(SkinRecord::Style, scheme.styleSheet);
    return builder.sealed();
}

bool sameScheme(const SkinScheme& a, const SkinScheme& b) {
    if (a.name != b.name || a.styleSheet != b.styleSheet || a.palette.size() != b.palette.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.palette.size(); ++i) {
        const SkinColour& x = a.palette[i];
        const SkinColour& y = b.palette[i];
        if (x.group != y.group || x.role != y.role || x.red != y.red || x.green != y.green ||
            x.blue != y.blue || x.alpha != y.alpha) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    // The first byte says how the rest is handed over: bit 0 seals it with a correct magic,
    // length and checksum, bit 1 keeps its version field as it is.
    const std::uint8_t mode = data[0];
    std::vector<unsigned char> blob(data + 1, data + size);
    if ((mode & 1) != 0 && blob.size() >= kSkinHeaderSize) {
        std::copy(std::begin(kSkinMagic), std::end(kSkinMagic), blob.begin());
        if ((mode & 2) == 0) {
            blob[4] = kSkinFormatVersion;
            blob[5] = 0;
        }
        putAt32(blob, 8, static_cast<std::uint32_t>(blob.size()));
        putAt32(blob, 12,
                skinChecksum(std::span<const unsigned char>(blob).subspan(kSkinHeaderSize)));
    }

    const SkinParseResult parsed = parseSkin(blob);
    const SkinScheme& scheme = parsed.scheme;
    if (parsed.error != SkinFormatError::None) {
        FUZZ_CHECK(scheme.name.empty() && scheme.palette.empty() && scheme.styleSheet.empty());
        return 0;
    }
    FUZZ_CHECK(!scheme.name.empty() && isUtf8(scheme.name) && isUtf8(scheme.styleSheet));
    FUZZ_CHECK(!scheme.palette.empty());
    for (const SkinColour& colour : scheme.palette) {
        FUZZ_CHECK(colour.group <= 3 && colour.role <= 20 && colour.role != 17);
    }
    const SkinParseResult again = parseSkin(bytesOf(blobOf(scheme)));
    FUZZ_CHECK(again.error == SkinFormatError::None && sameScheme(again.scheme, scheme));
    skinPalette(QPalette(), scheme);
    return 0;
}
