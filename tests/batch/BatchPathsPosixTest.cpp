// The path rules with "/" paths and the root "/".

#include "core/batch/BatchPaths.h"

#include <gtest/gtest.h>

namespace {

// One row of the table: the path, what folderPartOf must return (everything up to and including
// the last "/", empty when there is none), and whether isValidTargetPath accepts the path.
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
        PathCase{"plain_file", "/tmp/a.txt", "/tmp/", true},
        PathCase{"relative", "tmp/a.txt", "tmp/", false},
        PathCase{"no_separator", "a.txt", "", false}, PathCase{"empty", "", "", false},
        PathCase{"ends_with_separator", "/tmp/", "/tmp/", false}, PathCase{"root", "/", "/", false},
        PathCase{"doubled_separator", "/tmp//a.txt", "/tmp//", true},
        PathCase{"star", "/tmp/a*.txt", "/tmp/", false},
        PathCase{"question_mark", "/tmp/a?.txt", "/tmp/", false},
        PathCase{"backslash", "/tmp/a\\b.txt", "/tmp/", false},
        PathCase{"less_than", "/tmp/a<b", "/tmp/", false},
        PathCase{"greater_than", "/tmp/a>b", "/tmp/", false},
        PathCase{"bar", "/tmp/a|b", "/tmp/", false}, PathCase{"colon", "/tmp/a:b", "/tmp/", false},
        PathCase{"double_quote", "/tmp/a\"b", "/tmp/", false},
        PathCase{"forbidden_only_in_folder", "/t?p/a.txt", "/t?p/", true},
        PathCase{"network_style", "\\\\server\\share\\a.txt", "", false},
        PathCase{"trail_byte_backslash", "/tmp/\x81\x5C.txt", "/tmp/", true},
        PathCase{"trail_byte_bar", "/tmp/\x81\x7C", "/tmp/", true},
        PathCase{"several_dropped_paths", "/a/x.txt\r\n/b/y.txt", "/a/x.txt\r\n/b/", true}),
    [](const auto& info) { return std::string(info.param.name); });

// Only "/" separates here, so a backslash path has no folder part and is refused. The target check
// looks only at the name after the last separator: a forbidden character in the folder still
// passes, while a name ending in a separator, a relative path or an empty one fails. Rows joined
// by CR LF take everything up to the last "/".
TEST_P(PathRules, folderPartAndTargetCheck) {
    EXPECT_EQ(folderPartOf(GetParam().path), GetParam().folderPart);
    EXPECT_EQ(isValidTargetPath(GetParam().path), GetParam().validTarget);
}

} // namespace
