/*
 * Independent readings that the fuzz targets compare the program against: GBK character
 * boundaries, strict UTF-8 checking and a strtod-based number reading. characterStarts is the one
 * walk that endsInLoneLeadByte, holdsAtCharacter and onlyGbkCharacters all rely on, so changing
 * how it groups bytes changes all three. isCanonicalText alone goes through the program's own Qt
 * conversion. propertyBroken ends the process at the first broken check.
 */
#include "Property.h"

#include "qt/common/Codec.h"

#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool isBlank(char c) {
    // strchr also matches the terminator of its set, so without the second test a NUL byte would
    // count as blank.
    return std::strchr(" \t\n\v\f\r", c) != nullptr && c != '\0';
}

bool startsWithWord(std::string_view text, std::string_view word) {
    if (text.size() < word.size()) {
        return false;
    }
    for (std::size_t i = 0; i < word.size(); ++i) {
        // Only the text is folded to lower case, so every word passed in must already be lower
        // case.
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] + 32) : text[i];
        if (c != word[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

void propertyBroken(const char* property, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: property broken: %s\n", file, line, property);
    std::abort();
}

std::vector<std::size_t> characterStarts(std::string_view text) {
    const auto isLead = [&text](std::size_t pos) {
        const auto byte = static_cast<unsigned char>(text[pos]);
        return byte >= 0x81 && byte <= 0xFE;
    };
    const auto isDigit = [&text](std::size_t pos) { return text[pos] >= '0' && text[pos] <= '9'; };
    std::vector<std::size_t> starts;
    for (std::size_t pos = 0; pos < text.size();) {
        starts.push_back(pos);
        // A lead byte in the last position stands alone. Otherwise lead, digit, lead, digit takes
        // four bytes, and any other lead takes the next byte whatever it is. For the bytes 81 30
        // 81 30 41, the starts are 0 and 4.
        if (!isLead(pos) || pos + 1 == text.size()) {
            pos += 1;
        } else if (pos + 3 < text.size() && isDigit(pos + 1) && isLead(pos + 2) &&
                   isDigit(pos + 3)) {
            pos += 4;
        } else {
            pos += 2;
        }
    }
    return starts;
}

bool endsInLoneLeadByte(std::string_view text) {
    const std::vector<std::size_t> starts = characterStarts(text);
    const auto last = static_cast<unsigned char>(text.empty() ? 0 : text.back());
    // An empty text has no starts, so the test stops before text.size() - 1 could wrap around.
    return !starts.empty() && starts.back() == text.size() - 1 && last >= 0x81 && last <= 0xFE;
}

bool holdsAtCharacter(std::string_view text, std::string_view part) {
    if (part.empty()) {
        return false;
    }
    for (const std::size_t start : characterStarts(text)) {
        if (text.substr(start, part.size()) == part) {
            return true;
        }
    }
    return false;
}

double referenceNumberReading(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size() && isBlank(text[pos])) {
        ++pos;
    }
    std::size_t afterSign = pos;
    if (afterSign < text.size() && (text[afterSign] == '+' || text[afterSign] == '-')) {
        ++afterSign;
    }
    const std::string_view number = text.substr(afterSign);
    if (startsWithWord(number, "inf") || startsWithWord(number, "nan")) {
        return 0.0;
    }
    if (startsWithWord(number, "0x")) {
        // pos is at the sign when there is one, so "-0x1" reads as -0.0, which is the reading of
        // "-0" alone.
        return text[pos] == '-' ? -0.0 : 0.0;
    }
    // The copy supplies the terminator that strtod needs and that a string_view need not have.
    const std::string terminated(text);
    return std::strtod(terminated.c_str(), nullptr);
}

bool isUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        std::uint32_t point = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            point = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            point = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            point = lead & 0x07;
        } else {
            return false;
        }
        if (i + length > text.size()) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            point = point << 6 | (next & 0x3F);
        }
        // The lead-byte ranges still let overlong forms through, such as E0 80 80 or F0 80 80 80,
        // and they let F4 leads run past U+10FFFF. This least-value test and the range test reject
        // them.
        const std::uint32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
        if (point < least || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
            return false;
        }
        i += length;
    }
    return true;
}

bool onlyGbkCharacters(std::string_view text) {
    const std::vector<std::size_t> starts = characterStarts(text);
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const std::size_t next = i + 1 < starts.size() ? starts[i + 1] : text.size();
        // Only the four-byte shape spans more than two bytes.
        if (next - starts[i] > 2) {
            return false;
        }
    }
    return true;
}

bool isCanonicalText(std::string_view text) {
    // A2 E3 counts only at a character start, so the same bytes straddling two other characters do
    // not.
    return !toQt(text).contains(QChar::ReplacementCharacter) && !holdsAtCharacter(text, "\xA2\xE3");
}
