#pragma once
// The one codec between the program's GBK text and Unicode (a front end's text, file names,
// the network). A character that GBK has converts to and from the same bytes at every
// boundary: it is GB18030, which agrees with GBK on every double-byte character, with the euro
// sign taken as code page 936 has it, the single byte 0x80. Only a character that GBK lacks
// depends on where it goes, as `OutsideGbk` says.

#include "core/common/Text.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

// How a character that GBK lacks is written.
enum class OutsideGbk {
    // Its GB18030 four-byte form, so nothing the user types or a file name holds is lost.
    FourByteForm,
    // "?", as the Windows conversion of the chat reply has it.
    QuestionMark,
};

// GBK text to UTF-16. A byte sequence that is no character shows as U+FFFD: a lead byte whose
// next byte cannot follow it stands for itself alone, and that next byte starts the next
// character (a double-byte code ending in 0xFF, or a four-byte code that names no character,
// is one U+FFFD).
std::u16string gbkToUtf16(std::string_view gbk);

// UTF-16 to GBK. A lone surrogate, which no encoding can carry, becomes "?".
Text utf16ToGbk(std::u16string_view text, OutsideGbk outside = OutsideGbk::FourByteForm);

// UTF-8 (the encoding of the source files, of the network and of the file names here) to GBK.
// Each byte of a broken sequence becomes U+FFFD, which GBK lacks; a byte-order mark is a
// character like any other.
Text gbkFromUtf8(std::string_view utf8, OutsideGbk outside = OutsideGbk::FourByteForm);

// GBK text to UTF-8 bytes (a GB18030 four-byte form gives its character, so nothing typed is
// lost).
std::string utf8FromGbk(std::string_view gbk);

// UTF-8 to UTF-16 by the same rule: each byte of a broken sequence becomes U+FFFD.
std::u16string utf16FromUtf8(std::string_view utf8);

// UTF-16 to UTF-8; a lone surrogate becomes "?".
std::string utf8FromUtf16(std::u16string_view text);

// True when every byte belongs to a well-formed UTF-8 sequence (no overlong form, no
// surrogate, nothing above U+10FFFF).
bool isValidUtf8(std::string_view bytes);

// A string literal of the source, converted to GBK once per literal: "提示："_gbk.
template <std::size_t N> struct Utf8Literal {
    char bytes[N]{};
    constexpr Utf8Literal(const char (&literal)[N]) { std::copy_n(literal, N, bytes); }
    constexpr std::string_view view() const { return {bytes, N - 1}; }
};

template <Utf8Literal literal> const Text& operator""_gbk() {
    static const Text converted = gbkFromUtf8(literal.view());
    return converted;
}
