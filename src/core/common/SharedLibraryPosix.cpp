#include "core/common/SharedLibrary.h"

#include <dlfcn.h>

bool SharedLibrary::load(const std::string& path) {
    // Symbols resolved on first use, kept to the library itself, and never unloaded.
    handle_ = ::dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE);
    return handle_ != nullptr;
}

SharedLibrary::Function SharedLibrary::resolve(const char* symbol) const {
    return handle_ ? reinterpret_cast<Function>(::dlsym(handle_, symbol)) : nullptr;
}
