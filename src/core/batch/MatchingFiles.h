#pragma once
// Listing the files of one folder that match "*." + a type: case does not matter, folders are
// skipped, and the names come sorted by name without case (each UTF-16 unit in upper case), so
// a folder is worked through in the same order whatever order the file system lists it in.

#include "core/common/Text.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class BatchFolder;

// A file found by a listing: its name as the file system holds it, and as GBK text.
struct MatchingEntry {
    std::string native;
    Text name;
};

// The files of the open `folder` that match "*." + `type`, by their names in listing order;
// `pumpPendingMessages` runs after each file found.
std::vector<MatchingEntry> listMatchingEntries(const BatchFolder& folder, const Text& type,
                                               const std::function<void()>& pumpPendingMessages);

// Full paths (folder, a separator unless the folder ends with one, name) of the files in
// `folder`, not its sub-folders, whose names match "*." + `type`. `pumpPendingMessages` runs
// after each file found, so the window stays alive while a large folder is listed. A missing
// or unreadable folder, and a folder text that is no absolute path, give an empty list: an
// empty folder box names no folder, not the root of the file system.
std::vector<Text> listMatchingFiles(const Text& folder, const Text& type,
                                    const std::function<void()>& pumpPendingMessages = {});

// True when the file name `name` matches "*." + `type`: "*" stands for any run of characters
// and "?" for one, letters match in either case. Two types are read apart: "*" matches every
// name, dotted or not, and the empty type matches exactly the names without a dot.
bool matchesTypePattern(std::string_view name, std::string_view type);
