#pragma once
// The Windows build's stand-in for the core codec while the core still converts through Qt
// (issue 21 replaces it with the portable codec): the same `_gbk` literal and
// `gbkFromUtf8`, done by the system's own conversion into code page 936. The front end and
// the core logic it reuses include "common/Codec.h" either way, so removing this folder from
// the include path is the whole swap.

#include "common/Text.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

// UTF-8 (the encoding of the source files) to GBK, for the program's own texts, which GBK
// holds whole; anything else comes out as the system's replacement ("?").
Text gbkFromUtf8(std::string_view utf8);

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
