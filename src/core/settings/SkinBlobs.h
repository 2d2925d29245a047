#pragma once
// The nine skin blobs compiled into the program as plain bytes, for a build without Qt's
// resources (the Windows program) and for the tests of every platform.

#include <string_view>

// The bytes of the blob named `blobName` (a blobName of kSkinSchemes), whole; empty for any
// other name.
std::string_view skinBlob(const char* blobName);
