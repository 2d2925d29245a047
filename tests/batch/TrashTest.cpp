// Deleting files of a type into the freedesktop trash, with the user's data folder and the
// top directory of the "other" file system pointed at temporary folders: never the real home.

#include "qt/batch/FreedesktopTrash.h"

#include "FakeClock.h"
#include "FieldTexts.h"
#include "TestFolder.h"
#include "core/batch/BatchFolder.h"
#include "core/batch/BatchOperations.h"
#include "core/batch/NativeName.h"
#include "qt/common/Codec.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using Names = std::vector<Text>;

// Expected info paths use the folder's fully resolved form, with every link and relative step
// taken out.
std::string realPath(const Text& path) {
    char resolved[PATH_MAX];
    EXPECT_NE(::realpath(nativeName(path)->c_str(), resolved), nullptr) << path;
    return resolved;
}

// lstat gives the mode of a link itself, not of what it points to.
mode_t modeOf(const Text& path) {
    struct stat status {};
    EXPECT_EQ(::lstat(nativeName(path)->c_str(), &status), 0) << path;
    return status.st_mode;
}

// The DeletionDate matches the time SetUp sets on the fake clock.
std::string infoText(const std::string& path) {
    return "[Trash Info]\nPath=" + path + "\nDeletionDate=2024-03-09T14:05:07\n";
}

// The user id as text, made once, for trash folder names such as ".Trash-{uid}".
const Text& uid() {
    static const Text text = std::to_string(::getuid());
    return text;
}

// A folder "work" inside `top`, a data folder inside `home`, and a trash that finds them.
class TrashTest : public ::testing::Test {
protected:
    // Only "txt" files in top/work are deleted; other types stay.
    void SetUp() override {
        top.makeFolder("work");
        fields.texts[BatchField::Folder] = work();
        fields.texts[BatchField::Type] = "txt";
        clock.set(2024, 3, 9, 14, 5, 7);
    }

    Text work() const { return top / "work"; }
    // The data folder: missing until the home trash makes it.
    Text dataHome() const { return home / "share"; }

    // The callback records each path the trash asks a top directory for and answers with
    // topDirectory, which is nullopt unless the test sets it.
    FreedesktopTrash trashWithDataHome(const Text& data) {
        return FreedesktopTrash(
            *nativeName(data),
            [this](const std::string& path) {
                asked.push_back(path);
                return topDirectory;
            },
            clock);
    }
    // A data folder that cannot be made: a file stands where one of its folders would be.
    Text unusableDataHome() {
        // "file" is a regular file, so "file/share" below it can never be made as a folder.
        home.write("file", "");
        return home / "file/share";
    }

    // A null trash pointer means files are deleted outright.
    void runDelete(Trash* trash) {
        progress.clear();
        runBatchOperation(
            BatchOperation::DeleteFiles,
            {fields, [this](int position) { progress.push_back(position); }, [] {}, {}, trash});
    }

    TestFolder home;
    TestFolder top;
    TestFolder outside;
    FieldTexts fields;
    FakeClock clock;
    std::vector<int> progress;
    std::optional<std::string> topDirectory;
    std::vector<std::string> asked;
};

TEST_F(TrashTest, filesOfTheTypeGoToTheHomeTrashWithTheirInfo) {
    top.write("work/a.txt", "A");
    top.write("work/b.TXT", "B");
    top.write("work/c.md", "C");
    FreedesktopTrash trash = trashWithDataHome(dataHome());
    runDelete(&trash);

    // Matching ignores case, so "b.TXT" goes too and only "c.md" stays.
    EXPECT_EQ(TestFolder::namesIn(work()), Names{"c.md"});
    const Text bin = dataHome() + "/Trash";
    EXPECT_EQ(TestFolder::namesIn(bin), (Names{"files", "info"}));
    EXPECT_EQ(TestFolder::namesIn(bin + "/files"), (Names{"a.txt", "b.TXT"}));
    EXPECT_EQ(TestFolder::namesIn(bin + "/info"), (Names{"a.txt.trashinfo", "b.TXT.trashinfo"}));
    EXPECT_EQ(home.read("share/Trash/files/a.txt"), "A");
    EXPECT_EQ(home.read("share/Trash/files/b.TXT"), "B");
    const std::string folder = realPath(work());
    // The info file holds the resolved absolute path the file had.
    EXPECT_EQ(home.read("share/Trash/info/a.txt.trashinfo"), infoText(folder + "/a.txt"));
    EXPECT_EQ(home.read("share/Trash/info/b.TXT.trashinfo"), infoText(folder + "/b.TXT"));
    // The progress is that of a deletion.
    EXPECT_EQ(progress, (std::vector<int>{500, 1000}));
    // Folders it makes are the user's alone; the other file systems were not looked for.
    for (const Text& made : {dataHome(), bin, bin + "/files", bin + "/info"}) {
        EXPECT_EQ(modeOf(made) & 0777, 0700u) << made;
    }
    // The home trash took both files, so no top directory was asked for.
    EXPECT_TRUE(asked.empty());
}

// The second "a.txt" takes "a.2.txt". A stray "a.3.txt" with no info file still counts as taken,
// so the third gets "a.4.txt".
TEST_F(TrashTest, theSameNameAgainGetsTheNextFreeNumber) {
    FreedesktopTrash trash = trashWithDataHome(dataHome());
    top.write("work/a.txt", "first");
    runDelete(&trash);
    top.write("work/a.txt", "second");
    runDelete(&trash);
    // A file that lies in the trash without its info file keeps its name too.
    home.write("share/Trash/files/a.3.txt", "stray");
    top.write("work/a.txt", "third");
    runDelete(&trash);

    EXPECT_EQ(TestFolder::namesIn(dataHome() + "/Trash/files"),
              (Names{"a.2.txt", "a.3.txt", "a.4.txt", "a.txt"}));
    EXPECT_EQ(TestFolder::namesIn(dataHome() + "/Trash/info"),
              (Names{"a.2.txt.trashinfo", "a.4.txt.trashinfo", "a.txt.trashinfo"}));
    EXPECT_EQ(home.read("share/Trash/files/a.txt"), "first");
    EXPECT_EQ(home.read("share/Trash/files/a.2.txt"), "second");
    EXPECT_EQ(home.read("share/Trash/files/a.3.txt"), "stray");
    EXPECT_EQ(home.read("share/Trash/files/a.4.txt"), "third");
    const std::string original = infoText(realPath(work()) + "/a.txt");
    for (const char* info : {"a.txt", "a.2.txt", "a.4.txt"}) {
        // Every numbered entry's info file records the same original path.
        EXPECT_EQ(home.read("share/Trash/info/" + Text(info) + ".trashinfo"), original) << info;
    }
}

TEST_F(TrashTest, theOriginalPathIsPercentEncoded) {
    // The name has non-ASCII bytes, a space, "#" and "%", all of which must be percent-encoded in
    // the info file.
    const Text name = "报告 #1%.txt"_gbk;
    top.write("work/" + name, "R");
    FreedesktopTrash trash = trashWithDataHome(dataHome());
    runDelete(&trash);
    EXPECT_EQ(home.read("share/Trash/files/" + name), "R");
    EXPECT_EQ(home.read("share/Trash/info/" + name + ".trashinfo"),
              infoText(trashInfoPath(realPath(work())) + "/%E6%8A%A5%E5%91%8A%20%231%25.txt"));
}

// The info file's name is the entry's and ".trashinfo": for a name near the file system's 255
// bytes the entry takes a shorter one, and the info file keeps the whole original path.
TEST_F(TrashTest, aNameTooLongForItsInfoFileIsShortenedInTheTrash) {
    // A 254-byte name would need a 264-byte info file name, over the 255 allowed. The expected
    // entry is 200 "x" with no type, which leaves room for ".trashinfo".
    const Text name = std::string(250, 'x') + ".txt";
    top.write("work/" + name, "L");
    FreedesktopTrash trash = trashWithDataHome(dataHome());
    runDelete(&trash);
    EXPECT_TRUE(TestFolder::namesIn(work()).empty());
    const Text entry(200, 'x');
    EXPECT_EQ(TestFolder::namesIn(dataHome() + "/Trash/files"), Names{entry});
    EXPECT_EQ(home.read("share/Trash/files/" + entry), "L");
    EXPECT_EQ(home.read("share/Trash/info/" + entry + ".trashinfo"),
              infoText(realPath(work()) + "/" + name));
}

// The link is what was listed; the file it points at stays where it is, unchanged.
TEST_F(TrashTest, aLinkGoesToTheTrashItselfAndItsTargetStays) {
    outside.write("keep.txt", "kept");
    const std::string target = *nativeName(outside / "keep.txt");
    // work/d.txt is a link into the outside folder and is the only "txt" entry listed.
    ASSERT_EQ(::symlink(target.c_str(), nativeName(work() + "/d.txt")->c_str()), 0);
    FreedesktopTrash trash = trashWithDataHome(dataHome());
    runDelete(&trash);
    EXPECT_TRUE(TestFolder::namesIn(work()).empty());
    const std::string trashed = *nativeName(dataHome() + "/Trash/files/d.txt");
    char linkTarget[PATH_MAX] = {};
    // The trashed entry is still a link, and it points at the same target as before.
    ASSERT_GT(::readlink(trashed.c_str(), linkTarget, sizeof linkTarget - 1), 0);
    EXPECT_EQ(std::string(linkTarget), target);
    EXPECT_EQ(outside.read("keep.txt"), "kept");
    EXPECT_EQ(outside.names(), Names{"keep.txt"});
}

// What the top directory of the file system holds before the run, and where the file goes.
struct TopCase {
    // Named so gtest can tell each case in reports.
    const char* name;
    // Builds what the top directory holds before the run; outside is where links may point.
    std::function<void(const TestFolder& top, const TestFolder& outside)> arrange;
    // The trash folder under the top directory that takes the file ("{uid}" for the user's
    // number), or nullptr when none can and the file is deleted.
    const char* trashFolder;
};

// Prints a case by its name, since a std::function member cannot be printed.
void PrintTo(const TopCase& c, std::ostream* out) {
    *out << c.name;
}

// Replaces the first "{uid}", five characters, with the user id; with uid 1000, ".Trash-{uid}"
// gives ".Trash-1000".
Text withUid(const Text& text) {
    const std::size_t at = text.find("{uid}");
    return at == Text::npos ? text : text.substr(0, at) + uid() + text.substr(at + 5);
}

void makeFolderWithMode(const TestFolder& folder, const Text& name, mode_t mode) {
    folder.makeFolder(name);
    // ASSERT here leaves only this helper, and the test goes on.
    ASSERT_EQ(::chmod(nativeName(folder / name)->c_str(), mode), 0);
}

void linkInto(const TestFolder& folder, const Text& name, const Text& target) {
    ASSERT_EQ(::symlink(nativeName(target)->c_str(), nativeName(folder / name)->c_str()), 0);
}

class TopDirectoryTrash : public TrashTest, public ::testing::WithParamInterface<TopCase> {};

// The data folder cannot be had here, so the file's own file system is asked: its top
// directory's shared trash when that is a real folder with the sticky bit, else the user's own.
TEST_P(TopDirectoryTrash, takesTheFileOrLeavesItToBeDeleted) {
    // Arranged before the file is written and before the trash is built.
    GetParam().arrange(top, outside);
    top.write("work/a.txt", "A");
    // The resolved path of top, so it holds the resolved work folder asked about.
    topDirectory = realPath(top.path());
    FreedesktopTrash trash = trashWithDataHome(unusableDataHome());
    runDelete(&trash);

    EXPECT_TRUE(TestFolder::namesIn(work()).empty());
    EXPECT_EQ(progress, std::vector<int>{1000});
    // The data folder cannot be used, so the top directory is asked once, for the resolved work
    // folder.
    EXPECT_EQ(asked, std::vector<std::string>{realPath(work())});
    // No part of the data folder was made under home.
    EXPECT_EQ(home.names(), Names{"file"});
    // Nothing goes through a link to elsewhere.
    EXPECT_TRUE(outside.names().empty() || outside.names() == Names{"sticky"});
    if (outside.exists("sticky")) {
        EXPECT_TRUE(TestFolder::namesIn(outside / "sticky").empty());
    }
    // With no trash folder the file was deleted and there is nothing more to look at.
    if (!GetParam().trashFolder) {
        return;
    }
    const Text bin = withUid(GetParam().trashFolder);
    EXPECT_EQ(top.read(bin + "/files/a.txt"), "A");
    // The path is told from the top directory.
    EXPECT_EQ(top.read(bin + "/info/a.txt.trashinfo"), infoText("work/a.txt"));
    // The trash folder the file went to, made or found, is the user's alone.
    EXPECT_EQ(modeOf(top / bin) & 0777, 0700u);
}

// A shared ".Trash" is used only when it is a real folder with the sticky bit; otherwise the
// user's own ".Trash-{uid}" is made or used. That own folder is refused when it is a link or a
// file, and the file is then deleted.
INSTANTIATE_TEST_SUITE_P(
    Places, TopDirectoryTrash,
    ::testing::Values(TopCase{"own_trash_made_when_missing",
                              [](const TestFolder&, const TestFolder&) {}, ".Trash-{uid}"},
                      TopCase{"own_trash_already_there",
                              [](const TestFolder& top, const TestFolder&) {
                                  makeFolderWithMode(top, withUid(".Trash-{uid}"), 0700);
                              },
                              ".Trash-{uid}"},
                      TopCase{"shared_trash_with_the_sticky_bit",
                              [](const TestFolder& top, const TestFolder&) {
                                  makeFolderWithMode(top, ".Trash", 01777);
                              },
                              ".Trash/{uid}"},
                      TopCase{"shared_trash_without_the_sticky_bit_is_passed_over",
                              [](const TestFolder& top, const TestFolder&) {
                                  makeFolderWithMode(top, ".Trash", 0777);
                              },
                              ".Trash-{uid}"},
                      TopCase{"shared_trash_that_is_a_link_is_passed_over",
                              [](const TestFolder& top, const TestFolder& outside) {
                                  makeFolderWithMode(outside, "sticky", 01777);
                                  linkInto(top, ".Trash", outside / "sticky");
                              },
                              ".Trash-{uid}"},
                      TopCase{"own_trash_that_is_a_link_is_refused",
                              [](const TestFolder& top, const TestFolder& outside) {
                                  makeFolderWithMode(outside, "sticky", 01777);
                                  linkInto(top, withUid(".Trash-{uid}"), outside / "sticky");
                              },
                              nullptr},
                      TopCase{"own_trash_that_is_a_file_is_refused",
                              [](const TestFolder& top, const TestFolder&) {
                                  top.write(withUid(".Trash-{uid}"), "not a folder");
                              },
                              nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrashTest, withoutAnyTrashFilesAreDeletedAsBefore) {
    top.write("work/a.txt", "A");
    top.write("work/b.txt", "B");
    top.write("work/c.md", "C");
    FreedesktopTrash trash = trashWithDataHome(unusableDataHome());
    // Without a usable data folder and with no top directory known, each file is deleted, with the
    // usual two progress steps.
    runDelete(&trash);
    EXPECT_EQ(TestFolder::namesIn(work()), Names{"c.md"});
    EXPECT_EQ(progress, (std::vector<int>{500, 1000}));
    // No trash folder was made in top.
    EXPECT_EQ(top.names(), Names{"work"});
    EXPECT_EQ(home.names(), Names{"file"});

    // And with no trash at all.
    top.write("work/d.txt", "D");
    // Passing no trash at all deletes the one new file and reports 1000.
    runDelete(nullptr);
    EXPECT_EQ(TestFolder::namesIn(work()), Names{"c.md"});
    EXPECT_EQ(progress, std::vector<int>{1000});
}

// A top directory that does not hold the folder names no trash for it.
TEST_F(TrashTest, aTopDirectoryAboveSomethingElseIsNotUsed) {
    top.write("work/a.txt", "A");
    // outside does not contain the work folder, so its top directory is not used even though it is
    // given.
    topDirectory = realPath(outside.path());
    FreedesktopTrash trash = trashWithDataHome(unusableDataHome());
    runDelete(&trash);
    EXPECT_TRUE(TestFolder::namesIn(work()).empty());
    // Nothing was put in outside, and the file was deleted instead.
    EXPECT_TRUE(outside.names().empty());
}

// Number 1 leaves the name as it is. A larger number goes before the first dot not at position 0,
// or at the end when there is none; ".hidden.txt" with 12 gives ".hidden.12.txt".
TEST(TrashNames, numberGoesBeforeTheFirstDotThatDoesNotStartTheName) {
    EXPECT_EQ(numberedTrashName("a.txt", 1), "a.txt");
    EXPECT_EQ(numberedTrashName("a.txt", 2), "a.2.txt");
    EXPECT_EQ(numberedTrashName("archive.tar.gz", 3), "archive.3.tar.gz");
    EXPECT_EQ(numberedTrashName("notes", 2), "notes.2");
    EXPECT_EQ(numberedTrashName(".profile", 2), ".profile.2");
    EXPECT_EQ(numberedTrashName(".hidden.txt", 12), ".hidden.12.txt");
}

// Letters, digits, "-", "_", ".", "~" and "/" stay; every other byte becomes "%" and two
// upper-case hex digits, as "\n" becomes "%0A".
TEST(TrashNames, pathKeepsOnlyUnreservedBytesAndSeparators) {
    EXPECT_EQ(trashInfoPath("/home/me/a-b_c.~d.txt"), "/home/me/a-b_c.~d.txt");
    EXPECT_EQ(trashInfoPath("/tmp/a b%#?&=+:;\n"), "/tmp/a%20b%25%23%3F%26%3D%2B%3A%3B%0A");
    EXPECT_EQ(trashInfoPath("work/\xE6\x8A\xA5"), "work/%E6%8A%A5");
}

struct MountCase {
    const char* name;
    const char* path;
    const char* mountPoint; // nullptr: none
};

void PrintTo(const MountCase& c, std::ostream* out) {
    *out << c.name;
}

class MountPoints : public ::testing::TestWithParam<MountCase> {};

// Lines in the kernel's mountinfo layout, with the mount point as the fifth field and a space
// written as "\040". It includes one mount point listed twice and one line that cannot be read.
constexpr char kMountInfo[] = "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
                              "23 22 0:21 / /proc rw,nosuid shared:12 - proc proc rw\n"
                              "30 22 8:2 / /home rw,relatime shared:2 - ext4 /dev/sda2 rw\n"
                              "31 30 8:3 / /home/me/USB\\040Stick rw shared:3 - vfat /dev/sdb1 rw\n"
                              "32 22 0:30 / /mnt/data rw shared:4 - ext4 /dev/sdc1 rw\n"
                              "33 22 0:31 / /mnt/data rw shared:5 - ext4 /dev/sdd1 rw\n"
                              "broken line\n";

// The result must be the longest mount point that contains the path, or none.
TEST_P(MountPoints, longestMountPointHoldingThePath) {
    const auto found = mountPointIn(kMountInfo, GetParam().path);
    if (GetParam().mountPoint) {
        EXPECT_EQ(found, std::optional<std::string>(GetParam().mountPoint));
    } else {
        EXPECT_EQ(found, std::nullopt);
    }
}

// "USB Sticks" only starts like "USB Stick", so it falls under "/home"; a relative path has no
// mount point.
INSTANTIATE_TEST_SUITE_P(
    Table, MountPoints,
    ::testing::Values(MountCase{"root", "/etc", "/"},
                      MountCase{"home", "/home/me/Documents", "/home"},
                      MountCase{"escaped_space", "/home/me/USB Stick/photos", "/home/me/USB Stick"},
                      MountCase{"a_name_that_only_begins_alike", "/home/me/USB Sticks", "/home"},
                      MountCase{"the_mount_point_itself", "/mnt/data", "/mnt/data"},
                      MountCase{"a_relative_path", "relative/path", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// Reads the process's own mount table, where "/" must be found as its own mount point.
TEST(MountPoints, thisProcessesTableHoldsTheRoot) {
    EXPECT_TRUE(mountPointOf("/").has_value());
    EXPECT_EQ(mountPointOf("/"), std::optional<std::string>("/"));
}

} // namespace
