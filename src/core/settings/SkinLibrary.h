#pragma once
// The skin library, loaded at run time from a path and called through its one export. A
// library once loaded stays loaded for the rest of the run.

#include "core/common/SharedLibrary.h"
#include "core/common/Text.h"

#include <string>

class SkinLibrary {
public:
    // True when `path` (GBK) names a whole library file (never loaded otherwise) that loads
    // and exports SkinH_AttachRes.
    bool skinEntryAvailable(const Text& path);

    // Hands `skin` (the empty buffer as a null pointer and count 0) to the library at `path`.
    // True when the library accepted it; false, silently, when there is no usable library or
    // it refused the skin.
    bool applySkin(const Text& path, const std::string& skin, const char* password, int hue,
                   int saturation, int brightness);

private:
    SharedLibrary library_;
    std::string loadedPath_; // native
    SharedLibrary::Function attach_ = nullptr;
};

// SkinH_AttachRes called with the platform's calling convention for it (one implementation
// file per platform).
int callSkinAttach(SharedLibrary::Function attach, const unsigned char* skin, int count,
                   const char* password, int hue, int saturation, int brightness);
