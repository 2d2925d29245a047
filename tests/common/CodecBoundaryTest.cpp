// One codec at every boundary: each character converts the same way between the text library
// and Qt's text, the edit boxes, file names, the chat request and the chat reply. Only a
// character that GBK lacks differs by boundary: a GB18030 four-byte form where nothing may be
// lost, "?" in the chat reply.

#include "core/batch/NativeName.h"
#include "core/chat/ChatText.h"
#include "core/chat/Utf8Conversion.h"
#include "core/chat/WebRequest.h"
#include "qt/chat/EditBoxText.h"
#include "qt/common/Codec.h"

#include <QStringDecoder>
#include <gtest/gtest.h>

namespace {

struct BoundaryCase {
    const char* name;
    std::string utf8; // the character as Qt, file names and the network have it
    Text gbk;         // in the program's text
    Text reply;       // in a chat reply
};

void PrintTo(const BoundaryCase& c, std::ostream* out) {
    *out << c.name;
}

std::string percentEncodedBytes(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        encoded += {'%', kHex[byte >> 4], kHex[byte & 0x0F]};
    }
    return encoded;
}

class CodecBoundaryTest : public ::testing::TestWithParam<BoundaryCase> {
protected:
    // A byte-order mark at the start is a character here, not a mark to drop.
    QString unicode() const {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        return decoder.decode(QByteArray::fromStdString(GetParam().utf8));
    }
};

TEST_P(CodecBoundaryTest, TextLibraryAndQt) {
    EXPECT_EQ(toQt(GetParam().gbk), unicode());
    EXPECT_EQ(fromQt(unicode()), GetParam().gbk);
    EXPECT_EQ(gbkFromUtf8(GetParam().utf8), GetParam().gbk);
    // The text library steps over the character whole.
    EXPECT_EQ(characterLength(GetParam().gbk, 0), GetParam().gbk.size());
    EXPECT_EQ(findText(GetParam().gbk + "x", "x"), static_cast<int>(GetParam().gbk.size()) + 1);
}

TEST_P(CodecBoundaryTest, EditBoxes) {
    EXPECT_EQ(toEditBoxText(GetParam().gbk), unicode());
    EXPECT_EQ(fromEditBoxText(unicode()), GetParam().gbk);
}

TEST_P(CodecBoundaryTest, FileNames) {
    EXPECT_EQ(nativeName("/tmp/" + GetParam().gbk), "/tmp/" + GetParam().utf8);
    EXPECT_EQ(textFromNativeName("/tmp/" + GetParam().utf8), "/tmp/" + GetParam().gbk);
}

TEST_P(CodecBoundaryTest, ChatRequest) {
    EXPECT_EQ(utf8FromGbk(GetParam().gbk), GetParam().utf8);
    const std::string wire = percentEncodedBytes(GetParam().utf8);
    EXPECT_EQ(requestLineUrl("http://h/?q=" + GetParam().gbk), "http://h/?q=" + wire);
    EXPECT_EQ(chatRequestUrl({"h", "k", "s"}, GetParam().gbk),
              "http://h/api.php?question=" + wire + "&api_key=k&api_secret=s");
}

TEST_P(CodecBoundaryTest, ChatReply) {
    EXPECT_EQ(utf8ToGbk(GetParam().utf8), GetParam().reply);
    EXPECT_EQ(fromQt(unicode(), OutsideGbk::QuestionMark), GetParam().reply);
}

INSTANTIATE_TEST_SUITE_P(Characters, CodecBoundaryTest,
                         ::testing::Values(
                             // Code page 936 has the euro sign as the single byte 80.
                             BoundaryCase{"euro_sign", "€", "\x80", "\x80"},
                             BoundaryCase{"full_width_space", "\u3000", "\xA1\xA1", "\xA1\xA1"},
                             BoundaryCase{"chinese", "中", "\xD6\xD0", "\xD6\xD0"},
                             // Characters that GBK lacks, in and beyond the basic plane.
                             BoundaryCase{"latin_outside_gbk", "À", "\x81\x30\x86\x38", "?"},
                             BoundaryCase{"emoji", "😀", "\x94\x39\xFC\x36", "?"},
                             BoundaryCase{"byte_order_mark", "\uFEFF", "\x84\x31\x95\x33", "?"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CodecEdgeTest, EuroByteIsASignOnlyWhereACharacterStarts) {
    // 81 80 is one double-byte character whose second byte happens to be 80.
    EXPECT_EQ(toQt("\x81\x80"), QString::fromUtf8("亐"));
    EXPECT_EQ(fromQt(QString::fromUtf8("亐")), "\x81\x80");
    EXPECT_EQ(toQt("a\x80\x80z"), QString::fromUtf8("a€€z"));
    EXPECT_EQ(toQt("\x81\x30\x80"), QString::fromUtf8("\uFFFD0€")) << "a cut four-byte form";
}

TEST(CodecEdgeTest, WhatNoEncodingCarriesBecomesAQuestionMark) {
    const QString loneSurrogates = QString(QChar(0xD800)) + "a" + QChar(0xDC00);
    EXPECT_EQ(fromQt(loneSurrogates), "?a?");
    EXPECT_EQ(fromQt(loneSurrogates, OutsideGbk::QuestionMark), "?a?");
}

TEST(CodecEdgeTest, GbkByteFormOfTheEuroSignReadsAsTheSignAndIsWrittenAsTheCodePageByte) {
    // A2 E3 is the euro sign's GB18030 form; code page 936 leaves it unassigned.
    EXPECT_EQ(toQt("\xA2\xE3"), QString::fromUtf8("€"));
    EXPECT_EQ(fromQt(toQt("\xA2\xE3")), "\x80");
}

TEST(CodecEdgeTest, ReplyCutOffInsideACharacterKeepsTheCutAsQuestionMarks) {
    EXPECT_EQ(utf8ToGbk("\xE2\x82\xAC\xE2\x82"), "\x80??");
}

} // namespace
