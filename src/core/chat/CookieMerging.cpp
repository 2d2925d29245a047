/*
 * Merges the cookie text a request sent with the cookie text its response set into the text for
 * the next request. mergeCookies strips spaces from both texts, splits them at ";" and uses
 * cookieName through hasCookieNamed so that received items shadow sent ones by name. indexOfText
 * serves removeDuplicates, which drops exact repeats from the joined result.
 */
#include "core/chat/CookieMerging.h"

#include <algorithm>

namespace {

constexpr std::string_view kDeletedMark = "=deleted";
constexpr std::string_view kItemSeparator = "; ";

// The size check comes first, so substr never starts before the text.
bool endsWith(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

} // namespace

Text cookieName(std::string_view item) {
    const int equals = findText(item, "=");
    // Without an "=" the whole item counts as the name, so a bare "flag" item shadows any other
    // item named "flag".
    return trimSpaces(equals < 0 ? item : item.substr(0, static_cast<std::size_t>(equals - 1)));
}

bool hasCookieNamed(const std::vector<Text>& items, std::string_view name) {
    return std::any_of(items.begin(), items.end(),
                       [name](const Text& item) { return cookieName(item) == name; });
}

int indexOfText(const std::vector<Text>& items, std::string_view text) {
    const auto found = std::find(items.begin(), items.end(), text);
    // The index is 1-based, and callers test only for a negative result.
    return found == items.end() ? -1 : static_cast<int>(found - items.begin()) + 1;
}

Text removeDuplicates(std::string_view text, std::string_view separator) {
    std::vector<Text> kept;
    for (Text& piece : splitText(text, separator)) {
        // The kept list is searched linearly for every piece, so only the first of equal pieces
        // survives and the order stays that of the first appearances.
        if (indexOfText(kept, piece) < 0) {
            kept.push_back(std::move(piece));
        }
    }
    Text joined;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (i > 0) {
            joined += separator;
        }
        joined += kept[i];
    }
    return joined;
}

Text mergeCookies(Text& sent, Text& received) {
    // With the spaces gone, "a=1; b=2" and "a=1;b=2" split the same way; the caller's `received`
    // text is changed too.
    sent = removeAllSpaces(sent);
    received = removeAllSpaces(received);

    // The new list grows while the old one is walked, so of two sent items with one name only
    // the first is taken over, and a received value always wins over a sent one.
    std::vector<Text> merged = splitText(received, ";");
    for (const Text& item : splitText(sent, ";")) {
        if (!hasCookieNamed(merged, cookieName(item))) {
            merged.push_back(item);
        }
    }

    Text result;
    for (const Text& item : merged) {
        // A deleted item is dropped only here, after its name was already in `merged`, so a sent
        // cookie of that name is not carried over either.
        if (!endsWith(item, kDeletedMark)) {
            result += item;
            result += kItemSeparator;
        }
    }
    // The guard keeps resize from going below zero when every item was deleted; otherwise items x
    // and y give "x; y; ", which is cut to "x; y".
    if (!result.empty()) {
        result.resize(result.size() - kItemSeparator.size());
    }
    // Repeats can remain only among the received items, which were never checked against each
    // other.
    result = removeDuplicates(result, kItemSeparator);
    sent = result;
    return result;
}
