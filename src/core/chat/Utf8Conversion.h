#pragma once
// Conversions between the program's GBK text and the UTF-8 of the network, through the
// program's one codec.

#include "core/common/GbkCodec.h"
#include "core/common/Text.h"

#include <string_view>

// utf8FromGbk, GBK text to UTF-8 bytes, comes with common/GbkCodec.h.

// UTF-8 bytes to GBK text by the Windows rules of the chat reply: an invalid sequence becomes
// U+FFFD, a character without a GBK form (U+FFFD, a byte-order mark, an emoji) becomes "?",
// and the text ends at its first zero byte.
Text utf8ToGbk(std::string_view utf8);
