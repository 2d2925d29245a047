/*
 * Registers fallback families for the two Windows font names the forms use, then sets the
 * program's font; formFont builds each such font.
 */
#include "qt/app/Fonts.h"

#include <QApplication>

void installProgramFonts() {
    QFont::insertSubstitutions(
        QString::fromUtf8("微软雅黑"),
        {"WenQuanYi Micro Hei", "Noto Sans CJK SC", "Droid Sans Fallback", "AR PL UMing CN"});
    QFont::insertSubstitutions(
        QString::fromUtf8("楷体"),
        {"AR PL UKai CN", "AR PL UKai TW", "AR PL KaitiM GB", "WenQuanYi Micro Hei"});
    QApplication::setFont(formFont("微软雅黑", 12));
}

QFont formFont(const char* family, int pixelSize) {
    QFont font(QString::fromUtf8(family));
    // Pixels, not points, so the height does not follow the screen's dpi.
    font.setPixelSize(pixelSize);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}
