#include "core/batch/MatchingFiles.h"

#include "core/batch/BatchFolder.h"
#include "core/batch/BatchPaths.h"
#include "core/batch/NativeName.h"
#include "core/common/GbkCodec.h"
#include "core/common/UpperCase.h"

#include <algorithm>
#include <string>

namespace {

// A name as the listing orders and matches it: its UTF-16 units, each in upper case, stored
// as two bytes, high byte first, so comparing the bytes compares the units.
using NameKey = std::string;
using NameKeyView = std::string_view;

void appendUnit(char16_t unit, NameKey& keys) {
    keys.push_back(static_cast<char>(unit >> 8));
    keys.push_back(static_cast<char>(unit & 0xFF));
}

void appendKeyOf(std::u16string_view name, NameKey& keys) {
    for (const char16_t unit : name) {
        appendUnit(upperCaseUnit(unit), keys);
    }
}

void appendKeyOfAscii(std::string_view name, NameKey& keys) {
    for (const char c : name) {
        appendUnit(static_cast<char16_t>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c), keys);
    }
}

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

NameKey keyOfText(std::string_view gbk) {
    NameKey key;
    if (isAscii(gbk)) {
        appendKeyOfAscii(gbk, key);
    } else {
        appendKeyOf(gbkToUtf16(gbk), key);
    }
    return key;
}

char16_t unitAt(NameKeyView key, std::size_t i) {
    return static_cast<char16_t>(static_cast<unsigned char>(key[2 * i]) << 8 |
                                 static_cast<unsigned char>(key[2 * i + 1]));
}

// "*" any run of units, "?" exactly one. Greedy with one back-tracking point, so a name is
// matched in time proportional to its length times the pattern's.
bool matchesWildcards(NameKeyView name, NameKeyView pattern) {
    const std::size_t nameLength = name.size() / 2;
    const std::size_t patternLength = pattern.size() / 2;
    std::size_t n = 0;
    std::size_t p = 0;
    std::size_t starPattern = patternLength;
    std::size_t starName = 0;
    while (n < nameLength) {
        const char16_t wanted = p < patternLength ? unitAt(pattern, p) : 0;
        if (p < patternLength && (wanted == u'?' || wanted == unitAt(name, n))) {
            ++n;
            ++p;
        } else if (p < patternLength && wanted == u'*') {
            starPattern = p++;
            starName = n;
        } else if (starPattern < patternLength) {
            p = starPattern + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (p < patternLength && unitAt(pattern, p) == u'*') {
        ++p;
    }
    return p == patternLength;
}

bool holdsUnit(NameKeyView key, char16_t unit) {
    for (std::size_t i = 0; i < key.size() / 2; ++i) {
        if (unitAt(key, i) == unit) {
            return true;
        }
    }
    return false;
}

// How a name must look: "*." + type, except the two types read apart ("*": every name;
// empty: the names without a dot).
class TypePattern {
public:
    explicit TypePattern(std::string_view type)
        : anyName_(type == "*"), noExtension_(type.empty()),
          pattern_(keyOfText("*.") + keyOfText(type)) {}

    bool matches(NameKeyView name) const {
        if (anyName_) {
            return true;
        }
        if (noExtension_) {
            return !holdsUnit(name, u'.');
        }
        return matchesWildcards(name, pattern_);
    }

private:
    bool anyName_;
    bool noExtension_;
    NameKey pattern_;
};

// One file found; its key lies in the listing's shared key buffer, so a large folder costs
// no allocation per key.
struct FoundFile {
    std::size_t keyStart;
    std::size_t keyLength;
    std::string native;
    Text name; // empty when the name is ASCII, and so the same as `native`
};

// What the files are sorted by: small, so sorting a large folder moves little.
struct SortEntry {
    NameKeyView key;
    FoundFile* file;
};

} // namespace

bool matchesTypePattern(std::string_view name, std::string_view type) {
    return TypePattern(type).matches(keyOfText(name));
}

std::vector<MatchingEntry> listMatchingEntries(const BatchFolder& folder, const Text& type,
                                               const std::function<void()>& pumpPendingMessages) {
    std::vector<MatchingEntry> entries;
    if (!folder.isOpen()) {
        return entries;
    }
    const TypePattern pattern(type);
    NameKey keys;
    std::vector<FoundFile> found;
    folder.listFiles([&](const std::string& native) {
        FoundFile file{keys.size(), 0, {}, {}};
        if (isAscii(native)) {
            appendKeyOfAscii(native, keys);
        } else {
            // A name that is no valid UTF-8 could not be named again after a conversion.
            auto name = textFromNativeName(native);
            if (!name) {
                return;
            }
            appendKeyOf(gbkToUtf16(*name), keys);
            file.name = std::move(*name);
        }
        file.keyLength = keys.size() - file.keyStart;
        if (!pattern.matches(NameKeyView(keys).substr(file.keyStart, file.keyLength))) {
            keys.resize(file.keyStart);
            return;
        }
        file.native = native;
        found.push_back(std::move(file));
        if (pumpPendingMessages) {
            pumpPendingMessages();
        }
    });
    // Two names that differ only in case (a case-sensitive file system holds both) still
    // come in one fixed order: by their bytes.
    std::vector<SortEntry> order;
    order.reserve(found.size());
    for (FoundFile& file : found) {
        order.push_back({NameKeyView(keys).substr(file.keyStart, file.keyLength), &file});
    }
    std::sort(order.begin(), order.end(), [](const SortEntry& a, const SortEntry& b) {
        const int byKey = a.key.compare(b.key);
        return byKey != 0 ? byKey < 0 : a.file->native < b.file->native;
    });
    entries.reserve(order.size());
    for (const SortEntry& entry : order) {
        FoundFile& file = *entry.file;
        Text name = file.name.empty() ? file.native : std::move(file.name);
        entries.push_back({std::move(file.native), std::move(name)});
    }
    return entries;
}

std::vector<Text> listMatchingFiles(const Text& folder, const Text& type,
                                    const std::function<void()>& pumpPendingMessages) {
    std::vector<Text> paths;
    const std::vector<MatchingEntry> entries =
        listMatchingEntries(BatchFolder(folder), type, pumpPendingMessages);
    const Text base =
        !folder.empty() && folder.back() == kPathSeparator ? folder : folder + kPathSeparator;
    paths.reserve(entries.size());
    for (const MatchingEntry& entry : entries) {
        paths.push_back(base + entry.name);
    }
    return paths;
}
