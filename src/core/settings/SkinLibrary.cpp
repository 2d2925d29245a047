#include "core/settings/SkinLibrary.h"

#include "core/common/NativePath.h"
#include "core/settings/LibraryFileCheck.h"

#include <limits>

bool SkinLibrary::skinEntryAvailable(const Text& path) {
    const auto native = nativePathOf(path);
    if (path.empty() || !native || !isRegularFile(path)) {
        return false;
    }
    if (loadedPath_ != *native || !library_.isLoaded()) {
        attach_ = nullptr;
        loadedPath_.clear();
        // A file cut short would be mapped as its headers promise, and the program would die
        // touching what is missing: it is no library.
        if (!isWholeLibraryFile(*native)) {
            return false;
        }
        // Loading another file lets go of this object's handle without unloading anything:
        // every library loaded stays for the rest of the run.
        if (!library_.load(*native)) {
            return false;
        }
        loadedPath_ = *native;
        attach_ = library_.resolve("SkinH_AttachRes");
    }
    return attach_ != nullptr;
}

bool SkinLibrary::applySkin(const Text& path, const std::string& skin, const char* password,
                            int hue, int saturation, int brightness) {
    if (!skinEntryAvailable(path) || skin.size() > std::numeric_limits<int>::max()) {
        return false;
    }
    const auto* bytes =
        skin.empty() ? nullptr : reinterpret_cast<const unsigned char*>(skin.data());
    return callSkinAttach(attach_, bytes, static_cast<int>(skin.size()), password, hue, saturation,
                          brightness) == 0;
}
