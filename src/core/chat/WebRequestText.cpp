/*
 * Cuts and encodes text for the web request. The header-line and cut-out functions turn findText's
 * 1-based positions into substring offsets, and the encoders turn bytes into percent or Base64
 * form.
 */
#include "core/chat/WebRequestText.h"

#include "core/common/GbkCodec.h"

#include <algorithm>

namespace {

Text quoteMarker(std::string_view marker) {
    return replaceAll(marker, "#引号"_gbk, "\"");
}

} // namespace

Text headerName(std::string_view line) {
    const int colon = findText(line, ":");
    return colon < 0 ? Text() : trimSpaces(line.substr(0, static_cast<std::size_t>(colon - 1)));
}

Text headerValue(std::string_view line) {
    const int colon = findText(line, ":");
    return colon < 0 ? Text() : trimSpaces(line.substr(static_cast<std::size_t>(colon)));
}

Text textBefore(std::string_view text, std::string_view separator, int start, bool ignoreCase) {
    const int found = findText(text, separator, start, ignoreCase);
    // A separator found at position 1 gives empty text, the same as a separator not found.
    return found < 0 ? Text() : Text(text.substr(0, static_cast<std::size_t>(found - 1)));
}

Text textBetween(std::string_view text, std::string_view left, std::string_view right, int start,
                 bool ignoreCase) {
    const Text leftMarker = quoteMarker(left);
    const Text rightMarker = quoteMarker(right);
    const int leftAt = findText(text, leftMarker, start, ignoreCase);
    if (leftAt < 0) {
        return {};
    }
    const int inside = leftAt + static_cast<int>(leftMarker.size());
    const int rightAt = findText(text, rightMarker, inside, ignoreCase);
    if (rightAt < 0) {
        return {};
    }
    // For "Set-Cookie: a=1; Path" with left "Set-Cookie:", leftAt is 1 and inside is 12. ";" sits
    // at 16, so 4 bytes from offset 11 give " a=1".
    return Text(text.substr(static_cast<std::size_t>(inside - 1),
                            static_cast<std::size_t>(rightAt - inside)));
}

Text percentEncoded(std::string_view bytes, bool (*keepsRaw)(unsigned char byte)) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    Text encoded;
    encoded.reserve(bytes.size());
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (keepsRaw(byte)) {
            encoded += c;
        } else {
            encoded += '%';
            // High nibble first: 0xE4 becomes "%E4".
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 0x0F];
        }
    }
    return encoded;
}

Text base64Encode(std::string_view bytes) {
    static constexpr char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    Text encoded;
    encoded.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t count = std::min<std::size_t>(3, bytes.size() - i);
        unsigned group = 0;
        for (std::size_t k = 0; k < 3; ++k) {
            group <<= 8;
            if (k < count) {
                group |= static_cast<unsigned char>(bytes[i + k]);
            }
        }
        for (std::size_t k = 0; k < 4; ++k) {
            // count + 1 characters carry data and the rest are "=": "M" gives two characters and
            // "==", and "Ma" gives three and "=".
            encoded += k <= count ? kAlphabet[(group >> (18 - 6 * k)) & 0x3F] : '=';
        }
    }
    return encoded;
}
