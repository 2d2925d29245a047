/*
 * Checks extensionOf and withExtension against one table. The extension runs from the last dot to
 * the end, but only when that dot is in the name after the last separator and no space follows it.
 * A name that is only an extension, or a lone dot, still counts. withExtension swaps that
 * extension, or appends the new one when there is none.
 */
#include "core/batch/BatchPaths.h"

#include <gtest/gtest.h>

namespace {

// renamedToMd is what withExtension gives with ".md"; for example, "/a/b.tar.gz" loses only ".gz".
struct ExtensionCase {
    const char* name;
    Text path;
    Text extension;
    Text renamedToMd;
};

class ExtensionRule : public ::testing::TestWithParam<ExtensionCase> {};

INSTANTIATE_TEST_SUITE_P(
    Paths, ExtensionRule,
    ::testing::Values(ExtensionCase{"plain", "/a/b.txt", ".txt", "/a/b.md"},
                      ExtensionCase{"last_dot_counts", "/a/b.tar.gz", ".gz", "/a/b.tar.md"},
                      ExtensionCase{"none", "/a/b", "", "/a/b.md"},
                      ExtensionCase{"dot_in_folder_only", "/a.d/b", "", "/a.d/b.md"},
                      ExtensionCase{"space_before_dot", "/a/my file.txt", ".txt", "/a/my file.md"},
                      ExtensionCase{"space_after_dot", "/a/b.c d", "", "/a/b.c d.md"},
                      ExtensionCase{"name_is_extension", "/a/.txt", ".txt", "/a/.md"},
                      ExtensionCase{"new_extension_text", ".tar.gz", ".gz", ".tar.md"},
                      ExtensionCase{"only_dot", ".", ".", ".md"},
                      ExtensionCase{"dot_then_space", ". x", "", ". x.md"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(ExtensionRule, findsAndReplacesTheExtension) {
    EXPECT_EQ(Text(extensionOf(GetParam().path)), GetParam().extension);
    EXPECT_EQ(withExtension(GetParam().path, ".md"), GetParam().renamedToMd);
}

} // namespace
