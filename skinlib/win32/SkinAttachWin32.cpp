#include "skinlib/win32/SkinAttachWin32.h"

#include "skinlib/SkinFormat.h"
#include "skinlib/win32/ThreadLook.h"

int __stdcall SkinH_AttachRes(const unsigned char* skin, int count, const char* password, int hue,
                              int saturation, int brightness) {
    (void)password;
    // One look per process, for the one thread whose windows it restyles: the program's
    // user-interface thread, which makes every call.
    static ThreadLook look(GetCurrentThreadId());
    if (look.thread() != GetCurrentThreadId()) {
        return kSkinOtherThread;
    }
    if (count < 0 || (!skin && count != 0) || hue != 0 || saturation != 0 || brightness != 0) {
        return kSkinBadArguments;
    }
    if (count == 0) {
        look.restoreOwn();
        return kSkinAttached;
    }
    const SkinParseResult parsed = parseSkin({skin, static_cast<std::size_t>(count)});
    if (parsed.error != SkinFormatError::None) {
        return kSkinMalformed;
    }
    look.apply(windowColoursOf(parsed.scheme));
    return kSkinAttached;
}
