#pragma once
// Merging the texts of files into one summary file, streamed through a buffer of fixed size,
// so files of any size cost the same memory.

#include "core/batch/BatchFolder.h"
#include "core/batch/MatchingFiles.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Writes the file `summaryName` of `folder`: `leadingText`, then the text of every file of
// `sources` in order, each its bytes up to its first NUL byte, with nothing in between; a
// file that cannot be read adds nothing. `afterFile` gets the count of files done after each
// one. The new summary replaces the old one in one step: false (a full disk, the file-size
// limit, a folder that takes no file, a link under the summary's name) leaves the old
// summary byte for byte.
bool mergeIntoSummaryFile(const BatchFolder& folder, const std::string& summaryName,
                          std::string_view leadingText, const std::vector<MatchingEntry>& sources,
                          const std::function<void(long long)>& afterFile);
