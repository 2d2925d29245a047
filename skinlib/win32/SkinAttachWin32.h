#pragma once
// The one export of the skin library SkinH_EL.dll. The program never links the library: it
// loads it by path at run time and looks this name up.

#include <windows.h>

extern "C" {

// Restyles every window of the calling thread, present and created later, from a skin blob
// (see skinlib/SkinFormat.h): backgrounds, text and control colours. A null skin with count 0
// brings back the program's own look. The password is not used (blobs are not encrypted),
// and hue, saturation and brightness must be 0: this library applies a scheme as its blob
// gives it. Returns 0 on success; otherwise one of SkinAttachResult, and nothing has changed.
int __stdcall SkinH_AttachRes(const unsigned char* skin, int count, const char* password, int hue,
                              int saturation, int brightness);

} // extern "C"

enum SkinAttachResult : int {
    kSkinAttached = 0,
    kSkinOtherThread = 1,  // a thread other than the one the library first restyled
    kSkinBadArguments = 2, // a negative count, a null skin with a count, or a colour shift
    kSkinMalformed = 3,    // the blob is not a well-formed skin of a version this library reads
};
