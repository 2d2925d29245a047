#pragma once
// The tables of the GBK codec (GbkCodec), written by tools/make_text_tables.cpp from Qt's
// GB18030 converter. Only the codec reads them.

#include <cstddef>
#include <cstdint>

namespace gbk_tables {

// Lead bytes 0x81 to 0xFE; trail bytes 0x40 to 0x7E and 0x80 to 0xFE.
constexpr int kLeadCount = 126;
constexpr int kTrailCount = 190;

// The character of every double-byte code, row by lead byte, column by trail byte.
extern const char16_t kTwoByte[kLeadCount * kTrailCount];

// A run of four-byte codes of the Basic Multilingual Plane whose characters follow each other:
// the code with the linear index firstIndex + k (0 for 81 30 81 30) is firstCodePoint + k.
struct FourByteRange {
    std::uint32_t firstIndex;
    char16_t firstCodePoint;
    std::uint16_t count;
};
extern const FourByteRange kFourByteRanges[];
extern const std::size_t kFourByteRangeCount;

// A character whose encoding the inverted tables do not give.
struct Encoding {
    char16_t codePoint;
    std::uint8_t length;
    std::uint8_t bytes[4];
};
extern const Encoding kEncodingExceptions[];
extern const std::size_t kEncodingExceptionCount;

} // namespace gbk_tables
