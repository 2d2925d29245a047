#include "win32/app/ProgramFolders.h"

#include <windows.h>

#include <shlobj.h>

namespace {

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

Text documentsFolder() {
    return shellFolder(CSIDL_PERSONAL);
}

Text localStateFolder() {
    const Text appData = shellFolder(CSIDL_LOCAL_APPDATA);
    return appData.empty() ? Text() : appData + "\\Quorvell";
}
