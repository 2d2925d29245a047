/*
 * Converts between GBK bytes, UTF-16 and UTF-8 without a platform codec. Decoding reads single
 * bytes directly and double-byte codes through a table indexed by lead and trail column. Four-byte
 * codes go through a linear index, mapped by ranges or, for the other planes, by arithmetic.
 * Encoding looks up a 65536-entry table built lazily from the same data. The UTF-8 converters
 * share one strict sequence reader, and gbkFromUtf8 and utf8FromGbk chain the two halves through
 * UTF-16.
 */
#include "core/common/GbkCodec.h"

#include "core/common/GbkTables.h"

#include <cstdint>
#include <vector>

namespace {

constexpr char16_t kReplacement = 0xFFFD;
constexpr char16_t kEuroSign = 0x20AC;
constexpr char kEuroByte = '\x80';

// The first four-byte code of the other planes (90 30 81 30, U+10000) as a linear index.
constexpr std::uint32_t kSupplementaryFirstIndex = 189000;
// Four-byte codes of the Basic Multilingual Plane: 81 30 81 30 to 84 31 A4 39.
constexpr std::uint32_t kBmpFourByteIndexes = 39420;

bool isLead(unsigned char byte) {
    return byte >= 0x81 && byte <= 0xFE;
}

bool isDigit(unsigned char byte) {
    return byte >= 0x30 && byte <= 0x39;
}

// The column of a double-byte code's trail byte, or -1 when the byte cannot be one.
int trailColumn(unsigned char byte) {
    // Trail bytes 0x40 to 0x7E give columns 0 to 62, and 0x80 to 0xFE give columns 63 to 189,
    // skipping 0x7F; bmpEncodings inverts this.
    if (byte >= 0x40 && byte <= 0x7E) {
        return byte - 0x40;
    }
    if (byte >= 0x80 && byte <= 0xFE) {
        return byte - 0x41;
    }
    return -1;
}

std::uint32_t fourByteIndex(const unsigned char* bytes) {
    // Mixed radix: ten second bytes, 126 third bytes and ten fourth bytes. 90 30 81 30 gives 15 *
    // 10 * 126 * 10 = 189000, and 84 31 A4 39 gives (31 * 126 + 35) * 10 + 9 = 39419, the last BMP
    // index.
    return ((static_cast<std::uint32_t>(bytes[0] - 0x81) * 10 + (bytes[1] - 0x30)) * 126 +
            (bytes[2] - 0x81)) *
               10 +
           (bytes[3] - 0x30);
}

// The four-byte code with a linear index, packed high byte first.
std::uint32_t fourByteCode(std::uint32_t index) {
    // The inverse of fourByteIndex: 189000 yields fourth byte 0x30, third 0x81, second 0x30 and
    // lead 0x81 + 15 = 0x90.
    const std::uint32_t fourth = 0x30 + index % 10;
    index /= 10;
    const std::uint32_t third = 0x81 + index % 126;
    index /= 126;
    const std::uint32_t second = 0x30 + index % 10;
    index /= 10;
    return (0x81 + index) << 24 | second << 16 | third << 8 | fourth;
}

void appendCodePoint(std::u16string& out, char32_t codePoint) {
    if (codePoint < 0x10000) {
        out += static_cast<char16_t>(codePoint);
    } else {
        // Splits into a surrogate pair: U+1F600 becomes D83D DE00.
        codePoint -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (codePoint >> 10));
        out += static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF));
    }
}

void appendFourByteCharacter(std::u16string& out, const unsigned char* bytes) {
    const std::uint32_t index = fourByteIndex(bytes);
    if (index < kBmpFourByteIndexes) {
        using gbk_tables::FourByteRange;
        const FourByteRange* begin = gbk_tables::kFourByteRanges;
        const FourByteRange* end = begin + gbk_tables::kFourByteRangeCount;
        // upper_bound needs the ranges sorted by firstIndex. The range just before the first one
        // starting above index is the only one that can hold it.
        const FourByteRange* range =
            std::upper_bound(begin, end, index, [](std::uint32_t wanted, const FourByteRange& r) {
                return wanted < r.firstIndex;
            });
        // An index in a gap between ranges, or before the first range, falls through to U+FFFD.
        if (range != begin && index - (range - 1)->firstIndex < (range - 1)->count) {
            out += static_cast<char16_t>((range - 1)->firstCodePoint +
                                         (index - (range - 1)->firstIndex));
            return;
        }
    } else if (index >= kSupplementaryFirstIndex &&
               index - kSupplementaryFirstIndex <= 0x10FFFF - 0x10000) {
        appendCodePoint(out, 0x10000 + (index - kSupplementaryFirstIndex));
        return;
    }
    out += kReplacement;
}

// The encoding of every character of the Basic Multilingual Plane from 0x80 on (surrogates
// aside), packed high byte first: up to 0xFFFF a double-byte code, above it a four-byte one.
// Built once from the tables, in the order that gives each character the code Qt's encoder
// gives it: four-byte runs first, then double-byte codes (the lowest of several wins), then
// the exceptions.
const std::vector<std::uint32_t>& bmpEncodings() {
    // A function-local static, so the table is built on first use, and C++ runs that
    // initialization once even with concurrent callers.
    static const std::vector<std::uint32_t> table = [] {
        std::vector<std::uint32_t> codes(0x10000, 0);
        for (std::size_t r = 0; r < gbk_tables::kFourByteRangeCount; ++r) {
            const gbk_tables::FourByteRange& range = gbk_tables::kFourByteRanges[r];
            for (std::uint32_t k = 0; k < range.count; ++k) {
                codes[range.firstCodePoint + k] = fourByteCode(range.firstIndex + k);
            }
        }
        // Walking down from the highest lead and column means the lowest double-byte code of a
        // character is written last and wins. Any double-byte code also replaces a four-byte one.
        for (int lead = gbk_tables::kLeadCount - 1; lead >= 0; --lead) {
            for (int column = gbk_tables::kTrailCount - 1; column >= 0; --column) {
                const char16_t codePoint =
                    gbk_tables::kTwoByte[lead * gbk_tables::kTrailCount + column];
                // U+FFFD in kTwoByte marks a cell with no character.
                if (codePoint != kReplacement) {
                    const std::uint32_t trail = column < 63 ? 0x40 + column : 0x41 + column;
                    codes[codePoint] = static_cast<std::uint32_t>(0x81 + lead) << 8 | trail;
                }
            }
        }
        for (std::size_t e = 0; e < gbk_tables::kEncodingExceptionCount; ++e) {
            const gbk_tables::Encoding& exception = gbk_tables::kEncodingExceptions[e];
            std::uint32_t code = 0;
            for (int i = 0; i < exception.length; ++i) {
                code = code << 8 | exception.bytes[i];
            }
            // Exceptions overwrite whatever the two passes above chose.
            codes[exception.codePoint] = code;
        }
        return codes;
    }();
    return table;
}

void appendCode(Text& out, std::uint32_t code) {
    // Codes above 0xFFFF are four-byte codes; all others are written as two bytes, high byte
    // first.
    if (code > 0xFFFF) {
        out += static_cast<char>(code >> 24);
        out += static_cast<char>(code >> 16 & 0xFF);
    }
    out += static_cast<char>(code >> 8 & 0xFF);
    out += static_cast<char>(code & 0xFF);
}

// The length of the well-formed UTF-8 sequence at `pos` and its code point, or 0.
std::size_t utf8SequenceAt(std::string_view bytes, std::size_t pos, char32_t& codePoint) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[pos + i]); };
    const unsigned char first = byte(0);
    std::size_t length = 0;
    char32_t lowest = 0;
    if (first < 0x80) {
        codePoint = first;
        return 1;
    }
    if (first >= 0xC2 && first <= 0xDF) {
        length = 2;
        codePoint = first & 0x1F;
        lowest = 0x80;
    } else if (first >= 0xE0 && first <= 0xEF) {
        length = 3;
        codePoint = first & 0x0F;
        lowest = 0x800;
    } else if (first >= 0xF0 && first <= 0xF4) {
        length = 4;
        codePoint = first & 0x07;
        lowest = 0x10000;
    } else {
        return 0;
    }
    if (pos + length > bytes.size()) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) {
            return 0;
        }
        codePoint = codePoint << 6 | (byte(i) & 0x3F);
    }
    // Rejects overlong forms (E0 80 80 decodes to 0, below 0x800), values above U+10FFFF such as
    // F4 90 80 80, and encoded surrogates.
    if (codePoint < lowest || codePoint > 0x10FFFF ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        return 0;
    }
    return length;
}

bool isHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

} // namespace

std::u16string gbkToUtf16(std::string_view gbk) {
    std::u16string text;
    text.reserve(gbk.size());
    const auto* bytes = reinterpret_cast<const unsigned char*>(gbk.data());
    const std::size_t size = gbk.size();
    for (std::size_t pos = 0; pos < size;) {
        const unsigned char byte = bytes[pos];
        if (byte < 0x80) {
            text += static_cast<char16_t>(byte);
            ++pos;
            continue;
        }
        if (!isLead(byte)) {
            // 0x80 (the euro sign, as code page 936 has it) and 0xFF stand alone.
            text += byte == 0x80 ? kEuroSign : kReplacement;
            ++pos;
            continue;
        }
        // next is a placeholder 0 at the end of the text; each use below checks pos + 1 < size
        // first.
        const unsigned char next = pos + 1 < size ? bytes[pos + 1] : 0;
        // A valid trail: 81 41 reads column 1 of the first lead's row, and that cell may itself be
        // U+FFFD.
        if (pos + 1 < size && trailColumn(next) >= 0) {
            text +=
                gbk_tables::kTwoByte[(byte - 0x81) * gbk_tables::kTrailCount + trailColumn(next)];
            pos += 2;
        } else if (pos + 1 < size && next == 0xFF) {
            text += kReplacement;
            pos += 2;
        } else if (pos + 3 < size && isDigit(next) && isLead(bytes[pos + 2]) &&
                   isDigit(bytes[pos + 3])) {
            appendFourByteCharacter(text, bytes + pos);
            pos += 4;
        } else {
            // Any other lead gives U+FFFD for that one byte only, so the next byte is read again
            // as a fresh start.
            text += kReplacement;
            ++pos;
        }
    }
    return text;
}

Text utf16ToGbk(std::u16string_view text, OutsideGbk outside) {
    Text gbk;
    gbk.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit < 0x80) {
            gbk += static_cast<char>(unit);
        } else if (unit == kEuroSign) {
            // Checked before the table, so the euro sign is the single byte 0x80, matching the
            // decoder.
            gbk += kEuroByte;
        } else if (isHighSurrogate(unit) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            const char32_t codePoint =
                0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
            // QuestionMark turns every character of the other planes into "?"; otherwise U+10000
            // becomes 90 30 81 30.
            if (outside == OutsideGbk::QuestionMark) {
                gbk += '?';
            } else {
                appendCode(gbk, fourByteCode(kSupplementaryFirstIndex + (codePoint - 0x10000)));
            }
        } else if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
            gbk += '?';
        } else {
            const std::uint32_t code = bmpEncodings()[unit];
            // With QuestionMark, BMP characters that have only a four-byte code also become "?".
            if (code > 0xFFFF && outside == OutsideGbk::QuestionMark) {
                gbk += '?';
            } else {
                appendCode(gbk, code);
            }
        }
    }
    return gbk;
}

std::u16string utf16FromUtf8(std::string_view utf8) {
    std::u16string text;
    text.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        char32_t codePoint = 0;
        const std::size_t length = utf8SequenceAt(utf8, pos, codePoint);
        // Each byte that starts no well-formed sequence gives its own U+FFFD: a lone C3 gives one,
        // and C3 28 gives U+FFFD then "(".
        if (length == 0) {
            text += kReplacement;
            ++pos;
        } else {
            appendCodePoint(text, codePoint);
            pos += length;
        }
    }
    return text;
}

std::string utf8FromUtf16(std::u16string_view text) {
    std::string utf8;
    utf8.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t codePoint = text[i];
        // Only a high surrogate followed by a low one forms a pair; either half alone becomes "?".
        if (isHighSurrogate(text[i]) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (isHighSurrogate(text[i]) || isLowSurrogate(text[i])) {
            codePoint = '?';
        }
        if (codePoint < 0x80) {
            utf8 += static_cast<char>(codePoint);
        } else if (codePoint < 0x800) {
            utf8 += static_cast<char>(0xC0 | codePoint >> 6);
            utf8 += static_cast<char>(0x80 | (codePoint & 0x3F));
        } else if (codePoint < 0x10000) {
            // Example: U+20AC comes out as E2 82 AC.
            utf8 += static_cast<char>(0xE0 | codePoint >> 12);
            utf8 += static_cast<char>(0x80 | (codePoint >> 6 & 0x3F));
            utf8 += static_cast<char>(0x80 | (codePoint & 0x3F));
        } else {
            utf8 += static_cast<char>(0xF0 | codePoint >> 18);
            utf8 += static_cast<char>(0x80 | (codePoint >> 12 & 0x3F));
            utf8 += static_cast<char>(0x80 | (codePoint >> 6 & 0x3F));
            utf8 += static_cast<char>(0x80 | (codePoint & 0x3F));
        }
    }
    return utf8;
}

bool isValidUtf8(std::string_view bytes) {
    for (std::size_t pos = 0; pos < bytes.size();) {
        char32_t codePoint = 0;
        // Uses the same reader as utf16FromUtf8, so text that passes here converts without any
        // error replacements.
        const std::size_t length = utf8SequenceAt(bytes, pos, codePoint);
        if (length == 0) {
            return false;
        }
        pos += length;
    }
    return true;
}

Text gbkFromUtf8(std::string_view utf8, OutsideGbk outside) {
    // Goes through UTF-16, so invalid UTF-8 becomes U+FFFD before the GBK step applies `outside`.
    return utf16ToGbk(utf16FromUtf8(utf8), outside);
}

std::string utf8FromGbk(std::string_view gbk) {
    return utf8FromUtf16(gbkToUtf16(gbk));
}
