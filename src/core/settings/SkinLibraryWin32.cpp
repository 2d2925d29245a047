// The skin library as Windows has it: a DLL whose export takes the standard calling
// convention.

#include "core/settings/SkinLibrary.h"
#include "core/settings/SkinLocation.h"

const char* const kSkinLibraryFileName = "SkinH_EL.dll";
const char kFolderSeparator = '\\';

int callSkinAttach(SharedLibrary::Function attach, const unsigned char* skin, int count,
                   const char* password, int hue, int saturation, int brightness) {
    using AttachFunction = int(__stdcall*)(const unsigned char*, int, const char*, int, int, int);
    return reinterpret_cast<AttachFunction>(reinterpret_cast<void*>(attach))(
        skin, count, password, hue, saturation, brightness);
}
