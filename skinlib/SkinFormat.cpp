/*
 * Validates a skin blob and turns it into a SkinScheme. parseSkin checks the 16-byte header in a
 * fixed order: size, magic, version, stated length, then the checksum of everything after the
 * header. readRecords then walks the tagged records from offset 16, sending name and style text to
 * isUtf8 and palette payloads to readPalette, which appends entries to the scheme. The first
 * failure found is the error returned, and on any failure the scheme is emptied, so a caller gets
 * either a complete scheme or none.
 */
#include "skinlib/SkinFormat.h"

#include "skinlib/SkinChecksum.h"

#include <algorithm>
#include <utility>

namespace {

// Little-endian: bytes 01 02 give 0x0201. The caller must ensure at + 1 (at + 3 for read32) lies
// inside the span.
std::uint16_t read16(std::span<const unsigned char> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

std::uint32_t read32(std::span<const unsigned char> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 |
           static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

// Well-formed UTF-8: no stray or missing continuation bytes, no longer form than needed, no
// surrogate halves, nothing past U+10FFFF.
bool isUtf8(std::span<const unsigned char> bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        const unsigned char lead = bytes[at];
        std::size_t length = 0;
        unsigned char low = 0x80;  // the least second byte
        unsigned char high = 0xBF; // the greatest second byte
        if (lead < 0x80) {
            ++at;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            // After lead E0 the second byte must be A0..BF, which refuses overlong three-byte
            // forms; after ED it may be at most 9F, which refuses surrogate halves.
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            // After F0 the second byte must be at least 90, which refuses overlong four-byte
            // forms; after F4 it may be at most 8F, which keeps code points at or below U+10FFFF.
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            // Leads 80..C1 are refused: they are stray continuation bytes or overlong two-byte
            // forms. Leads F5..FF are refused too.
            return false;
        }
        // The size test runs first, so a truncated sequence such as E2 82 at the end fails before
        // any byte past the span is read.
        if (bytes.size() - at < length || bytes[at + 1] < low || bytes[at + 1] > high) {
            return false;
        }
        // Bytes after the second need only be continuation bytes, 80..BF, because the second byte
        // was already range-checked.
        for (std::size_t i = 2; i < length; ++i) {
            if ((bytes[at + i] & 0xC0) != 0x80) {
                return false;
            }
        }
        at += length;
    }
    return true;
}

bool isKnownRole(std::uint8_t role) {
    // Roles 0 to 20 are accepted, except 17.
    constexpr std::uint8_t kNoRole = 17;
    constexpr std::uint8_t kLastRole = 20;
    return role <= kLastRole && role != kNoRole;
}

SkinFormatError readPalette(std::span<const unsigned char> payload, std::vector<SkinColour>& out) {
    // The payload must hold at least one whole 6-byte entry: 12 bytes give two entries, while 0 or
    // 7 bytes are refused.
    if (payload.empty() || payload.size() % kSkinPaletteEntrySize != 0) {
        return SkinFormatError::BadPalette;
    }
    for (std::size_t at = 0; at < payload.size(); at += kSkinPaletteEntrySize) {
        const SkinColour colour{payload[at],     payload[at + 1], payload[at + 2],
                                payload[at + 3], payload[at + 4], payload[at + 5]};
        if (colour.group > static_cast<std::uint8_t>(SkinColourGroup::All) ||
            !isKnownRole(colour.role)) {
            return SkinFormatError::BadPalette;
        }
        out.push_back(colour);
    }
    return SkinFormatError::None;
}

SkinFormatError readRecords(std::span<const unsigned char> blob, std::size_t count,
                            SkinScheme& scheme) {
    bool seenName = false;
    bool seenPalette = false;
    bool seenStyle = false;
    // at never exceeds blob.size(), because it only moves past bytes already checked to be
    // present, so the subtractions below cannot wrap; parseSkin guarantees the blob holds a full
    // header.
    std::size_t at = kSkinHeaderSize;
    for (std::size_t i = 0; i < count; ++i) {
        if (blob.size() - at < kSkinRecordHeaderSize) {
            return SkinFormatError::BrokenRecord;
        }
        const auto tag = static_cast<SkinRecord>(read16(blob, at));
        const std::size_t length = read32(blob, at + 2);
        at += kSkinRecordHeaderSize;
        // The length is compared with what remains rather than with at + length, so a length near
        // 2^32 cannot overflow and simply fails.
        if (length > blob.size() - at) {
            return SkinFormatError::BrokenRecord;
        }
        const std::span<const unsigned char> payload = blob.subspan(at, length);
        at += length;
        switch (tag) {
        case SkinRecord::Padding:
            break;
        case SkinRecord::Name:
            // std::exchange returns the old flag, so the first name record passes and a second one
            // gives RecordRepeated. Padding has no flag and may repeat.
            if (std::exchange(seenName, true)) {
                return SkinFormatError::RecordRepeated;
            }
            // The name must not be empty, whereas the style sheet may be.
            if (payload.empty() || !isUtf8(payload)) {
                return SkinFormatError::BadText;
            }
            scheme.name.assign(payload.begin(), payload.end());
            break;
        case SkinRecord::Palette:
            if (std::exchange(seenPalette, true)) {
                return SkinFormatError::RecordRepeated;
            }
            if (const SkinFormatError error = readPalette(payload, scheme.palette);
                error != SkinFormatError::None) {
                return error;
            }
            break;
        case SkinRecord::Style:
            if (std::exchange(seenStyle, true)) {
                return SkinFormatError::RecordRepeated;
            }
            if (!isUtf8(payload)) {
                return SkinFormatError::BadText;
            }
            scheme.styleSheet.assign(payload.begin(), payload.end());
            break;
        // Any tag other than 0..3 ends the parse rather than being skipped.
        default:
            return SkinFormatError::UnknownRecord;
        }
    }
    // After count records the blob must be used up exactly; trailing bytes are treated like a
    // record that overruns.
    if (at != blob.size()) {
        return SkinFormatError::BrokenRecord;
    }
    // The style record is optional; name and palette are required.
    if (!seenName || !seenPalette) {
        return SkinFormatError::RecordMissing;
    }
    return SkinFormatError::None;
}

} // namespace

SkinParseResult parseSkin(std::span<const unsigned char> blob) {
    SkinParseResult result;
    if (blob.size() < kSkinHeaderSize) {
        result.error = SkinFormatError::TooShort;
        return result;
    }
    if (!std::equal(std::begin(kSkinMagic), std::end(kSkinMagic), blob.begin())) {
        result.error = SkinFormatError::BadMagic;
        return result;
    }
    if (read16(blob, 4) != kSkinFormatVersion) {
        result.error = SkinFormatError::UnsupportedVersion;
        return result;
    }
    if (read32(blob, 8) != blob.size()) {
        result.error = SkinFormatError::LengthMismatch;
        return result;
    }
    // The checksum covers only the bytes from offset 16 on; the header fields are guarded by the
    // checks above.
    if (read32(blob, 12) != skinChecksum(blob.subspan(kSkinHeaderSize))) {
        result.error = SkinFormatError::ChecksumMismatch;
        return result;
    }
    result.error = readRecords(blob, read16(blob, 6), result.scheme);
    if (result.error != SkinFormatError::None) {
        // This discards a name or palette entries read before a later record failed.
        result.scheme = {};
    }
    return result;
}
