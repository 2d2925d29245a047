#include "core/batch/NativeName.h"

#include "core/common/GbkCodec.h"
#include "core/common/NativePath.h"

#include <algorithm>

namespace {

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

} // namespace

std::optional<std::string> nativeName(std::string_view path) {
    return nativePathOf(path);
}

std::optional<Text> textFromNativeName(std::string_view name) {
    if (isAscii(name)) {
        return Text(name);
    }
    // A byte-order mark at the start is a character of the name like any other: dropped, it
    // would name another file.
    if (!isValidUtf8(name)) {
        return std::nullopt;
    }
    return gbkFromUtf8(name);
}
