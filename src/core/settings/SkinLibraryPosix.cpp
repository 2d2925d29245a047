// The skin library as this platform has it: a shared object with a C export.

#include "core/settings/SkinLibrary.h"
#include "core/settings/SkinLocation.h"

const char* const kSkinLibraryFileName = "libSkinH_EL.so";
const char kFolderSeparator = '/';

int callSkinAttach(SharedLibrary::Function attach, const unsigned char* skin, int count,
                   const char* password, int hue, int saturation, int brightness) {
    using AttachFunction = int (*)(const unsigned char*, int, const char*, int, int, int);
    return reinterpret_cast<AttachFunction>(attach)(skin, count, password, hue, saturation,
                                                    brightness);
}
