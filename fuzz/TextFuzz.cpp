// The GBK text operations every subsystem builds on: splitting, trimming, searching, replacing
// and writing integers, against a reference that walks the characters one by one.

#include "Property.h"
#include "core/common/Text.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>

namespace {

constexpr std::string_view kFullWidthSpace = "\xA1\xA1";

char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether `needle` matches the text at the character start `at`. Without case, only an ASCII
// letter that is a character of its own in the text may differ in case; every byte of a longer
// character must be equal.
bool matchesAt(std::string_view text, const std::vector<std::size_t>& starts,
               std::vector<std::size_t>::const_iterator at, std::string_view needle,
               bool ignoreCase) {
    if (text.size() - *at < needle.size()) {
        return false;
    }
    for (auto start = at; start != starts.end() && *start < *at + needle.size(); ++start) {
        const std::size_t next = start + 1 == starts.end() ? text.size() : *(start + 1);
        for (std::size_t pos = *start; pos < next && pos < *at + needle.size(); ++pos) {
            const char wanted = needle[pos - *at];
            const bool foldable = ignoreCase && next - *start == 1;
            if (foldable ? asciiLower(text[pos]) != asciiLower(wanted) : text[pos] != wanted) {
                return false;
            }
        }
    }
    return true;
}

// The first character start at or after byte index `from` where `needle` matches.
std::size_t referenceFind(std::string_view text, const std::vector<std::size_t>& starts,
                          std::string_view needle, std::size_t from, bool ignoreCase) {
    for (auto start = std::lower_bound(starts.begin(), starts.end(), from); start != starts.end();
         ++start) {
        if (matchesAt(text, starts, start, needle, ignoreCase)) {
            return *start;
        }
    }
    return std::string_view::npos;
}

// The text without what it ends in that may be the start of a longer character: a lone lead
// byte, or a lead byte and a digit, the first half of a four-byte form.
std::string wholeCharacters(std::string text) {
    for (;;) {
        const std::vector<std::size_t> starts = characterStarts(text);
        if (starts.empty()) {
            return text;
        }
        const std::size_t last = starts.back();
        const bool halfOfFour =
            text.size() - last == 2 && text[last + 1] >= '0' && text[last + 1] <= '9';
        if (!endsInLoneLeadByte(text) && !halfOfFour) {
            return text;
        }
        text.resize(last);
    }
}

bool isSpaceCharacter(std::string_view text, std::size_t start) {
    return text[start] == ' ' || text.substr(start, 2) == kFullWidthSpace;
}

void checkSplit(std::string_view text, std::string_view delimiter) {
    const std::vector<Text> parts = splitText(text, delimiter);
    if (text.empty()) {
        FUZZ_CHECK(parts.empty());
        return;
    }
    if (delimiter.empty()) {
        FUZZ_CHECK(parts.size() == 1 && parts[0] == text);
        return;
    }
    // Joining the parts gives the text back, short of a trailing delimiter.
    Text joined;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            joined += delimiter;
        }
        joined += parts[i];
    }
    const bool trailing = joined.size() != text.size();
    FUZZ_CHECK(trailing ? joined + Text(delimiter) == text : joined == text);
    // No part holds the delimiter where a character starts, and none but the last is cut off
    // inside a character, so each part reads as it did inside the text.
    const std::vector<std::size_t> starts = characterStarts(text);
    std::size_t delimiters = 0;
    for (std::size_t from = 0;;) {
        const std::size_t found = referenceFind(text, starts, delimiter, from, false);
        if (found == std::string_view::npos) {
            break;
        }
        ++delimiters;
        from = found + delimiter.size();
    }
    FUZZ_CHECK(parts.size() == delimiters + (trailing ? 0 : 1));
    for (std::size_t i = 0; i < parts.size(); ++i) {
        FUZZ_CHECK(!holdsAtCharacter(parts[i], delimiter));
        FUZZ_CHECK(i + 1 == parts.size() || !endsInLoneLeadByte(parts[i]));
    }
}

void checkSpaces(std::string_view text) {
    // Trimming keeps everything from the first character that is no space to the end of the last
    // one, walking the characters from the start of the text.
    std::size_t begin = text.size();
    std::size_t end = 0;
    const std::vector<std::size_t> starts = characterStarts(text);
    for (std::size_t i = 0; i < starts.size(); ++i) {
        if (!isSpaceCharacter(text, starts[i])) {
            begin = std::min(begin, starts[i]);
            end = i + 1 < starts.size() ? starts[i + 1] : text.size();
        }
    }
    const Text trimmed = trimSpaces(text);
    FUZZ_CHECK(begin < end ? trimmed == text.substr(begin, end - begin) : trimmed.empty());
    FUZZ_CHECK(trimSpaces(trimmed) == trimmed);

    const Text removed = removeAllSpaces(text);
    FUZZ_CHECK(removeAllSpaces(trimmed) == removed);
    // Removing every space is the same as replacing both kinds by nothing.
    FUZZ_CHECK(removed == replaceAll(replaceAll(text, " ", ""), kFullWidthSpace, ""));
    for (const std::size_t start : characterStarts(removed)) {
        FUZZ_CHECK(!isSpaceCharacter(removed, start));
    }
}

void checkFindAndReplace(std::string_view text, std::string_view needle, std::string_view to,
                         int start, bool ignoreCase) {
    const int found = findText(text, needle, start, ignoreCase);
    if (needle.empty()) {
        FUZZ_CHECK(found == -1);
        FUZZ_CHECK(replaceAll(text, needle, to, ignoreCase) == text);
        return;
    }
    const std::size_t from = start <= 1 ? 0 : static_cast<std::size_t>(start) - 1;
    const std::size_t expected =
        referenceFind(text, characterStarts(text), needle, from, ignoreCase);
    FUZZ_CHECK(expected == std::string_view::npos ? found == -1
                                                  : found == static_cast<int>(expected) + 1);

    // Replacing every occurrence is splicing at each match findText gives, left to right.
    Text spliced;
    std::size_t copied = 0;
    for (int at = findText(text, needle, 1, ignoreCase); at > 0;) {
        const std::size_t index = static_cast<std::size_t>(at) - 1;
        spliced.append(text.substr(copied, index - copied));
        spliced.append(to);
        copied = index + needle.size();
        at = findText(text, needle, static_cast<int>(copied) + 1, ignoreCase);
    }
    spliced.append(text.substr(copied));
    const Text replaced = replaceAll(text, needle, to, ignoreCase);
    FUZZ_CHECK(replaced == spliced);
    if (!ignoreCase) {
        // With exact matching, replacing is splitting and joining with the new text.
        Text joined;
        const std::vector<Text> parts = splitText(text, needle);
        for (std::size_t i = 0; i < parts.size(); ++i) {
            if (i > 0) {
                joined += to;
            }
            joined += parts[i];
        }
        FUZZ_CHECK(replaced == joined || replaced == joined + Text(to));
    }
}

void checkDecimal(long long value) {
    const Text written = decimal(value);
    long long readBack = 0;
    const auto [end, error] =
        std::from_chars(written.data(), written.data() + written.size(), readBack);
    FUZZ_CHECK(error == std::errc() && end == written.data() + written.size());
    FUZZ_CHECK(readBack == value);
    const std::size_t digits = written[0] == '-' ? 1 : 0;
    FUZZ_CHECK(written.size() > digits);
    FUZZ_CHECK(written[digits] != '0' || written.size() == digits + 1);
    FUZZ_CHECK(written != "-0");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const bool ignoreCase = input.ConsumeBool();
    const int start = input.ConsumeIntegralInRange<int>(-2, 64);
    const std::string needle = input.ConsumeRandomLengthString(8);
    const std::string to = input.ConsumeRandomLengthString(8);
    checkDecimal(input.ConsumeIntegral<long long>());
    const ExactText text(input.ConsumeRemainingBytesAsString());

    // A needle that ends in part of a character matches the start of a longer one, and the
    // scan goes on behind it out of step with the text's characters: only its survival is
    // checked. A needle of whole characters is never part of a longer one.
    const ExactText rawNeedle(needle);
    splitText(text.view(), rawNeedle.view());
    replaceAll(text.view(), rawNeedle.view(), to, ignoreCase);
    const ExactText wholeNeedle(wholeCharacters(needle));
    checkSplit(text.view(), wholeNeedle.view());
    checkSplit(text.view(), "\r\n");
    checkSplit(text.view(), "\xA3\xAC");
    checkSpaces(text.view());
    checkFindAndReplace(text.view(), wholeNeedle.view(), to, start, ignoreCase);
    return 0;
}
