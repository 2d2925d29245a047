// Batch runs at the limits of the machine: sources larger than the memory a run may take, a
// file-size limit, a full disk, a folder that takes no new file, a kill in the middle of a
// merge. Each run goes in a child process, which may meet a limit (or die of it) without
// taking the test program along.

#include "core/batch/BatchOperations.h"

#include "ChildProcess.h"
#include "FieldTexts.h"
#include "TestFolder.h"
#include "core/batch/NativeName.h"
#include "core/batch/ReplacementFile.h"
#include "core/common/FileSizeSignal.h"
#include "qt/common/Codec.h"

#include <cstddef>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

constexpr std::uint64_t kMiB = 1024 * 1024;
constexpr std::uint64_t kSparseSize = 8ull * 1024 * kMiB;
constexpr std::uint64_t kRealSize = 128 * kMiB;
// What a run may add to the address space it starts with: below the size of the real
// sources, far below the sparse ones.
constexpr std::size_t kGrowthBound = 96 * kMiB;

std::string describe(const char* what, const std::string& got, const std::string& wanted) {
    return got == wanted ? std::string()
                         : std::string(what) + ": got \"" + got.substr(0, 200) + "\", wanted \"" +
                               wanted.substr(0, 200) + "\"\n";
}

// `head`, then NUL bytes up to `size`; the NUL bytes are a hole that takes no disk.
void writeSparse(const TestFolder& folder, const Text& name, const std::string& head,
                 std::uint64_t size) {
    folder.write(name, head);
    ASSERT_EQ(::truncate(nativeName(folder / name)->c_str(), static_cast<off_t>(size)), 0);
}

// `head`, `line` repeated to about `size` bytes, then `tail`.
void writeReal(const TestFolder& folder, const Text& name, const std::string& head,
               const std::string& line, std::uint64_t size, const std::string& tail) {
    std::string piece;
    while (piece.size() < kMiB) {
        piece += line;
    }
    const int fd = ::open(nativeName(folder / name)->c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, head.data(), head.size()), static_cast<ssize_t>(head.size()));
    for (std::uint64_t written = 0; written < size; written += piece.size()) {
        ASSERT_EQ(::write(fd, piece.data(), piece.size()), static_cast<ssize_t>(piece.size()));
    }
    ASSERT_EQ(::write(fd, tail.data(), tail.size()), static_cast<ssize_t>(tail.size()));
    ::close(fd);
}

std::uint64_t sizeOf(const TestFolder& folder, const Text& name) {
    struct stat status {};
    return ::stat(nativeName(folder / name)->c_str(), &status) == 0
               ? static_cast<std::uint64_t>(status.st_size)
               : 0;
}

class LargeSources : public ::testing::Test {
protected:
    // Runs the operation in a child whose address space may grow by kGrowthBound at most,
    // and checks there what the run leaves in the content box and the last progress
    // position; returns what went wrong.
    std::string runBounded(BatchOperation operation, const Text& contentAfter, int lastProgress) {
        return runInChild([&]() -> std::string {
            if (!limitAddressSpaceGrowth(kGrowthBound) && bounded) {
                return "could not limit the address space";
            }
            int last = -1;
            runBatchOperation(operation, {fields, [&last](int position) { last = position; }, {}});
            return describe("content box", fields.texts[BatchField::Content], contentAfter) +
                   describe("last progress", std::to_string(last), std::to_string(lastProgress));
        });
    }

    void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
        bounded = false;
#endif
        fields.texts[BatchField::Folder] = folder.path();
        fields.texts[BatchField::Type] = "txt";
    }

    TestFolder folder;
    FieldTexts fields;
    bool bounded = true;
};

TEST_F(LargeSources, mergeOfAnEightGiBFileStopsAtItsFirstNulByte) {
    if (!bounded) {
        GTEST_SKIP() << "an address-space limit means nothing under AddressSanitizer";
    }
    writeSparse(folder, "a.txt", "head of A\r\n", kSparseSize);
    folder.write("b.txt", "B");
    fields.texts[BatchField::Content] = "lead ";
    EXPECT_EQ(runBounded(BatchOperation::MergeIntoSummary, "", 1000), "");
    EXPECT_EQ(folder.read(summaryFileName()), "lead head of A\r\nB");
}

TEST_F(LargeSources, mergeOfAFileLargerThanTheBoundKeepsEveryByte) {
    const std::string line = "0123456789 abcdefghijklmnopqrstuvwxyz\r\n";
    writeReal(folder, "a.txt", "first\r\n", line, kRealSize, "last");
    folder.write("b.txt", "B");
    fields.texts[BatchField::Content] = "lead ";
    EXPECT_EQ(runBounded(BatchOperation::MergeIntoSummary, "", 1000), "");
    // The summary is "lead ", a.txt byte for byte, then "B".
    const std::uint64_t sourceSize = sizeOf(folder, "a.txt");
    ASSERT_EQ(sizeOf(folder, summaryFileName()), 5 + sourceSize + 1);
    const int source = ::open(nativeName(folder / "a.txt")->c_str(), O_RDONLY);
    const int summary = ::open(nativeName(folder / summaryFileName())->c_str(), O_RDONLY);
    std::string wanted(kMiB, '\0');
    std::string got(kMiB, '\0');
    ASSERT_EQ(::pread(summary, got.data(), 5, 0), 5);
    EXPECT_EQ(got.substr(0, 5), "lead ");
    for (std::uint64_t offset = 0; offset < sourceSize; offset += kMiB) {
        const ssize_t length = ::pread(source, wanted.data(), kMiB, static_cast<off_t>(offset));
        ASSERT_GT(length, 0);
        ASSERT_EQ(::pread(summary, got.data(), static_cast<std::size_t>(length),
                          static_cast<off_t>(5 + offset)),
                  length);
        ASSERT_EQ(got.compare(0, static_cast<std::size_t>(length), wanted, 0,
                              static_cast<std::size_t>(length)),
                  0)
            << "at byte " << offset;
    }
    ASSERT_EQ(::pread(summary, got.data(), 1, static_cast<off_t>(5 + sourceSize)), 1);
    EXPECT_EQ(got[0], 'B');
    ::close(source);
    ::close(summary);
}

TEST_F(LargeSources, splitOfAnEightGiBSourceStopsAtItsFirstNulByte) {
    if (!bounded) {
        GTEST_SKIP() << "an address-space limit means nothing under AddressSanitizer";
    }
    writeSparse(folder, "source.md", "w1 x y\r\nw2 z", kSparseSize);
    fields.texts[BatchField::Folder] = folder / "source.md";
    EXPECT_EQ(runBounded(BatchOperation::SplitLinesIntoFiles, "", 1000), "");
    EXPECT_EQ(folder.read("w1.TXT"), "w1\r\nx\r\ny\r\n");
    EXPECT_EQ(folder.read("w2.TXT"), "w2\r\nz\r\n");
}

// The turn of "~" and the first value marker hold over the whole source, across every piece
// it is read in: the filler's lines (skipped, their first word is ".") hold the first value
// marker and an odd number of "~", so the last line's "~" closes and its "%t" stays.
TEST_F(LargeSources, splitOfASourceLargerThanTheBoundKeepsItsMarkersAcrossPieces) {
    const std::string filler = ". ~ %d " + std::string(100, 'x') + "\r\n";
    const std::uint64_t lines = (kRealSize / filler.size() + 1) | 1; // odd
    std::string block;
    for (int i = 0; i < 4096; ++i) {
        block += filler;
    }
    const int fd = ::open(nativeName(folder / "source.md")->c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    const auto put = [fd](const std::string& bytes) {
        return ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    };
    ASSERT_TRUE(put("first ~a~ b\r\n"));
    std::uint64_t written = 0;
    for (; written + 4096 <= lines; written += 4096) {
        ASSERT_TRUE(put(block));
    }
    for (; written < lines; ++written) {
        ASSERT_TRUE(put(filler));
    }
    ASSERT_TRUE(put("last ~q %t"));
    ::close(fd);
    ASSERT_GT(sizeOf(folder, "source.md"), kRealSize);
    fields.texts[BatchField::Folder] = folder / "source.md";
    EXPECT_EQ(runBounded(BatchOperation::SplitLinesIntoFiles, "", 1000), "");
    EXPECT_EQ(folder.read("first.TXT"), gbkFromUtf8("first\r\n“a”\r\nb\r\n"));
    EXPECT_EQ(folder.read("last.TXT"), gbkFromUtf8("last\r\n”q\r\n%t\r\n"));
    EXPECT_EQ(folder.names(), (std::vector<Text>{"first.TXT", "last.TXT", "source.md"}));
}

// Ways the summary cannot be written. Each runs in a child: `place` picks the folder (and
// may mount one), the sources and an old summary are written, `restrict` brings the limit
// in, and the merge runs. The old summary must stay byte for byte, the content box must keep
// its text, and no temporary file may be left.
struct SummaryFailureCase {
    const char* name;
    std::function<std::string(const TestFolder&, Text& where)> place;
    std::function<std::string(const TestFolder&, const Text& where)> restrict;
};

const std::string kOldSummary = "the old summary\r\n";

std::string readAll(const Text& path) {
    std::string bytes;
    const int fd = ::open(nativeName(path)->c_str(), O_RDONLY);
    if (fd < 0) {
        return "(missing)";
    }
    char piece[4096];
    ssize_t got = 0;
    while ((got = ::read(fd, piece, sizeof piece)) > 0) {
        bytes.append(piece, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return bytes;
}

class SummaryFailures : public ::testing::TestWithParam<SummaryFailureCase> {
protected:
    TestFolder folder;
};

INSTANTIATE_TEST_SUITE_P(
    Limits, SummaryFailures,
    ::testing::Values(
        // The program ignores SIGXFSZ from start-up; the child takes the same step.
        SummaryFailureCase{"file_size_limit",
                           [](const TestFolder& folder, Text& where) {
                               where = folder.path();
                               return std::string();
                           },
                           [](const TestFolder&, const Text&) {
                               ignoreFileSizeSignal();
                               const rlimit limit{128 * 1024, RLIM_INFINITY};
                               return ::setrlimit(RLIMIT_FSIZE, &limit) == 0
                                          ? std::string()
                                          : std::string("no file-size limit");
                           }},
        // A small disk of its own, seen by the child alone, filled up before the merge.
        SummaryFailureCase{
            "full_disk",
            [](const TestFolder& folder, Text& where) {
                where = folder / "disk";
                folder.makeFolder("disk");
                if (::unshare(CLONE_NEWNS) != 0 ||
                    ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                    ::mount("quorvell-test", where.c_str(), "tmpfs", 0, "size=1m") != 0) {
                    return std::string("skip: no private tmpfs without the "
                                       "superuser");
                }
                return std::string();
            },
            [](const TestFolder&, const Text& where) {
                const int fd = ::open((where + "/filler").c_str(), O_WRONLY | O_CREAT, 0600);
                const std::string block(4096, 'f');
                while (::write(fd, block.data(), block.size()) > 0) {
                }
                const bool full = errno == ENOSPC;
                ::close(fd);
                return full ? std::string() : std::string("the disk did not fill");
            }},
        // The superuser writes into any folder, so the child becomes an ordinary user.
        SummaryFailureCase{"folder_that_takes_no_file",
                           [](const TestFolder& folder, Text& where) {
                               where = folder / "read-only";
                               folder.makeFolder("read-only");
                               return std::string();
                           },
                           [](const TestFolder& folder, const Text& where) {
                               ::chmod(folder.path().c_str(), 0755);
                               ::chmod(where.c_str(), 0555);
                               if (::geteuid() == 0 &&
                                   (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
                                   return std::string("could not become an ordinary user");
                               }
                               return std::string();
                           }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(SummaryFailures, keepTheOldSummaryAndTheContentBox) {
    const std::string report = runInChild([this]() -> std::string {
        Text where;
        std::string problem = GetParam().place(folder, where);
        if (!problem.empty()) {
            return problem;
        }
        const TestFolder& f = folder;
        const auto put = [&](const Text& name, const std::string& bytes) {
            const int fd =
                ::open(nativeName(where + "/" + name)->c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const bool done = fd >= 0 && ::write(fd, bytes.data(), bytes.size()) ==
                                             static_cast<ssize_t>(bytes.size());
            ::close(fd);
            return done;
        };
        if (!put(summaryFileName(), kOldSummary)) {
            return "could not write the old summary";
        }
        for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"}) {
            if (!put(name, std::string(64 * 1024, name[0]))) {
                return "could not write the sources";
            }
        }
        problem = GetParam().restrict(f, where);
        if (!problem.empty()) {
            return problem;
        }
        FieldTexts fields;
        fields.texts[BatchField::Folder] = where;
        fields.texts[BatchField::Type] = "txt";
        fields.texts[BatchField::Content] = "collected";
        runBatchOperation(BatchOperation::MergeIntoSummary, {fields, {}, {}});
        std::string failures =
            describe("content box", fields.texts[BatchField::Content], "collected") +
            describe("summary", readAll(where + "/" + summaryFileName()), kOldSummary);
        for (const Text& name : TestFolder::namesIn(where)) {
            if (name.front() == '.') {
                failures += "left behind: " + name + "\n";
            }
        }
        return failures;
    });
    ::chmod((folder / "read-only").c_str(), 0755);
    if (report.rfind("skip: ", 0) == 0) {
        GTEST_SKIP() << report.substr(6);
    }
    EXPECT_EQ(report, "");
}

// The same merge with room to spare goes through, so the failures above are the limits'.
TEST(SummaryFailuresBaseline, theSameMergeWithinTheLimitsWritesTheSummary) {
    TestFolder folder;
    const std::string report = runInChild([&folder]() -> std::string {
        folder.write(summaryFileName(), kOldSummary);
        folder.write("a.txt", std::string(64 * 1024, 'a'));
        ignoreFileSizeSignal();
        const rlimit limit{1024 * 1024, RLIM_INFINITY};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        FieldTexts fields;
        fields.texts[BatchField::Folder] = folder.path();
        fields.texts[BatchField::Type] = "txt";
        fields.texts[BatchField::Content] = "collected";
        runBatchOperation(BatchOperation::MergeIntoSummary, {fields, {}, {}});
        return describe("content box", fields.texts[BatchField::Content], "") +
               describe("summary", readAll(folder / summaryFileName()),
                        "collected" + std::string(64 * 1024, 'a') + kOldSummary);
    });
    EXPECT_EQ(report, "");
}

// ---- a merge killed while it writes

// The system call convention the filter below expects.
#if defined(__x86_64__)
constexpr std::uint32_t kArchitecture = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr std::uint32_t kArchitecture = AUDIT_ARCH_AARCH64;
#else
constexpr std::uint32_t kArchitecture = 0; // not known here: the filter is not installed
#endif

// From here on, this process (a child) is refused every unnamed file, with the error of a
// file system that has none. False when the kernel takes no such filter.
bool refuseUnnamedFiles() {
    if (kArchitecture == 0) {
        return false;
    }
    // The flag bit of an unnamed file, without the folder bit it is given with.
    constexpr std::uint32_t kUnnamedBit = O_TMPFILE & ~O_DIRECTORY;
    sock_filter program[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArchitecture, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_openat, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        // The flags, openat's third argument; the low half holds them all.
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[2])),
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, kUnnamedBit, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EOPNOTSUPP),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog filter{static_cast<unsigned short>(std::size(program)), program};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
}

// A merge over a first source larger than the merge's buffer, so part of the new summary is
// on disk when the child running it is killed, right after that source.
class KilledMerge : public ::testing::Test {
protected:
    static constexpr int kNoFilter = 77;

    void SetUp() override {
        folder.write(summaryFileName(), kOldSummary);
        writeReal(folder, "a.txt", "", "a line of the first source\r\n", 3 * kMiB, "");
        folder.write("b.txt", "B");
    }

    // Kills the merge mid-way; returns what went wrong.
    std::string killMidMerge(bool unnamedFiles) {
        return killChildWhenReady([&](const std::function<void()>& ready) {
            if (!unnamedFiles && !refuseUnnamedFiles()) {
                ::_exit(kNoFilter);
            }
            FieldTexts fields;
            fields.texts[BatchField::Folder] = folder.path();
            fields.texts[BatchField::Type] = "txt";
            fields.texts[BatchField::Content] = "collected";
            runBatchOperation(BatchOperation::MergeIntoSummary,
                              {fields, [&ready](int) { ready(); }, {}});
        });
    }

    // Merges in this process, as the next run does.
    void merge() {
        FieldTexts fields;
        fields.texts[BatchField::Folder] = folder.path();
        fields.texts[BatchField::Type] = "md";
        fields.texts[BatchField::Content] = "next run";
        runBatchOperation(BatchOperation::MergeIntoSummary, {fields, {}, {}});
        EXPECT_EQ(fields.texts[BatchField::Content], "");
    }

    // Entries beside the sources and the summary.
    std::vector<Text> leftOver() const {
        std::vector<Text> names = folder.names();
        std::erase_if(names, [](const Text& name) {
            return name == "a.txt" || name == "b.txt" || name == summaryFileName();
        });
        return names;
    }

    static bool isTemporaryOfTheSummary(const Text& name) {
        return ReplacementFile::isTemporaryNameOf(*nativeName(name),
                                                  *nativeName(summaryFileName()));
    }

    TestFolder folder;
};

TEST_F(KilledMerge, leavesNothingBesideTheOldSummary) {
    ASSERT_EQ(killMidMerge(true), "");
    EXPECT_EQ(leftOver(), std::vector<Text>{});
    EXPECT_EQ(folder.read(summaryFileName()), kOldSummary);
}

// Where the file system has no unnamed files the temporary file has a name, and the kill
// leaves it; the next merge in the folder removes it, unless a running program still writes
// it. A look-alike of another program's is never touched.
TEST_F(KilledMerge, withoutUnnamedFilesTheNextMergeRemovesWhatTheKilledOneLeft) {
    const Text lookAlike = "." + summaryFileName() + ".a1B2c3";
    folder.write(lookAlike, "another program's");
    const std::string report = killMidMerge(false);
    if (report == "the child ended before it was ready: exited with " + std::to_string(kNoFilter)) {
        GTEST_SKIP() << "this kernel takes no system call filter";
    }
    ASSERT_EQ(report, "");
    EXPECT_EQ(folder.read(summaryFileName()), kOldSummary);
    std::vector<Text> left = leftOver();
    std::erase(left, lookAlike);
    ASSERT_EQ(left.size(), 1u);
    const Text stale = left[0];
    EXPECT_TRUE(isTemporaryOfTheSummary(stale)) << stale;
    EXPECT_GT(folder.read(stale)->size(), kMiB);

    {
        // While a program holds it, as a running merge does, it stays.
        const int held = ::open(nativeName(folder / stale)->c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(held, 0);
        ASSERT_EQ(::flock(held, LOCK_EX), 0);
        merge();
        EXPECT_TRUE(folder.exists(stale));
        ::close(held);
    }
    merge();
    EXPECT_EQ(leftOver(), std::vector<Text>{lookAlike});
    EXPECT_EQ(folder.read(summaryFileName()), "next run");
}

// The names the cleaning takes for this program's own temporary files, and no other.
TEST(TemporaryNames, onlyTheProgramsOwnPatternBesideTheSameName) {
    const std::string name = "汇总.TXT";
    struct Row {
        const char* entry;
        bool ours;
    } rows[] = {
        {".汇总.TXT.quorvell-a1b2c3d4", true},
        {".汇总.TXT.quorvell-zzzzzzzz", true},
        {"汇总.TXT", false},
        {".汇总.TXT.quorvell-a1b2c3d", false},   // too short
        {".汇总.TXT.quorvell-a1b2c3d45", false}, // too long
        {".汇总.TXT.quorvell-A1B2C3D4", false},  // capitals are never written
        {".汇总.TXT.quorvell-a1b2/3d4", false},
        {".汇总.TXT.a1b2c3", false},            // what other programs write
        {".汇总.txt.quorvell-a1b2c3d4", false}, // beside another name
        {"x汇总.TXT.quorvell-a1b2c3d4", false},
        {".其他.TXT.quorvell-a1b2c3d4", false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(ReplacementFile::isTemporaryNameOf(row.entry, name), row.ours) << row.entry;
    }
}

} // namespace
