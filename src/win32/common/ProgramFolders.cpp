#include "win32/common/ProgramFolders.h"

#include <windows.h>

#include <vector>

namespace {

Text withoutTrailingSeparator(Text folder) {
    while (folder.size() > 3 && (folder.back() == '\\' || folder.back() == '/')) {
        folder.pop_back();
    }
    return folder;
}

} // namespace

Text programFolder() {
    // A path longer than MAX_PATH is cut short by the call: grow until it fits.
    std::vector<char> name(MAX_PATH);
    for (;;) {
        const DWORD length =
            GetModuleFileNameA(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (length == 0) {
            return {};
        }
        if (length < name.size()) {
            const Text path(name.data(), length);
            const std::size_t separator = path.find_last_of("\\/");
            return separator == Text::npos ? Text()
                                           : withoutTrailingSeparator(path.substr(0, separator));
        }
        name.resize(name.size() * 2);
    }
}

Text systemFolder() {
    char folder[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryA(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        return {};
    }
    return withoutTrailingSeparator(Text(folder, length));
}
