/*
 * Converts UTF-8 to GBK in two passes through UTF-16, each first asking the system for the size
 * and then converting into a buffer of that size.
 */
#include "common/Codec.h"

#include <windows.h>

#include <string>

namespace {

constexpr UINT kGbkCodePage = 936;

} // namespace

Text gbkFromUtf8(std::string_view utf8) {
    // Empty input returns at once, since a conversion of zero length fails.
    if (utf8.empty()) {
        return {};
    }
    const int utf8Size = static_cast<int>(utf8.size());
    const int wideSize = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), utf8Size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(wideSize), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), utf8Size, wide.data(), wideSize);
    const int gbkSize =
        WideCharToMultiByte(kGbkCodePage, 0, wide.data(), wideSize, nullptr, 0, nullptr, nullptr);
    Text gbk(static_cast<std::size_t>(gbkSize), '\0');
    WideCharToMultiByte(kGbkCodePage, 0, wide.data(), wideSize, gbk.data(), gbkSize, nullptr,
                        nullptr);
    return gbk;
}
