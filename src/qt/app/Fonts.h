#pragma once

#include <QFont>

// The form's fonts are Windows fonts; map them onto the Chinese fonts this platform has, so
// captions show as glyphs, and make "微软雅黑" the program's font.
void installProgramFonts();

// A font of the forms, `pixelSize` pixels high. The program's fonts are drawn without the
// hinter: the Chinese fonts here have no hints of their own, and the hinter's automatic pass
// reads glyphs from all over a font file (megabytes of it) before the first character shows.
QFont formFont(const char* family, int pixelSize);
