/*
 * Converts UTF-8 to GBK with "?" for characters outside GBK, then cuts the text at its first zero
 * byte.
 */
#include "core/chat/Utf8Conversion.h"

#include "core/common/GbkCodec.h"

Text utf8ToGbk(std::string_view utf8) {
    Text gbk = gbkFromUtf8(utf8, OutsideGbk::QuestionMark);
    if (const std::size_t zero = gbk.find('\0'); zero != Text::npos) {
        gbk.resize(zero);
    }
    return gbk;
}
