#pragma once
// The one codec between the program's GBK text and Unicode (Qt's text, UTF-8 file names, the
// network). A character that GBK has converts to and from the same bytes at every boundary: it
// is GB18030, which agrees with GBK on every double-byte character, with the euro sign taken
// as code page 936 has it, the single byte 0x80. Only a character that GBK lacks depends on
// where it goes, as `OutsideGbk` says.

#include "common/Text.h"

#include <QString>
#include <QStringView>
#include <algorithm>
#include <cstddef>

// How a character that GBK lacks is written.
enum class OutsideGbk {
    // Its GB18030 four-byte form, so nothing the user types or a file name holds is lost.
    FourByteForm,
    // "?", as the Windows conversion of the chat reply has it.
    QuestionMark,
};

// GBK text to Qt's text. A byte sequence that is no character shows as U+FFFD.
QString toQt(std::string_view gbk);
// Qt's text to GBK. A lone surrogate, which no encoding can carry, becomes "?".
Text fromQt(QStringView text, OutsideGbk outside = OutsideGbk::FourByteForm);

// UTF-8 (the encoding of the source files and of the network) to GBK. Each byte of a broken
// sequence becomes U+FFFD, which GBK lacks.
Text gbkFromUtf8(std::string_view utf8, OutsideGbk outside = OutsideGbk::FourByteForm);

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
