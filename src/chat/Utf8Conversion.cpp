/*
 * Converts chat text between GBK and UTF-8 through the shared codec; a character that GBK lacks
 * becomes "?".
 */
#include "chat/Utf8Conversion.h"

#include "common/Codec.h"

std::string utf8FromGbk(std::string_view gbk) {
    const QByteArray utf8 = toQt(gbk).toUtf8();
    return std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

Text utf8ToGbk(std::string_view utf8) {
    Text gbk = gbkFromUtf8(utf8, OutsideGbk::QuestionMark);
    // The result is cut before its first NUL byte.
    if (const std::size_t zero = gbk.find('\0'); zero != Text::npos) {
        gbk.resize(zero);
    }
    return gbk;
}
