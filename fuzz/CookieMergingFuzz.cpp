// Cookie merging, on the cookies a caller sent and those a response set: the merged text holds
// no space, no deleted cookie and no repeat; every cookie the response set is in it, followed by
// the sent ones it did not replace; and merging the result again with nothing changes nothing.

#include "Property.h"
#include "core/chat/CookieMerging.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>

namespace {

constexpr std::string_view kDeleted = "=deleted";

bool isDeleted(std::string_view item) {
    return item.size() >= kDeleted.size() && item.substr(item.size() - kDeleted.size()) == kDeleted;
}

std::size_t indexOf(const std::vector<Text>& items, const Text& item) {
    return static_cast<std::size_t>(std::find(items.begin(), items.end(), item) - items.begin());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string sentBefore = input.ConsumeRandomLengthString(size);
    const std::string receivedBefore = input.ConsumeRemainingBytesAsString();

    Text sent = sentBefore;
    Text received = receivedBefore;
    const Text merged = mergeCookies(sent, received);
    FUZZ_CHECK(sent == merged);
    FUZZ_CHECK(received == removeAllSpaces(receivedBefore));

    // Half a character at the end of either text takes the separator written behind it as its
    // second byte; the item boundaries below hold only for whole characters.
    const Text sentItems = removeAllSpaces(sentBefore);
    if (endsInLoneLeadByte(sentItems) || endsInLoneLeadByte(received)) {
        return 0;
    }
    const std::vector<Text> fromResponse = splitText(received, ";");
    const std::vector<Text> fromCaller = splitText(sentItems, ";");
    const std::vector<Text> items = splitText(merged, "; ");

    std::set<Text> names;
    bool namesDiffer = true;
    for (const Text& item : items) {
        FUZZ_CHECK(!isDeleted(item));
        FUZZ_CHECK(!holdsAtCharacter(item, " ") && !holdsAtCharacter(item, "\xA1\xA1"));
        FUZZ_CHECK(std::count(items.begin(), items.end(), item) == 1);
        FUZZ_CHECK(indexOf(fromResponse, item) < fromResponse.size() ||
                   indexOf(fromCaller, item) < fromCaller.size());
        namesDiffer = names.insert(cookieName(item)).second && namesDiffer;
    }
    // The response's cookies come first, in their order; then the sent ones that the response
    // did not name, the first of each name only; no deleted cookie, no exact repeat. An empty
    // item at the very end is no cookie and goes.
    std::vector<Text> expected;
    const auto keep = [&expected](const Text& item) {
        if (!isDeleted(item) && indexOf(expected, item) == expected.size()) {
            expected.push_back(item);
        }
    };
    std::set<Text> taken;
    for (const Text& item : fromResponse) {
        taken.insert(cookieName(item));
        keep(item);
    }
    for (const Text& item : fromCaller) {
        if (taken.insert(cookieName(item)).second) {
            keep(item);
        }
    }
    if (!expected.empty() && expected.back().empty()) {
        expected.pop_back();
    }
    FUZZ_CHECK(items == expected);
    // With every name once, the merged text is a fixed point (short of the separator that
    // empty items may leave at its end).
    const bool endsInSeparator =
        merged.size() >= 2 && merged.compare(merged.size() - 2, 2, "; ") == 0;
    if (namesDiffer && !endsInSeparator) {
        Text again = merged;
        Text nothing;
        FUZZ_CHECK(mergeCookies(again, nothing) == merged);
    }
    return 0;
}
