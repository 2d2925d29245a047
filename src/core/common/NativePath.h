#pragma once
// A path of the program is GBK text; the file system names files by native names, which are
// UTF-8 on every platform the program builds for (Windows' wide names are converted from them
// where a call is made). The two meet through GB18030, which carries every GBK character
// unchanged and every other character too, so a name from the disk makes the round trip
// whatever it holds.

#include "core/common/Text.h"

#include <optional>
#include <string>
#include <string_view>

// The native form of a GBK path, or nothing when the path cannot name a file (it holds a NUL
// byte, which would silently cut the name short).
std::optional<std::string> nativePathOf(std::string_view path);

// True when the GBK path names a regular file, or a link that leads to one.
bool isRegularFile(std::string_view path);
