// The program's own codec against Qt's converters, which it replaced: the conversion each
// boundary made before with Qt (kept here as the reference) must give the same bytes and the
// same text for every double-byte sequence, every character of the Basic Multilingual Plane,
// the four-byte forms and every upper-case mapping the file listing uses.

#include "core/batch/NativeName.h"
#include "core/common/GbkCodec.h"
#include "core/common/UpperCase.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// The Qt conversions as the program made them before it had a codec of its own.
namespace reference {

// A byte from 81 to FE starts a multibyte sequence in the reference's reading.
bool isLead(char byte) {
    const auto value = static_cast<unsigned char>(byte);
    return value >= 0x81 && value <= 0xFE;
}

// Gives the byte length of the sequence at pos: 1 for a non-lead byte or a lead byte at the very
// end, 4 for lead-digit-lead-digit with all four bytes present, otherwise 2 without checking the
// second byte. For "\x81\x30\x80", pos + 3 is not below 3, so it is 2.
std::size_t characterLength(std::string_view text, std::size_t pos) {
    if (!isLead(text[pos]) || pos + 1 >= text.size()) {
        return 1;
    }
    const auto isDigit = [](char byte) { return byte >= '0' && byte <= '9'; };
    if (pos + 3 < text.size() && isDigit(text[pos + 1]) && isLead(text[pos + 2]) &&
        isDigit(text[pos + 3])) {
        return 4;
    }
    return 2;
}

// The newline appended before decoding makes a sequence cut off at the end resolve within this
// call rather than stay pending in the stateful decoder; it is chopped only if the output still
// ends with it.
QString decodeGb18030(std::string_view bytes) {
    QByteArray withEnd(bytes.data(), static_cast<qsizetype>(bytes.size()));
    withEnd.append('\n');
    QStringDecoder decoder("GB18030");
    QString text = decoder.decode(withEnd);
    if (text.endsWith(QLatin1Char('\n'))) {
        text.chop(1);
    }
    return text;
}

// Text without byte 80 goes straight to the decoder. Otherwise the loop steps character by
// character, so only an 80 that starts a character becomes U+20AC, and the runs between are
// decoded apart. "a\x80\x80z" gives the runs "a", "" and "z" with two euro signs between them.
QString toQt(std::string_view gbk) {
    if (gbk.find('\x80') == std::string_view::npos) {
        return decodeGb18030(gbk);
    }
    QString text;
    std::size_t runStart = 0;
    for (std::size_t pos = 0; pos < gbk.size(); pos += characterLength(gbk, pos)) {
        if (gbk[pos] == '\x80') {
            text += decodeGb18030(gbk.substr(runStart, pos - runStart));
            text += QChar(0x20AC);
            // The run after the sign starts past its single byte.
            runStart = pos + 1;
        }
    }
    text += decodeGb18030(gbk.substr(runStart));
    return text;
}

// A high surrogate without a low one after it, or a low one without a high one before it.
bool isLoneSurrogate(QStringView text, qsizetype i) {
    const QChar unit = text[i];
    if (unit.isHighSurrogate()) {
        return i + 1 >= text.size() || !text[i + 1].isLowSurrogate();
    }
    return unit.isLowSurrogate() && (i == 0 || !text[i - 1].isHighSurrogate());
}

// Copies the text only when it holds a lone surrogate, putting "?" in its place, then encodes it
// as GB18030 and walks the bytes with characterLength. A2 E3 becomes the single byte 80, a
// four-byte form becomes "?" when asked for, and anything else is kept as it is.
std::string fromQt(QStringView text, OutsideGbk outside) {
    QString carried;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isLoneSurrogate(text, i)) {
            // The copy is made once, at the first lone surrogate; a null copy later means the
            // original view is encoded.
            if (carried.isNull()) {
                carried = text.toString();
            }
            carried[i] = QLatin1Char('?');
        }
    }
    QStringEncoder encoder("GB18030");
    const QByteArray encoded = encoder.encode(carried.isNull() ? text : QStringView(carried));
    const std::string_view bytes(encoded.constData(), static_cast<std::size_t>(encoded.size()));
    std::string gbk;
    for (std::size_t pos = 0; pos < bytes.size();) {
        const std::size_t length = characterLength(bytes, pos);
        const std::string_view character = bytes.substr(pos, length);
        if (character == "\xA2\xE3") {
            gbk += '\x80';
        } else if (length == 4 && outside == OutsideGbk::QuestionMark) {
            gbk += '?';
        } else {
            gbk += character;
        }
        pos += length;
    }
    return gbk;
}

// ConvertInitialBom keeps a leading byte-order mark as a character, and Stateless replaces a
// sequence cut off at the end instead of holding it for a later call.
std::string gbkFromUtf8(std::string_view utf8, OutsideGbk outside) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom |
                                                     QStringDecoder::Flag::Stateless);
    const QString text =
        decoder.decode(QByteArrayView(utf8.data(), static_cast<qsizetype>(utf8.size())));
    return fromQt(text, outside);
}

} // namespace reference

// Both helpers copy the UTF-16 units unchanged between QString and std::u16string, relying on
// QChar and char16_t both being 16-bit units.
std::u16string unitsOf(const QString& text) {
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()),
                          static_cast<std::size_t>(text.size()));
}

QString qtOf(const std::u16string& text) {
    return QString(reinterpret_cast<const QChar*>(text.data()),
                   static_cast<qsizetype>(text.size()));
}

// Shows bytes as upper-case hex, each followed by a space: "\x81\x30" gives "81 30 ". The buffer
// holds two digits, the space and the terminator.
std::string hexOf(std::string_view bytes) {
    std::string shown;
    for (const char c : bytes) {
        char buffer[4];
        std::snprintf(buffer, sizeof buffer, "%02X ", static_cast<unsigned char>(c));
        shown += buffer;
    }
    return shown;
}

// Bytes that sit at every edge of the decoder's rules.
const std::vector<unsigned char> kEdgeBytes{0x00, 0x0A, 0x2F, 0x30, 0x35, 0x39, 0x3A, 0x3F,
                                            0x40, 0x7E, 0x7F, 0x80, 0x81, 0x84, 0x85, 0x8F,
                                            0x90, 0xA1, 0xA2, 0xE3, 0xE4, 0xFE, 0xFF};

// A failed ASSERT here returns only from this helper, and the hex of the input names the failing
// sequence.
void expectSameDecoding(const std::string& gbk) {
    ASSERT_EQ(gbkToUtf16(gbk), unitsOf(reference::toQt(gbk))) << hexOf(gbk);
}

// All 256 single bytes and all 65536 byte pairs.
TEST(CodecIdentity, EveryOneAndTwoByteSequenceDecodesAsQtDid) {
    for (int first = 0; first < 256; ++first) {
        expectSameDecoding(std::string(1, static_cast<char>(first)));
        for (int second = 0; second < 256; ++second) {
            expectSameDecoding({static_cast<char>(first), static_cast<char>(second)});
        }
    }
}

// With 23 edge bytes this is 12167 three-byte and 279841 four-byte sequences.
TEST(CodecIdentity, SequencesOfEdgeBytesDecodeAsQtDid) {
    for (const unsigned char a : kEdgeBytes) {
        for (const unsigned char b : kEdgeBytes) {
            for (const unsigned char c : kEdgeBytes) {
                const std::string three{static_cast<char>(a), static_cast<char>(b),
                                        static_cast<char>(c)};
                expectSameDecoding(three);
                for (const unsigned char d : kEdgeBytes) {
                    expectSameDecoding(three + static_cast<char>(d));
                }
            }
        }
    }
}

TEST(CodecIdentity, EveryFourByteFormOfTheBasicPlaneAndSamplesOfTheOthersDecodeAsQtDid) {
    // Every lead-digit-lead-digit code with a first byte from 81 to 84 (the whole Basic
    // Multilingual Plane and the codes after it), and every 7th code from 85 to FE.
    for (int b1 = 0x81; b1 <= 0xFE; ++b1) {
        for (int b2 = 0x30; b2 <= 0x39; ++b2) {
            for (int b3 = 0x81; b3 <= 0xFE; ++b3) {
                for (int b4 = 0x30; b4 <= 0x39; ++b4) {
                    // b1 is not in the formula, so every lead byte above 84 keeps the same third
                    // or so... of the 12600 codes under it. b2 runs 30 to 39, b3 81 to FE and b4
                    // 30 to 39, and b3 * 10 + b4 runs through consecutive numbers, so about one
                    // code in seven is kept. For 81 30 81 30 the sum is 61818, which leaves 1 mod
                    // 7, so under a lead above 84 it would be skipped.
                    if (b1 > 0x84 && (b2 * 126 * 10 + b3 * 10 + b4) % 7 != 0) {
                        continue;
                    }
                    expectSameDecoding({static_cast<char>(b1), static_cast<char>(b2),
                                        static_cast<char>(b3), static_cast<char>(b4)});
                }
            }
        }
    }
}

// Each of the 65536 units is tried alone in both modes, so the range D800 to DFFF is met as lone
// surrogates.
TEST(CodecIdentity, EveryCharacterOfTheBasicPlaneEncodesAsQtDid) {
    for (const OutsideGbk outside : {OutsideGbk::FourByteForm, OutsideGbk::QuestionMark}) {
        for (char32_t unit = 0; unit <= 0xFFFF; ++unit) {
            const std::u16string text(1, static_cast<char16_t>(unit));
            ASSERT_EQ(utf16ToGbk(text, outside), reference::fromQt(qtOf(text), outside))
                << std::hex << static_cast<unsigned>(unit);
        }
    }
}

TEST(CodecIdentity, CharactersOfTheOtherPlanesEncodeAsQtDid) {
    // Code points go in steps of 251, and each round also tries 10FFFF. For 1F600, 1F600 - 10000
    // is F600: shifted down 10 it gives 3D, so D83D, and its low 10 bits give 200, so DE00.
    for (char32_t codePoint = 0x10000; codePoint <= 0x10FFFF; codePoint += 251) {
        for (const char32_t c : {codePoint, char32_t{0x10FFFF}}) {
            const std::u16string text{static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)),
                                      static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF))};
            for (const OutsideGbk outside : {OutsideGbk::FourByteForm, OutsideGbk::QuestionMark}) {
                ASSERT_EQ(utf16ToGbk(text, outside), reference::fromQt(qtOf(text), outside))
                    << std::hex << static_cast<unsigned>(c);
            }
            // In the default mode the bytes must decode back to the same surrogate pair.
            const std::string gbk = utf16ToGbk(text);
            ASSERT_EQ(gbkToUtf16(gbk), text) << std::hex << static_cast<unsigned>(c);
        }
    }
}

TEST(CodecIdentity, MixedTextsConvertBothWaysAsQtDid) {
    // A fixed seed makes any failing text come back on every run.
    std::mt19937 random(20240521);
    std::uniform_int_distribution<int> pick(0, 9);
    for (int round = 0; round < 20000; ++round) {
        std::u16string units;
        std::string bytes;
        // Lengths are 0 to 27, in steps of 3.
        const int length = pick(random) * 3;
        for (int k = 0; k < length; ++k) {
            // Any 16-bit value can come up, lone surrogates included; three times in ten it is cut
            // down to ASCII.
            const auto unit = static_cast<char16_t>(random() % 0x10000);
            units += pick(random) < 3 ? static_cast<char16_t>(unit % 0x80) : unit;
            // Half the bytes come from the edge list, the rest are arbitrary, and the same bytes
            // are also read as UTF-8, mostly broken.
            bytes += pick(random) < 5 ? static_cast<char>(kEdgeBytes[random() % kEdgeBytes.size()])
                                      : static_cast<char>(random() % 256);
        }
        ASSERT_EQ(utf16ToGbk(units), reference::fromQt(qtOf(units), OutsideGbk::FourByteForm));
        ASSERT_EQ(utf16ToGbk(units, OutsideGbk::QuestionMark),
                  reference::fromQt(qtOf(units), OutsideGbk::QuestionMark));
        expectSameDecoding(bytes);
        ASSERT_EQ(utf8FromGbk(bytes), reference::toQt(bytes).toUtf8().toStdString())
            << hexOf(bytes);
        for (const OutsideGbk outside : {OutsideGbk::FourByteForm, OutsideGbk::QuestionMark}) {
            ASSERT_EQ(gbkFromUtf8(bytes, outside), reference::gbkFromUtf8(bytes, outside))
                << hexOf(bytes);
        }
    }
}

// All 65536 byte pairs and 104976 four-byte mixes of the 18 edge bytes are read as UTF-8 in both
// modes.
TEST(CodecIdentity, Utf8ReadsAsQtReadItEveryBrokenByteAReplacement) {
    std::vector<std::string> inputs;
    for (int first = 0; first < 256; ++first) {
        for (int second = 0; second < 256; ++second) {
            inputs.push_back({static_cast<char>(first), static_cast<char>(second)});
        }
    }
    const std::vector<unsigned char> edges{0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0,
                                           0xC2, 0xDF, 0xE0, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF};
    for (const unsigned char a : edges) {
        for (const unsigned char b : edges) {
            for (const unsigned char c : edges) {
                for (const unsigned char d : edges) {
                    inputs.push_back({static_cast<char>(a), static_cast<char>(b),
                                      static_cast<char>(c), static_cast<char>(d)});
                }
            }
        }
    }
    // The leading byte-order mark must come through as a character, not be dropped.
    inputs.push_back("\xEF\xBB\xBF"
                     "BOM kept");
    for (const std::string& input : inputs) {
        for (const OutsideGbk outside : {OutsideGbk::FourByteForm, OutsideGbk::QuestionMark}) {
            ASSERT_EQ(gbkFromUtf8(input, outside), reference::gbkFromUtf8(input, outside))
                << hexOf(input);
        }
    }
}

TEST(CodecIdentity, NativeNamesConvertAsQtDid) {
    std::mt19937 random(7);
    for (int round = 0; round < 20000; ++round) {
        std::string name;
        const int length = static_cast<int>(random() % 8);
        for (int k = 0; k < length; ++k) {
            name += static_cast<char>(random() % 3 == 0 ? 'a' + random() % 26 : random() % 256);
        }
        // The GBK path to its native name, as QFile named it.
        if (name.find('\0') == std::string::npos) {
            ASSERT_EQ(nativeName(name), QFile::encodeName(reference::toQt(name)).toStdString())
                << hexOf(name);
        }
        // A native name back to GBK: only a name that converts back to itself.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        const QByteArray native(name.data(), static_cast<qsizetype>(name.size()));
        const QString decoded = decoder.decode(native);
        // A name counts as readable when decoding it as UTF-8 and encoding it back gives the same
        // bytes.
        const bool readable = QFile::encodeName(decoded) == native;
        const auto text = textFromNativeName(name);
        // textFromNativeName gives no value exactly when the name is not readable.
        ASSERT_EQ(text.has_value(), readable) << hexOf(name);
        if (readable) {
            ASSERT_EQ(*text, reference::fromQt(decoded, OutsideGbk::FourByteForm));
        }
    }
}

// Only single units are compared, each against the upper case that QChar gives that unit on its
// own.
TEST(CodecIdentity, EveryUnitTakesTheUpperCaseQtGaveIt) {
    for (char32_t unit = 0; unit <= 0xFFFF; ++unit) {
        ASSERT_EQ(upperCaseUnit(static_cast<char16_t>(unit)),
                  QChar(static_cast<char16_t>(unit)).toUpper().unicode())
            << std::hex << static_cast<unsigned>(unit);
    }
}

} // namespace
