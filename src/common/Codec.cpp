#include "common/Codec.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {

constexpr char kEuroByte = '\x80';
constexpr char16_t kEuroSign = u'\u20AC';
// The euro sign's GB18030 form; GB18030 gives it to no other character.
constexpr std::string_view kGb18030Euro = "\xA2\xE3";

// Decodes GB18030 that holds no euro byte. The decoder holds back a sequence cut off at the
// end, waiting for bytes that never come; a line feed behind the text ends it, so a cut
// sequence shows as a replacement character, and the line feed is taken off again.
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

bool isLoneSurrogate(QStringView text, qsizetype i) {
    const QChar unit = text[i];
    if (unit.isHighSurrogate()) {
        return i + 1 >= text.size() || !text[i + 1].isLowSurrogate();
    }
    return unit.isLowSurrogate() && (i == 0 || !text[i - 1].isHighSurrogate());
}

} // namespace

QString toQt(std::string_view gbk) {
    // The euro byte is a character of its own only where a character starts; elsewhere it is
    // the second byte of a double-byte character.
    if (gbk.find(kEuroByte) == std::string_view::npos) {
        return decodeGb18030(gbk);
    }
    QString text;
    std::size_t runStart = 0;
    for (std::size_t pos = 0; pos < gbk.size(); pos += characterLength(gbk, pos)) {
        if (gbk[pos] == kEuroByte) {
            text += decodeGb18030(gbk.substr(runStart, pos - runStart));
            text += QChar(kEuroSign);
            runStart = pos + 1;
        }
    }
    text += decodeGb18030(gbk.substr(runStart));
    return text;
}

Text fromQt(QStringView text, OutsideGbk outside) {
    // The encoder would write a lone surrogate as a control character (SUB).
    QString carried;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isLoneSurrogate(text, i)) {
            if (carried.isNull()) {
                carried = text.toString();
            }
            carried[i] = QLatin1Char('?');
        }
    }
    QStringEncoder encoder("GB18030");
    const QByteArray encoded = encoder.encode(carried.isNull() ? text : QStringView(carried));
    const std::string_view bytes(encoded.constData(), static_cast<std::size_t>(encoded.size()));
    if (outside == OutsideGbk::FourByteForm && bytes.find(kGb18030Euro) == std::string_view::npos) {
        return Text(bytes);
    }

    Text gbk;
    gbk.reserve(bytes.size());
    for (std::size_t pos = 0; pos < bytes.size();) {
        const std::size_t length = characterLength(bytes, pos);
        const std::string_view character = bytes.substr(pos, length);
        if (character == kGb18030Euro) {
            gbk += kEuroByte;
        } else if (length == 4 && outside == OutsideGbk::QuestionMark) {
            gbk += '?';
        } else {
            gbk += character;
        }
        pos += length;
    }
    return gbk;
}

Text gbkFromUtf8(std::string_view utf8, OutsideGbk outside) {
    // A byte-order mark at the start is a character like any other, and a sequence cut off at
    // the end is broken, not waiting for more.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom |
                                                     QStringDecoder::Flag::Stateless);
    const QString text =
        decoder.decode(QByteArrayView(utf8.data(), static_cast<qsizetype>(utf8.size())));
    return fromQt(text, outside);
}
