/*
 * Bridges GBK text and QString through the codec's UTF-16 functions, passing char16_t units as
 * QChar and back with explicit length casts.
 */
#include "common/Codec.h"

QString toQt(std::string_view gbk) {
    const std::u16string text = gbkToUtf16(gbk);
    return QString(reinterpret_cast<const QChar*>(text.data()),
                   static_cast<qsizetype>(text.size()));
}

Text fromQt(QStringView text, OutsideGbk outside) {
    return utf16ToGbk(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                          static_cast<std::size_t>(text.size())),
                      outside);
}
