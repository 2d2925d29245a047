/*
 * Bridges GBK bytes and QString through UTF-16. toQt reinterprets the decoded char16_t buffer as
 * QChar, and fromQt hands QString's UTF-16 units back to the GBK encoder. nativeNames encodes each
 * file name with QFile's file-name encoding, keeping the list's order.
 */
#include "qt/common/Codec.h"

#include <QFile>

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

std::vector<std::string> nativeNames(const QStringList& names) {
    std::vector<std::string> natives;
    natives.reserve(static_cast<std::size_t>(names.size()));
    for (const QString& name : names) {
        natives.push_back(QFile::encodeName(name).toStdString());
    }
    return natives;
}
