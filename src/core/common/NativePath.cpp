#include "core/common/NativePath.h"

#include "core/common/GbkCodec.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

} // namespace

std::optional<std::string> nativePathOf(std::string_view path) {
    if (path.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    // ASCII is the same in both encodings; most paths are, and this runs once per file.
    if (isAscii(path)) {
        return std::string(path);
    }
    return utf8FromGbk(path);
}

bool isRegularFile(std::string_view path) {
    const auto native = nativePathOf(path);
    if (!native || native->empty()) {
        return false;
    }
    // Built from UTF-8 explicitly: a narrow string would be read in the system's code page
    // where that is not UTF-8.
    const std::filesystem::path name(std::u8string(native->begin(), native->end()));
    std::error_code error;
    return std::filesystem::is_regular_file(name, error);
}
