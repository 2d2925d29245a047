#pragma once
// Where the Qt front end hands the program's GBK text to Qt and takes Qt's text back, through
// the program's one codec (common/GbkCodec.h, which also holds everything that needs no Qt).

#include "core/common/GbkCodec.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <string>
#include <vector>

// GBK text to Qt's text. A byte sequence that is no character shows as U+FFFD.
QString toQt(std::string_view gbk);
// Qt's text to GBK. A lone surrogate, which no encoding can carry, becomes "?".
Text fromQt(QStringView text, OutsideGbk outside = OutsideGbk::FourByteForm);

// Qt's file names as the operating system names them (its 8-bit file-name encoding).
std::vector<std::string> nativeNames(const QStringList& names);
