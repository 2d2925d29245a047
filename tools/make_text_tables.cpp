// Writes the tables of the program's own GBK codec and of its upper-case mapping, taken once
// from Qt's converters, so that the logic converts text without Qt and exactly as before:
//
//     make_text_tables <folder>   (writes <folder>/GbkTables.cpp and <folder>/UpperCaseTable.cpp)
//
// The codec is GB18030 as Qt's "GB18030" converter has it. A double-byte character is looked up
// in a table of every lead and trail byte; a four-byte character of the Basic Multilingual
// Plane lies in one of a few runs of consecutive code points; one of the other planes follows
// from a formula. Encoding inverts these, and every character whose encoding the inversion does
// not give is listed on its own. The program checks every entry against Qt again before it
// writes anything, so a table it writes converts every character as Qt does.

#include <QFile>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

// Lead bytes run from 0x81 to 0xFE, which gives 126 rows in the double-byte table.
constexpr int kLeadCount = 0xFE - 0x81 + 1;
// There are 191 byte values from 0x40 to 0xFE; 0x7F is not a trail byte, so each row has 190
// columns.
constexpr int kTrailCount = 0xFE - 0x40; // 0x40 to 0xFE without 0x7F
constexpr unsigned kBmpFourByteIndexes = 39420;

// Maps a column to its trail byte and steps over 0x7F. For example, index 62 gives 0x7E, index 63
// gives 0x80, and index 189 gives 0xFE.
int trailByteAt(int index) {
    return index < 63 ? 0x40 + index : 0x41 + index;
}

// A stateless decoder gives each call a fresh start, so no state carries over from an earlier byte
// sequence. The result is raw UTF-16 units, which lets callers see a surrogate pair or a
// multi-unit result as a size other than 1.
std::u16string decoded(const QByteArray& bytes) {
    QStringDecoder decoder("GB18030", QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()),
                          static_cast<std::size_t>(text.size()));
}

QByteArray encoded(const std::u16string& text) {
    QStringEncoder encoder("GB18030", QStringEncoder::Flag::Stateless);
    return encoder.encode(QStringView(text.data(), static_cast<qsizetype>(text.size())));
}

// Builds a four-byte sequence from an index in mixed radix 10, 126, 10 and 126, counting from the
// last byte. The first and third bytes start at 0x81 and the second and fourth at 0x30. For
// example, 0 gives 81 30 81 30, 10 gives 81 30 82 30, and 1260 gives 81 31 81 30.
QByteArray fourBytesOf(unsigned index) {
    QByteArray bytes(4, '\0');
    bytes[3] = static_cast<char>(0x30 + index % 10);
    index /= 10;
    bytes[2] = static_cast<char>(0x81 + index % 126);
    index /= 126;
    bytes[1] = static_cast<char>(0x30 + index % 10);
    index /= 10;
    bytes[0] = static_cast<char>(0x81 + index);
    return bytes;
}

// Prints the value in hex, then ends the process with status 1, so none of the tables built so far
// is written.
[[noreturn]] void fail(const char* what, unsigned value) {
    std::fprintf(stderr, "make_text_tables: %s (0x%X)\n", what, value);
    std::exit(1);
}

struct FourByteRange {
    unsigned firstIndex;
    unsigned firstCodePoint;
    unsigned count;
};

// Truncates any existing file. A write that stores fewer bytes than the text holds counts as a
// failure, just as a failed open does.
void writeFile(const QString& path, const std::string& text) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(text.data(), static_cast<qint64>(text.size())) !=
            static_cast<qint64>(text.size())) {
        fail("cannot write a table file", 0);
    }
}

// Pads to the given number of hex digits after "0x". For example, hex(5, 2) gives "0x05" and
// hex(0x3000, 4) gives "0x3000".
std::string hex(unsigned value, int digits) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%0*X", digits, value);
    return buffer;
}

// Builds the double-byte table and the four-byte runs from the decoder. It then checks the
// encoding that inverting them implies against the encoder, and writes out the source text.
std::string gbkTables() {
    // Double-byte characters.
    std::vector<unsigned> twoByte(kLeadCount * kTrailCount);
    // Every lead and trail pair is decoded, including unmapped ones. The stored unit keeps the
    // table dense, so the row is lead * kTrailCount + trail.
    for (int lead = 0; lead < kLeadCount; ++lead) {
        for (int trail = 0; trail < kTrailCount; ++trail) {
            const char bytes[] = {static_cast<char>(0x81 + lead),
                                  static_cast<char>(trailByteAt(trail))};
            const std::u16string text = decoded(QByteArray(bytes, 2));
            if (text.size() != 1) {
                fail("a double-byte character that is not one UTF-16 unit", lead << 8 | trail);
            }
            twoByte[lead * kTrailCount + trail] = text[0];
        }
    }

    // Four-byte characters of the Basic Multilingual Plane, as runs of consecutive code points.
    std::vector<FourByteRange> ranges;
    for (unsigned index = 0; index < kBmpFourByteIndexes; ++index) {
        const std::u16string text = decoded(fourBytesOf(index));
        if (text.size() != 1) {
            fail("a four-byte character that is not one UTF-16 unit", index);
        }
        // A replacement character marks an unmapped sequence. It is left out of every run, and
        // because runs need consecutive indexes, it also ends the current run.
        if (text[0] == 0xFFFD) {
            continue;
        }
        // A run is extended only when both the index and the code point follow on from its end.
        // For example, indexes 5 and 6 decoding to U+0085 and U+0086 share one run, but a gap in
        // either one starts a new run.
        if (!ranges.empty() && ranges.back().firstIndex + ranges.back().count == index &&
            ranges.back().firstCodePoint + ranges.back().count == text[0]) {
            ++ranges.back().count;
        } else {
            ranges.push_back({index, text[0], 1});
        }
    }

    // What inverting the two tables gives, and where the encoder says otherwise.
    std::map<unsigned, QByteArray> inverted;
    // Walking backwards means a lower byte pair is written later and overwrites a higher one. When
    // two pairs decode to the same code point, the inverse keeps the lowest pair.
    for (int lead = kLeadCount - 1; lead >= 0; --lead) {
        for (int trail = kTrailCount - 1; trail >= 0; --trail) {
            const unsigned codePoint = twoByte[lead * kTrailCount + trail];
            if (codePoint != 0xFFFD) {
                const char bytes[] = {static_cast<char>(0x81 + lead),
                                      static_cast<char>(trailByteAt(trail))};
                inverted[codePoint] = QByteArray(bytes, 2);
            }
        }
    }
    std::vector<std::pair<unsigned, QByteArray>> exceptions;
    // Surrogates cannot be encoded alone, so they are skipped. Each other code point from 0x80 up
    // is compared with what the encoder writes.
    for (unsigned codePoint = 0x80; codePoint <= 0xFFFF; ++codePoint) {
        if (codePoint >= 0xD800 && codePoint <= 0xDFFF) {
            continue;
        }
        const QByteArray wanted = encoded(std::u16string(1, static_cast<char16_t>(codePoint)));
        QByteArray guess;
        if (const auto found = inverted.find(codePoint); found != inverted.end()) {
            guess = found->second;
        } else {
            // The loop does not break, so if runs overlapped, the last matching run would supply
            // the guess. A code point found in no run leaves the guess empty.
            for (const FourByteRange& range : ranges) {
                if (codePoint >= range.firstCodePoint &&
                    codePoint < range.firstCodePoint + range.count) {
                    guess = fourBytesOf(range.firstIndex + (codePoint - range.firstCodePoint));
                }
            }
        }
        // An empty guess always differs from a two- or four-byte encoding. Every code point that
        // neither table covers therefore lands in the exceptions list with the encoder's own
        // bytes.
        if (guess != wanted) {
            if (wanted.size() != 2 && wanted.size() != 4) {
                fail("a character the encoder writes in neither two nor four bytes", codePoint);
            }
            exceptions.emplace_back(codePoint, wanted);
        }
    }

    std::string out;
    out += "// Generated by tools/make_text_tables.cpp from Qt's GB18030 converter: run it again "
           "rather\n// than editing this file.\n\n"
           "#include \"core/common/GbkTables.h\"\n\n"
           "// clang-format off\n"
           "namespace gbk_tables {\n\n"
           "const char16_t kTwoByte[kLeadCount * kTrailCount] = {\n";
    // Writes twelve entries per line and ends the last line even when it is short.
    for (std::size_t i = 0; i < twoByte.size(); ++i) {
        out += (i % 12 == 0 ? "    " : " ") + hex(twoByte[i], 4) + ",";
        if (i % 12 == 11 || i + 1 == twoByte.size()) {
            out += "\n";
        }
    }
    out += "};\n\nconst FourByteRange kFourByteRanges[] = {\n";
    for (const FourByteRange& range : ranges) {
        out += "    {" + std::to_string(range.firstIndex) + ", " + hex(range.firstCodePoint, 4) +
               ", " + std::to_string(range.count) + "},\n";
    }
    out += "};\nconst std::size_t kFourByteRangeCount = sizeof kFourByteRanges / sizeof "
           "kFourByteRanges[0];\n\n"
           "const Encoding kEncodingExceptions[] = {\n";
    for (const auto& [codePoint, bytes] : exceptions) {
        out += "    {" + hex(codePoint, 4) + ", " + std::to_string(bytes.size()) + ", {";
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            out += (i ? ", " : "") + hex(static_cast<unsigned char>(bytes[i]), 2);
        }
        out += "}},\n";
    }
    // A placeholder row keeps the array from having zero elements, which C++ does not allow. The
    // written count stays 0, so the row is never used.
    if (exceptions.empty()) {
        out += "    {0, 0, {}},\n";
    }
    out += "};\nconst std::size_t kEncodingExceptionCount = " + std::to_string(exceptions.size()) +
           ";\n\n} // namespace gbk_tables\n// clang-format on\n";
    std::fprintf(stderr, "two-byte: %zu, four-byte runs: %zu, encoding exceptions: %zu\n",
                 twoByte.size(), ranges.size(), exceptions.size());
    return out;
}

std::string upperCaseTable() {
    std::string out;
    out += "// Generated by tools/make_text_tables.cpp from Qt's character data: run it again "
           "rather than\n// editing this file.\n\n"
           "#include \"core/common/UpperCase.h\"\n\n"
           "#include <algorithm>\n#include <iterator>\n\n"
           "namespace {\n\n"
           "struct UpperCasePair {\n    char16_t unit;\n    char16_t upper;\n};\n\n"
           "// clang-format off\n"
           "constexpr UpperCasePair kUpperCase[] = {\n";
    // The loop visits units in ascending order, so the written pairs are already sorted. The
    // binary search in the generated upperCaseUnit relies on that order.
    std::size_t count = 0;
    for (unsigned unit = 0; unit <= 0xFFFF; ++unit) {
        const char16_t upper = QChar(static_cast<char16_t>(unit)).toUpper().unicode();
        if (upper != unit) {
            out += (count % 6 == 0 ? "    " : " ") + std::string("{") + hex(unit, 4) + ", " +
                   hex(upper, 4) + "},";
            if (count % 6 == 5) {
                out += "\n";
            }
            ++count;
        }
    }
    // Ends the last line when it holds fewer than six pairs. A full line already ended at its
    // sixth pair.
    if (count % 6 != 0) {
        out += "\n";
    }
    out += "};\n// clang-format on\n\n} // namespace\n\n"
           "char16_t upperCaseUnit(char16_t unit) {\n"
           "    if (unit < 0x80) {\n"
           "        return unit >= u'a' && unit <= u'z' ? static_cast<char16_t>(unit - 0x20) : "
           "unit;\n"
           "    }\n"
           "    const auto found = std::lower_bound(\n"
           "        std::begin(kUpperCase), std::end(kUpperCase), unit,\n"
           "        [](const UpperCasePair& pair, char16_t wanted) { return pair.unit < wanted; "
           "});\n"
           "    return found != std::end(kUpperCase) && found->unit == unit ? found->upper : "
           "unit;\n"
           "}\n";
    std::fprintf(stderr, "upper-case pairs: %zu\n", count);
    return out;
}

} // namespace

// Returns 2 on a wrong argument count; any failure while building or writing exits with 1.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_text_tables <folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // The GBK tables are fully built and checked before this call opens the file, so a failed
    // check leaves both files untouched.
    writeFile(folder + QStringLiteral("/GbkTables.cpp"), gbkTables());
    writeFile(folder + QStringLiteral("/UpperCaseTable.cpp"), upperCaseTable());
    return 0;
}
