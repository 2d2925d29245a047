// The path rules with Windows paths: "\\" and "/" both separate, a path is absolute from a drive
// ("C:\\") or a network share ("\\\\server").

#include "core/batch/BatchPaths.h"

#include <gtest/gtest.h>

namespace {

// One row, laid out as in the POSIX table, but read under Windows rules.
struct PathCase {
    const char* name;
    Text path;
    Text folderPart;
    bool validTarget;
};

class PathRules : public ::testing::TestWithParam<PathCase> {};

// "\x81\x5C" and "\x81\x7C" are GBK characters whose second byte is "\" and "|".
INSTANTIATE_TEST_SUITE_P(
    Paths, PathRules,
    ::testing::Values(
        PathCase{"plain_file", "C:\\tmp\\a.txt", "C:\\tmp\\", true},
        PathCase{"forward_slashes", "c:/tmp/a.txt", "c:/tmp/", true},
        PathCase{"relative", "tmp\\a.txt", "tmp\\", false},
        PathCase{"drive_relative", "C:a.txt", "", false},
        PathCase{"rooted_without_drive", "\\tmp\\a.txt", "\\tmp\\", false},
        PathCase{"no_separator", "a.txt", "", false}, PathCase{"empty", "", "", false},
        PathCase{"ends_with_separator", "C:\\tmp\\", "C:\\tmp\\", false},
        PathCase{"root", "C:\\", "C:\\", false},
        PathCase{"star", "C:\\tmp\\a*.txt", "C:\\tmp\\", false},
        PathCase{"question_mark", "C:\\tmp\\a?.txt", "C:\\tmp\\", false},
        PathCase{"bar", "C:\\tmp\\a|b", "C:\\tmp\\", false},
        PathCase{"colon", "C:\\tmp\\a:b", "C:\\tmp\\", false},
        PathCase{"forbidden_only_in_folder", "C:\\t?p\\a.txt", "C:\\t?p\\", true},
        PathCase{"network_share", "\\\\server\\share\\a.txt", "\\\\server\\share\\", true},
        PathCase{"trail_byte_backslash", "C:\\tmp\\\x81\x5C.txt", "C:\\tmp\\", true},
        PathCase{"trail_byte_backslash_in_folder", "C:\\\x81\x5C\\a.txt", "C:\\\x81\x5C\\", true},
        PathCase{"trail_byte_bar", "C:\\tmp\\\x81\x7C", "C:\\tmp\\", true}),
    [](const auto& info) { return std::string(info.param.name); });

// Both "\\" and "/" separate. Only a drive followed by a separator, or a leading pair of
// separators (a share), makes a path absolute. So "C:a.txt" has an empty folder part, because the
// colon is no separator, and a path rooted without a drive is refused. A two-byte character's
// second byte counts neither as a separator nor as a forbidden character, whether it sits in the
// folder or in the name.
TEST_P(PathRules, folderPartAndTargetCheck) {
    EXPECT_EQ(folderPartOf(GetParam().path), GetParam().folderPart);
    EXPECT_EQ(isValidTargetPath(GetParam().path), GetParam().validTarget);
}

} // namespace
