/*
 * Runs every rename way from renameWays() through the same cases: moving to a free name, refusing
 * any existing target including the source itself, a missing source, and two renames racing onto
 * one name. It also checks renameWithoutReplacing with a name outside GBK and one holding NUL.
 */
#include "core/batch/NoReplaceRename.h"

#include "NoReplaceRenameWays.h"
#include "TestFolder.h"
#include "core/common/GbkCodec.h"

#include <atomic>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

namespace {

class NoReplaceRename : public ::testing::TestWithParam<RenameWay> {
protected:
    TestFolder folder;
};

// Each TEST_P runs once per way, named after it.
INSTANTIATE_TEST_SUITE_P(Ways, NoReplaceRename, ::testing::ValuesIn(renameWays()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(NoReplaceRename, movesToAFreeName) {
    folder.write("a.txt", "A");
    EXPECT_TRUE(GetParam().rename((folder / "a.txt").c_str(), (folder / "b.txt").c_str()));
    EXPECT_EQ(folder.names(), std::vector<Text>{"b.txt"});
    EXPECT_EQ(folder.read("b.txt"), "A");
}

TEST_P(NoReplaceRename, neverReplacesAnExistingFile) {
    folder.write("a.txt", "A");
    folder.write("b.txt", "B");
    EXPECT_FALSE(GetParam().rename((folder / "a.txt").c_str(), (folder / "b.txt").c_str()));
    // Renaming a file onto its own name counts as replacing it, so it fails and the file stays.
    EXPECT_FALSE(GetParam().rename((folder / "a.txt").c_str(), (folder / "a.txt").c_str()));
    EXPECT_EQ(folder.read("a.txt"), "A");
    EXPECT_EQ(folder.read("b.txt"), "B");
}

TEST_P(NoReplaceRename, missingSourceChangesNothing) {
    EXPECT_FALSE(GetParam().rename((folder / "gone").c_str(), (folder / "b.txt").c_str()));
    EXPECT_TRUE(folder.names().empty());
}

// Two moves started together onto one free name: exactly one wins, the other file stays
// where it was, and nothing is lost, however the two interleave.
TEST_P(NoReplaceRename, twoRacingRenamesLoseNoFile) {
    // 200 rounds give the two threads many chances to interleave differently.
    for (int round = 0; round < 200; ++round) {
        folder.write("first", "1");
        folder.write("second", "2");
        // Both moves start together. (Not std::barrier: with the 32-bit mingw library under
        // Wine, a thread waiting at one was seen never to wake.)
        std::atomic<int> arrived{0};
        bool moved[2] = {false, false};
        auto race = [&](int which, const Text& from) {
            // Each thread spins until both have arrived, so the two renames start as close
            // together as the scheduler allows.
            arrived.fetch_add(1);
            while (arrived.load() < 2) {
                std::this_thread::yield();
            }
            moved[which] = GetParam().rename(from.c_str(), (folder / "target").c_str());
        };
        std::thread one(race, 0, folder / "first");
        std::thread two(race, 1, folder / "second");
        one.join();
        two.join();
        // Exactly one rename must succeed.
        ASSERT_NE(moved[0], moved[1]) << "round " << round;
        EXPECT_EQ(folder.read("target"), moved[0] ? "1" : "2");
        EXPECT_EQ(folder.read(moved[0] ? "second" : "first"), moved[0] ? "2" : "1");
        // Only the target and the losing source remain: no file vanished and none was copied.
        EXPECT_EQ(folder.names().size(), 2u);
        for (const char* name : {"target", "first", "second"}) {
            // Removes all three names so the next round starts from an empty folder.
            std::filesystem::remove(TestFolder::fsPath(folder / name));
        }
    }
}

TEST(RenameWithoutReplacing, carriesNamesOutsideGbk) {
    TestFolder folder;
    folder.write("a.txt", "A");
    const Text emoji = gbkFromUtf8("\xF0\x9F\x98\x80.txt");
    EXPECT_TRUE(renameWithoutReplacing(folder / "a.txt", folder / emoji));
    EXPECT_EQ(folder.read(emoji), "A");
    // A target holding an embedded NUL is refused and the emoji-named file stays.
    EXPECT_FALSE(renameWithoutReplacing(folder / emoji, folder / Text("b\0c", 3)));
    EXPECT_EQ(folder.names(), std::vector<Text>{emoji});
}

} // namespace
