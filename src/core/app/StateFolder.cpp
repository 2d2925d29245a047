/*
 * Builds the program's state folder path from the XDG state variable, else from the home folder.
 * Each is used only when absolute, and trailing slashes are trimmed so joins never double them.
 */
#include "core/app/StateFolder.h"

namespace {

Text withoutTrailingSeparators(Text path) {
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

Text below(const Text& folder, const char* rest) {
    const Text base = withoutTrailingSeparators(folder);
    // The root becomes empty here, so "/" joined with "/quorvell" gives "/quorvell", not
    // "//quorvell".
    return (base == "/" ? Text() : base) + rest;
}

} // namespace

Text xdgStateFolder(const Text& xdgStateHome, const Text& home) {
    if (!xdgStateHome.empty() && xdgStateHome.front() == '/') {
        return below(xdgStateHome, "/quorvell");
    }
    if (!home.empty() && home.front() == '/') {
        return below(home, "/.local/state/quorvell");
    }
    return {};
}
