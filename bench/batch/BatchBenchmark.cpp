// Times three batch operations on large folders, each against a plain baseline measured in
// the same run on the same file system, and prints the ratios:
//   rename 20,000 files            vs a loop of no-replace rename calls   (at most 1.25)
//   merge 20,000 files of 1 KiB    vs cat of the same files               (at most 1.2)
//   split a 50 MB, 1,000,000-line source over 1,000 first words
//                                  vs the awk one-liner writing every word of a line to the
//                                     file named after its first word     (at most 0.3)
// The operations run as the user runs them: a click of the page's button, on a shown page,
// under the real event loop, clock and event pump.
//
//   bench_batch [work folder [rename] [merge] [split]]
//       (default: a temporary folder under /tmp, all three)

#include "core/batch/BatchOperations.h"
#include "core/common/Clock.h"
#include "qt/batch/BatchPage.h"
#include "qt/common/Codec.h"
#include "qt/common/QtDialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Handed to posix_spawnp in runProgram so every child program starts with this process's
// environment.
extern char** environ;

namespace {

// Each measure runs this many rounds, and print reports the fastest of them, so one round slowed
// by other load on the machine does not decide the ratio.
constexpr int kRepeats = 5;
// Files in the rename and merge folders, with numbered names running from f00000.txt to
// f19999.txt.
constexpr int kFiles = 20000;
// Every word of a line to the file named after the line's first word.
constexpr const char* kAwkSplit = "{for(i=1;i<=NF;i++) print $i > ($1 \".TXT\")}";

// Measures wall time on the steady clock, which never jumps when the system clock is changed, so a
// round's seconds cannot come out negative.
double secondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Every failed setup step or check ends the whole run with exit status 1, so no ratio is printed
// over work that did not happen.
void fail(const std::string& what) {
    std::fprintf(stderr, "bench_batch: %s\n", what.c_str());
    std::exit(1);
}

// Truncates any existing file, and an empty bytes string gives the empty files that the rename
// measure needs.
void writeFile(const std::string& path, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
        fail("cannot write " + path);
    }
    ::close(fd);
}

// Removes the folder with everything in it and makes it again, so each round starts empty whatever
// the last round left behind.
void emptyFolder(const std::string& folder) {
    QDir dir(QString::fromStdString(folder));
    dir.removeRecursively();
    QDir().mkpath(QString::fromStdString(folder));
}

// Zero-pads the number to five digits, so numbered("f", 42, ".txt") gives f00042.txt and plain
// name order matches number order up to 99999.
std::string numbered(const char* prefix, int i, const char* suffix) {
    char name[64];
    std::snprintf(name, sizeof name, "%s%05d%s", prefix, i, suffix);
    return name;
}

// Runs a program and waits for it; `stdoutPath` receives its output when given.
void runProgram(const std::vector<std::string>& arguments, const std::string& stdoutPath = {}) {
    // The pointers point into the strings of arguments, so they stay valid only while arguments
    // lives, which covers the spawn. The list ends with a null pointer, as the spawn call
    // requires.
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!stdoutPath.empty()) {
        // Opening the file as descriptor 1 in the child sends the child's standard output there
        // and leaves the parent's output untouched.
        posix_spawn_file_actions_addopen(&actions, 1, stdoutPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    pid_t child = 0;
    // posix_spawnp looks the program up on PATH, so arguments[0] may be a bare name such as cat or
    // sh.
    if (posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        fail("cannot start " + arguments[0]);
    }
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A crash or a nonzero exit counts as a failure, so a broken baseline cannot pass for a fast
    // one.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        fail(arguments[0] + " failed");
    }
}

// Times both, the baseline first in even rounds and the engine first in odd ones, so neither
// profits from the other's after-effects (write-back, journal) more than the other.
void timeBoth(int round, std::vector<double>& base, const std::function<void()>& baseline,
              std::vector<double>& engine, const std::function<double()>& click) {
    if (round % 2 == 0) {
        base.push_back(secondsOf(baseline));
        // click times itself and returns only the time the button took, not the event processing
        // that follows it.
        engine.push_back(click());
    } else {
        engine.push_back(click());
        base.push_back(secondsOf(baseline));
    }
}

// One row of the report, in which engine and base each collect one time per round.
struct Measure {
    const char* name;
    const char* baseline;
    double limit;
    std::vector<double> engine;
    std::vector<double> base;

    // Returns the fastest round. times must not be empty, which holds because every measure pushes
    // kRepeats entries into both vectors.
    double best(const std::vector<double>& times) const {
        return *std::min_element(times.begin(), times.end());
    }
    bool print() const {
        // Compares best with best: an engine best of 1.00 s against a base best of 0.90 s gives a
        // ratio of 1.11, which is within a 1.25 limit.
        const double ratio = best(engine) / best(base);
        std::printf("  %s: engine", name);
        for (const double seconds : engine) {
            std::printf(" %.3f", seconds);
        }
        std::printf("; %s", baseline);
        for (const double seconds : base) {
            std::printf(" %.3f", seconds);
        }
        std::printf("\n");
        // A row that is OVER still prints, and the caller folds ok into the exit status.
        const bool ok = ratio <= limit;
        std::printf("%-34s engine %7.3f s   %-26s %7.3f s   ratio %5.2f  (<= %.2f) %s\n", name,
                    best(engine), baseline, best(base), ratio, limit, ok ? "ok" : "OVER");
        return ok;
    }
};

class Bench {
public:
    // Showing the page and draining events first lets it lay itself out before the first timed
    // click, so that work is not charged to round 0.
    explicit Bench(const std::string& work) : work_(work) {
        page_.show();
        QApplication::processEvents();
    }

    // The user's click on the page's button with the operation and the boxes set.
    double click(BatchOperation operation, const std::string& folderBox,
                 const std::string& parameter) {
        // The combo box index is taken straight from the enum's value, so this relies on the enum
        // order matching the order of the box's entries.
        page_.组合框1->setCurrentIndex(static_cast<int>(operation));
        page_.编辑框1->setText(QString::fromStdString(folderBox));
        page_.编辑框2->setText("txt");
        page_.编辑框3->setText(QString::fromStdString(parameter));
        page_.编辑框4->clear();
        // Only the button's click is timed, and the events it posted are drained right after,
        // outside the measured span.
        const double seconds = secondsOf([this] { page_.按钮8->click(); });
        QApplication::processEvents();
        return seconds;
    }

    Measure renameFiles() {
        Measure measure{"rename 20000 files (operation 0)", "renameat2 loop", 1.25, {}, {}};
        const std::string engineFolder = work_ + "/rename-engine";
        const std::string baseFolder = work_ + "/rename-base";
        for (int round = 0; round < kRepeats; ++round) {
            // Both folders are refilled every round, because the previous round renamed their f
            // files away.
            for (const std::string& folder : {engineFolder, baseFolder}) {
                emptyFolder(folder);
                for (int i = 0; i < kFiles; ++i) {
                    writeFile(folder + "/" + numbered("f", i, ".txt"), {});
                }
            }
            // Source and target paths are built before timing, so string work is not counted in
            // the baseline. The targets run from pic1.txt to pic20000.txt.
            std::vector<std::string> from;
            std::vector<std::string> to;
            for (int i = 0; i < kFiles; ++i) {
                from.push_back(baseFolder + "/" + numbered("f", i, ".txt"));
                to.push_back(baseFolder + "/pic" + std::to_string(i + 1) + ".txt");
            }
            timeBoth(
                round, measure.base,
                [&] {
                    // RENAME_NOREPLACE makes each rename refuse an existing target, which is the
                    // baseline's plain form of a rename that may not overwrite.
                    for (int i = 0; i < kFiles; ++i) {
                        ::renameat2(AT_FDCWD, from[i].c_str(), AT_FDCWD, to[i].c_str(),
                                    RENAME_NOREPLACE);
                    }
                },
                measure.engine,
                [&] { return click(BatchOperation::RenameToSeries, engineFolder, "pic"); });
            // pic20000.txt is the last target, so finding it in both folders shows that each side
            // finished its whole series.
            if (::access((engineFolder + "/pic20000.txt").c_str(), F_OK) != 0 ||
                ::access((baseFolder + "/pic20000.txt").c_str(), F_OK) != 0) {
                fail("the renames did not happen");
            }
        }
        return measure;
    }

    Measure mergeFiles() {
        Measure measure{"merge 20000 files of 1 KiB (op. 4)", "cat", 1.2, {}, {}};
        const std::string folder = work_ + "/merge";
        // The sources are written only once, and only the summary is removed between rounds.
        emptyFolder(folder);
        std::vector<std::string> arguments{"cat"};
        for (int i = 0; i < kFiles; ++i) {
            // Each file is 1,024 bytes of one letter, taken from 'a' to 'z' in turn, with the last
            // two bytes replaced by CR LF, so its size stays 1,024.
            std::string content(1024, static_cast<char>('a' + i % 26));
            content.replace(1022, 2, "\r\n");
            arguments.push_back(folder + "/" + numbered("f", i, ".txt"));
            writeFile(arguments.back(), content);
        }
        // The summary's name comes from a UTF-8 literal through QString, which gives a UTF-8 path.
        const std::string summary = folder + "/" + QString::fromUtf8("汇总.TXT").toStdString();
        // cat's output goes outside the merge folder, so that folder holds only the sources and
        // the summary.
        const std::string catOutput = work_ + "/cat-output";
        for (int round = 0; round < kRepeats; ++round) {
            ::unlink(summary.c_str());
            timeBoth(
                round, measure.base, [&] { runProgram(arguments, catOutput); }, measure.engine,
                [&] { return click(BatchOperation::MergeIntoSummary, folder, {}); });
            struct stat merged {};
            // 20,000 files of 1,024 bytes each must give exactly 20,480,000 bytes.
            if (::stat(summary.c_str(), &merged) != 0 || merged.st_size != kFiles * 1024) {
                fail("the summary is not complete");
            }
        }
        ::unlink(catOutput.c_str());
        return measure;
    }

    Measure splitLines() {
        Measure measure{"split 50 MB, 1e6 lines (op. 5)", "awk", 0.3, {}, {}};
        const std::string engineFolder = work_ + "/split-engine";
        const std::string awkFolder = work_ + "/split-awk";
        const std::string source = work_ + "/source.txt";
        // The fixed seed inside splitSource makes the same source text in every run, and the text
        // is written only once for all rounds.
        writeFile(source, splitSource());
        for (int round = 0; round < kRepeats; ++round) {
            emptyFolder(awkFolder);
            emptyFolder(engineFolder);
            ::link(source.c_str(), (engineFolder + "/source.txt").c_str());
            timeBoth(
                round, measure.base,
                [&] {
                    // The cd makes awk's output files land in awkFolder, and exec replaces the
                    // shell, so the exit status that runProgram checks is awk's.
                    runProgram({"sh", "-c",
                                "cd '" + awkFolder + "' && exec awk '" + kAwkSplit + "' '" +
                                    source + "'"});
                },
                measure.engine,
                [&] {
                    return click(BatchOperation::SplitLinesIntoFiles, engineFolder + "/source.txt",
                                 {});
                });
            // The count of 1,001 includes the linked source.txt as well as the files the split
            // wrote.
            if (QDir(QString::fromStdString(engineFolder)).entryList(QDir::Files).size() != 1001) {
                fail("the split did not write 1000 files");
            }
        }
        return measure;
    }

private:
    // 1,000,000 lines of about 50 bytes, CR LF ended; each starts with one of 1,000 words.
    static std::string splitSource() {
        // A fixed seed, so the text is identical in every run.
        std::mt19937 random(2024);
        std::string text;
        // Reserves about the final size up front, which saves repeated reallocation of a 50 MB
        // string.
        text.reserve(52 * 1000 * 1000);
        std::string word;
        for (int line = 0; line < 1000000; ++line) {
            // The first word is w followed by a zero-padded number below 1000, for example w00042.
            text += numbered("w", static_cast<int>(random() % 1000), "");
            // The end test uses the whole text's length modulo 50, not the line's own length.
            // Words of 3 to 8 letters are added until that length lands in 44 to 49, which keeps
            // lines near 50 bytes with their CR LF. The word.empty() test forces at least one such
            // word after the first word.
            while (text.size() % 50 < 44 || word.empty()) {
                word.assign(3 + random() % 6, ' ');
                for (char& c : word) {
                    c = static_cast<char>('a' + random() % 26);
                }
                text += ' ';
                text += word;
                if (text.size() % 50 >= 44) {
                    break;
                }
            }
            // Cleared so that the next line's loop runs at least once.
            word.clear();
            text += "\r\n";
        }
        return text;
    }

    std::string work_;
    QtDialogs dialogs_;
    SystemClock clock_;
    // Declared after dialogs_ and clock_, so both are constructed before the page that takes them.
    BatchPage page_{dialogs_, clock_, nullptr, nullptr};
};

} // namespace

int main(int argc, char** argv) {
    // Defaults to the offscreen platform so that the shown page needs no display, while a platform
    // the user has set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    QTemporaryDir temporary;
    // With no argument, the work lives in the temporary folder, which is removed when temporary
    // goes out of scope.
    const std::string work = argc > 1 ? argv[1] : temporary.path().toStdString();
    QDir().mkpath(QString::fromStdString(work));
    std::printf("work folder: %s\n", work.c_str());

    Bench bench(work);
    // Operation names start at argv[2], and std::min keeps the range empty when there are fewer
    // than two arguments. An empty list runs all three measures.
    std::vector<std::string> chosen(argv + std::min(argc, 2), argv + argc);
    const auto runs = [&chosen](const char* name) {
        return chosen.empty() || std::find(chosen.begin(), chosen.end(), name) != chosen.end();
    };
    std::vector<Measure> measures;
    if (runs("rename")) {
        measures.push_back(bench.renameFiles());
    }
    if (runs("merge")) {
        measures.push_back(bench.mergeFiles());
    }
    if (runs("split")) {
        measures.push_back(bench.splitLines());
    }
    std::printf("every run in seconds, then the best of %d runs of each:\n", kRepeats);
    bool ok = true;
    for (const Measure& measure : measures) {
        // print is called first so that every row is printed even after one has failed.
        ok = measure.print() && ok;
    }
    // A folder the user gave is not removed itself, so only the subfolders and the source file
    // this run made are deleted.
    if (argc > 1) {
        for (const char* folder :
             {"/rename-engine", "/rename-base", "/merge", "/split-engine", "/split-awk"}) {
            QDir(QString::fromStdString(work + folder)).removeRecursively();
        }
        ::unlink((work + "/source.txt").c_str());
    }
    return ok ? 0 : 1;
}
