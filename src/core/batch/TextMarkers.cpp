#include "core/batch/TextMarkers.h"

#include "core/common/GbkCodec.h"

#include <array>

namespace {

// What a byte is to the expansion: copied as it is, the first byte of a double-byte
// character (copied with the byte after it), or the start of a marker.
enum ByteKind : unsigned char { Plain, Lead, Marker };

constexpr std::array<ByteKind, 256> kByteKinds = [] {
    std::array<ByteKind, 256> kinds{};
    // As isGbkLeadByte: 0x80 (the euro sign) and 0xFF stand alone.
    for (std::size_t byte = 0x81; byte <= 0xFE; ++byte) {
        kinds[byte] = Lead;
    }
    for (const unsigned char marker : {'`', '~', '%'}) {
        kinds[marker] = Marker;
    }
    return kinds;
}();

ByteKind kindOf(char c) {
    return kByteKinds[static_cast<unsigned char>(c)];
}

} // namespace

Text expandTextMarkers(std::string_view text) {
    Text result;
    result.reserve(text.size() + text.size() / 8);
    TextMarkerExpander expander;
    expander.feed(text, result);
    expander.finish(result);
    return result;
}

void TextMarkerExpander::feed(std::string_view piece, std::string& out) {
    if (piece.empty()) {
        return;
    }
    std::size_t pos = 0;
    if (holding_) {
        holding_ = false;
        const char pair[2] = {held_, piece[0]};
        pos = expandAt(std::string_view(pair, 2), 0, out) - 1;
    }
    while (pos < piece.size()) {
        // Plain bytes and whole double-byte characters are copied as one run.
        std::size_t end = pos;
        while (end < piece.size()) {
            const ByteKind kind = kindOf(piece[end]);
            if (kind == Plain) {
                ++end;
            } else if (kind == Lead && end + 1 < piece.size()) {
                end += 2;
            } else {
                break;
            }
        }
        out.append(piece, pos, end - pos);
        pos = end;
        if (pos == piece.size()) {
            break;
        }
        // A marker or a first byte that ends the piece waits for the byte after it.
        if (pos + 1 == piece.size() && kindOf(piece[pos]) != Plain) {
            held_ = piece[pos];
            holding_ = true;
            return;
        }
        pos += expandAt(piece, pos, out);
    }
}

void TextMarkerExpander::finish(std::string& out) {
    if (holding_) {
        holding_ = false;
        expandAt(std::string_view(&held_, 1), 0, out);
    }
}

std::size_t TextMarkerExpander::expandAt(std::string_view text, std::size_t pos, std::string& out) {
    const Text& openingQuote = "“"_gbk;
    const Text& closingQuote = "”"_gbk;
    const Text& emptyValue = "(空)"_gbk;
    if (const std::size_t length = characterLength(text, pos); length > 1) {
        out.append(text, pos, length);
        return length;
    }
    const char c = text[pos];
    const char next = pos + 1 < text.size() ? text[pos + 1] : '\0';
    if (c == '`') {
        out.push_back('"');
    } else if (c == '~') {
        out.append(nextTildeOpens_ ? openingQuote : closingQuote);
        nextTildeOpens_ = !nextTildeOpens_;
    } else if (c == '%' && next == 'n') {
        out.append("\r\n");
        return 2;
    } else if (c == '%' && next == 'N') {
        out.append("\r\n\r\n");
        return 2;
    } else if (c == '%' && !valueMarkerSeen_ &&
               (next == 's' || next == 'd' || next == 'f' || next == 't' || next == 'T')) {
        valueMarkerSeen_ = true;
        if (next == 't') {
            out.append("\"").append(emptyValue).append("\"");
        } else if (next == 'T') {
            out.append(openingQuote).append(emptyValue).append(closingQuote);
        } else {
            out.append(emptyValue);
        }
        return 2;
    } else {
        out.push_back(c);
    }
    return 1;
}
