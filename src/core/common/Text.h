#pragma once
// Every text of the program is a byte string in GBK: captions, messages, file contents and
// file names. Positions count bytes from 1. A byte from 0x81 to 0xFE leads a double-byte
// character; 0x80 (the euro sign) and 0xFF stand alone, as in code page 936. A character that
// GBK lacks is held in its GB18030 four-byte form, which the text operations step over whole.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

using Text = std::string;

// True for the bytes that lead a double-byte (or four-byte) character.
inline bool isGbkLeadByte(char byte) {
    const auto value = static_cast<unsigned char>(byte);
    return value >= 0x81 && value <= 0xFE;
}

// The length in bytes (1, 2 or 4) of the character that starts at `pos`. A lead byte takes the
// next byte whatever it is; a lead byte in the last position has no partner and counts as a
// character of its own. Four bytes are one character only in the GB18030 shape lead, digit,
// lead, digit.
inline std::size_t characterLength(std::string_view text, std::size_t pos) {
    if (!isGbkLeadByte(text[pos]) || pos + 1 >= text.size()) {
        return 1;
    }
    const auto isDigit = [](char byte) { return byte >= '0' && byte <= '9'; };
    if (pos + 3 < text.size() && isDigit(text[pos + 1]) && isGbkLeadByte(text[pos + 2]) &&
        isDigit(text[pos + 3])) {
        return 4;
    }
    return 2;
}

// Removes ASCII spaces and full-width spaces (A1 A1) at both ends; tabs and line breaks stay.
Text trimSpaces(std::string_view text);

// Removes every ASCII space and every full-width space.
Text removeAllSpaces(std::string_view text);

// Splits at every occurrence of `delimiter`. An empty text gives no parts; each delimiter ends
// one part, possibly empty; after the last delimiter the rest is a part only if it is not empty.
// A delimiter never matches across a character boundary. An empty delimiter gives the whole
// text as its only part.
std::vector<Text> splitText(std::string_view text, std::string_view delimiter);

// Position (from 1) of the first occurrence of `needle` starting at or after byte position
// `start` (0 or below counts as 1), or -1. With `ignoreCase` only ASCII letters match either
// case; every byte of a double-byte character must match exactly. A match never starts inside
// a character. An empty needle is never found.
int findText(std::string_view text, std::string_view needle, int start = 1,
             bool ignoreCase = false);

// Replaces every occurrence of `from` by `to`, scanning left to right; a replacement is never
// searched again. Occurrences are found as by findText. An empty `from` leaves the text
// unchanged.
Text replaceAll(std::string_view text, std::string_view from, std::string_view to,
                bool ignoreCase = false);

// A plain decimal number without leading zeros ("-1" for -1).
Text decimal(long long value);
