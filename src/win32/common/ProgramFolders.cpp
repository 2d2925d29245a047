#include "win32/common/ProgramFolders.h"

#include <windows.h>

#include <shlobj.h>

#include <vector>

namespace {

// The names are GBK: a 0x5C or 0x2F byte may be the second byte of a character, so separators
// are looked for character by character.
bool isSeparator(std::string_view text, std::size_t pos) {
    return characterLength(text, pos) == 1 && (text[pos] == '\\' || text[pos] == '/');
}

// Where the last separator character of `path` starts, or npos.
std::size_t lastSeparator(std::string_view path) {
    std::size_t last = std::string_view::npos;
    for (std::size_t pos = 0; pos < path.size(); pos += characterLength(path, pos)) {
        if (isSeparator(path, pos)) {
            last = pos;
        }
    }
    return last;
}

// Separators at the end are dropped, but a drive's root ("C:\\") keeps its own.
Text withoutTrailingSeparator(Text folder) {
    while (folder.size() > 3) {
        const std::size_t last = lastSeparator(folder);
        if (last != folder.size() - 1) {
            break;
        }
        folder.pop_back();
    }
    return folder;
}

Text shellFolder(int folder) {
    char path[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathA(nullptr, folder, nullptr, SHGFP_TYPE_CURRENT, path))) {
        return {};
    }
    // The shell names a folder without a trailing separator (a drive's root aside, which
    // takes one more harmlessly); a last 0x5C byte may be the second byte of a character, so
    // none is cut.
    return Text(path);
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
            const std::size_t separator = lastSeparator(path);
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

Text documentsFolder() {
    return shellFolder(CSIDL_PERSONAL);
}

Text localStateFolder() {
    const Text appData = shellFolder(CSIDL_LOCAL_APPDATA);
    return appData.empty() ? Text() : appData + "\\Quorvell";
}
