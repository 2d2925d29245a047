#pragma once
// The markers a line-splitting source may hold, expanded before it is split.

#include "core/common/Text.h"

#include <string>
#include <string_view>

// Rewrites, in one pass from the left: every "`" into a double quote; the "~" in turn into
// "“", "”", "“" and so on; "%n" into CR LF and "%N" into CR LF CR LF; the first value marker
// of the whole text ("%" followed by s, d, f, t or T) into "(空)", for "%t" between two double
// quotes and for "%T" between "“" and "”". Later value markers, and a "%" before any other
// character, stay as they are.
Text expandTextMarkers(std::string_view text);

// The same rewriting over a text that comes in pieces, each of which may end anywhere (inside
// a character or between "%" and its letter): the expansion of the pieces joined is the
// expansion of the whole text. The turn of the "~" and the first value marker run across
// all pieces.
class TextMarkerExpander {
public:
    // Appends the expansion of the next piece to `out`; a "%" or the first byte of a
    // character that ends the piece waits for the next one.
    void feed(std::string_view piece, std::string& out);
    // The whole text has been fed: what still waits is the text's last byte.
    void finish(std::string& out);

private:
    // Expands the character at `pos`; returns how many bytes it took.
    std::size_t expandAt(std::string_view text, std::size_t pos, std::string& out);

    bool valueMarkerSeen_ = false;
    bool nextTildeOpens_ = true;
    bool holding_ = false;
    char held_ = 0;
};
