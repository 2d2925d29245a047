#include "core/common/SharedLibrary.h"

#include "core/common/GbkCodec.h"

#include <windows.h>

bool SharedLibrary::load(const std::string& path) {
    // The native name is UTF-8; the wide call carries every character of it. The libraries it
    // needs are looked for beside it first, as for a program's own folder.
    const std::u16string wide = utf16FromUtf8(path);
    handle_ = ::LoadLibraryExW(reinterpret_cast<LPCWSTR>(wide.c_str()), nullptr,
                               LOAD_WITH_ALTERED_SEARCH_PATH);
    return handle_ != nullptr;
}

SharedLibrary::Function SharedLibrary::resolve(const char* symbol) const {
    if (!handle_) {
        return nullptr;
    }
    return reinterpret_cast<Function>(
        reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(handle_), symbol)));
}
