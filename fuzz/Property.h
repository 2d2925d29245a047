#pragma once
// What the fuzz targets share: stating a property, and looking at GBK text character by
// character independently of the code under test. A broken property aborts with its text,
// which libFuzzer reports as a finding, keeping the input that broke it.

#include <cstddef>
#include <string_view>
#include <vector>

[[noreturn]] void propertyBroken(const char* property, const char* file, int line);

#define FUZZ_CHECK(property)                                                                       \
    ((property) ? static_cast<void>(0) : propertyBroken(#property, __FILE__, __LINE__))

// Byte offsets where the characters of `text` start: a byte from 0x81 to 0xFE leads a
// double-byte character (or a four-byte one in the shape lead, digit, lead, digit), except in
// the last position, where it stands alone; every other byte, 0x80 and 0xFF included, is a
// character of its own.
std::vector<std::size_t> characterStarts(std::string_view text);

// True when the last character of `text` is a lead byte without its partner: written in front of
// more bytes, it would take the next one as its second half.
bool endsInLoneLeadByte(std::string_view text);

// True when `part` occurs in `text` starting at the beginning of a character.
bool holdsAtCharacter(std::string_view text, std::string_view part);

// True when no character of the text is a GB18030 four-byte form, which GBK lacks.
bool onlyGbkCharacters(std::string_view text);

// True when the text converts to Unicode and back to the same bytes: every byte sequence is a
// character, and the euro sign is the byte 0x80 GBK has, not its GB18030 form A2 E3.
bool isCanonicalText(std::string_view text);

// Strict UTF-8: no overlong form, no surrogate, nothing above U+10FFFF.
bool isUtf8(std::string_view text);

// strtod of the text in the "C" locale, except that "0x…" reads as its leading zero and "inf",
// "nan" as no number at all: the program's reading of a typed number.
double referenceNumberReading(std::string_view text);

// A copy of bytes in a heap block of exactly their size, so the sanitizer reports any read past
// their end (a std::string keeps a terminator and spare room behind its bytes).
class ExactText {
public:
    explicit ExactText(std::string_view text) : bytes_(text.begin(), text.end()) {}
    std::string_view view() const { return {bytes_.data(), bytes_.size()}; }

private:
    std::vector<char> bytes_;
};
