/*
 * Checks listMatchingFiles and matchesTypePattern. Listing gives the full paths of a folder's
 * files whose names match "*.type" without regard to case, sorted by upper-cased bytes. The pump
 * is called once per file listed. A folder that is missing, is a file, is empty, is relative or
 * holds a NUL gives nothing and no pump.
 */
#include "core/batch/MatchingFiles.h"

#include "TestFolder.h"
#include "core/common/GbkCodec.h"

#include <gtest/gtest.h>

namespace {

class MatchingFiles : public ::testing::Test {
protected:
    // The names listed in the test's folder, each checked to be a full path in it.
    std::vector<Text> namesListed(const Text& listed, const Text& type) {
        // folder / "" ends in the separator, so cutting the prefix off leaves the bare name.
        const Text prefix = folder / "";
        std::vector<Text> names;
        for (const Text& path : listMatchingFiles(listed, type, [this] { ++pumps; })) {
            // rfind with position 0 returns 0 only when the path starts with the prefix.
            EXPECT_EQ(path.rfind(prefix, 0), 0u) << path;
            names.push_back(path.substr(prefix.size()));
        }
        return names;
    }

    TestFolder folder;
    int pumps = 0;
};

TEST_F(MatchingFiles, listsMatchingFilesByNameWithoutCaseAndPumpsPerFile) {
    // "c.md" and "x.txt.bak" have another type, and "folder.txt" is a folder, so five of the eight
    // entries are listed and pumped.
    for (const char* name : {"b.txt", "A.TXT", "a_b.txt", "ab.txt", "1.txt", "c.md", "x.txt.bak"}) {
        folder.write(name, "x");
    }
    folder.makeFolder("folder.txt");
    // Compared upper-cased, "_" (0x5F) sorts after the letters (0x41-0x5A).
    EXPECT_EQ(namesListed(folder.path(), "txt"),
              (std::vector<Text>{"1.txt", "A.TXT", "ab.txt", "a_b.txt", "b.txt"}));
    EXPECT_EQ(pumps, 5);
}

TEST_F(MatchingFiles, folderWithTrailingSeparatorGetsNoSecondOne) {
    folder.write("a.txt", "x");
    // The trailing separator given is kept and no second one is added before the name.
    EXPECT_EQ(listMatchingFiles(folder / "", "txt"), (std::vector<Text>{folder / "a.txt"}));
}

// name becomes the suffix of the parameterized test's name.
struct PatternCase {
    const char* name;
    Text fileName;
    Text type;
    bool matches;
};

class TypePattern : public ::testing::TestWithParam<PatternCase> {};

// "?" stands for one character and "*" for any run. An empty type matches only names without a
// dot. A name of just ".txt" has type "txt". Full-width letters compare without case too.
INSTANTIATE_TEST_SUITE_P(
    Patterns, TypePattern,
    ::testing::Values(PatternCase{"same_case", "a.txt", "txt", true},
                      PatternCase{"other_case", "a.TxT", "tXt", true},
                      PatternCase{"other_type", "a.md", "txt", false},
                      PatternCase{"longer_type", "a.txta", "txt", false},
                      PatternCase{"last_of_several", "a.b.txt", "txt", true},
                      PatternCase{"only_extension", ".txt", "txt", true},
                      PatternCase{"no_dot", "txt", "txt", false},
                      PatternCase{"question_mark", "a.tat", "t?t", true},
                      PatternCase{"star_type_any", "README", "*", true},
                      PatternCase{"star_in_type", "a.tar.gz", "t*z", true},
                      PatternCase{"empty_type_no_dot", "README", "", true},
                      PatternCase{"empty_type_with_dot", "a.txt", "", false},
                      PatternCase{"chinese_name", gbkFromUtf8("汇总.TXT"), "txt", true},
                      PatternCase{"full_width_letters", gbkFromUtf8("a.ｔｘｔ"),
                                  gbkFromUtf8("ＴＸＴ"), true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(TypePattern, matchesStarDotTypeWithoutCase) {
    EXPECT_EQ(matchesTypePattern(GetParam().fileName, GetParam().type), GetParam().matches);
}

TEST_F(MatchingFiles, noFolderGivesNothing) {
    folder.write("a.txt", "x");
    // A path naming a regular file is treated like a missing folder.
    EXPECT_TRUE(listMatchingFiles(folder / "missing", "txt").empty());
    EXPECT_TRUE(listMatchingFiles(folder / "a.txt", "txt").empty());
    EXPECT_TRUE(listMatchingFiles("", "txt").empty());
    EXPECT_TRUE(listMatchingFiles("relative", "txt").empty());
    // Text("\0x", 2) puts a NUL inside the path, which no native name can hold.
    EXPECT_TRUE(listMatchingFiles(folder.path() + Text("\0x", 2), "txt").empty());
    // Every failure case returns before listing anything, so the pump never ran.
    EXPECT_EQ(pumps, 0);
}

} // namespace
