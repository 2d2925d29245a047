// The notes-file cases that need POSIX itself: a user bound by a file's mode (the superuser
// becomes "nobody" in a child process), and the file-size limit of a process.
#include "FakeDialogs.h"
#include "NotesFolder.h"
#include "core/common/FileSizeSignal.h"
#include "core/common/GbkCodec.h"
#include "core/notes/NotesFile.h"
#include "core/notes/NotesStore.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace notes_test;

TEST_F(FailedSave, ReadOnlyFolderKeepsTheEarlierFile) {
    const std::string documents = folderPath() + "/Documents";
    ::chmod(folderPath().c_str(), 0705);
    ::chmod(documents.c_str(), 0505);
    if (geteuid() != 0) {
        expectFailureBox(save(path()));
    } else {
        // The superuser writes into read-only folders, so the save runs as an ordinary user
        // in a child process, which answers with its exit code.
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            if (setgid(65534) != 0 || setuid(65534) != 0) {
                _exit(2);
            }
            FakeDialogs dialogs;
            saveNotesAndReport(path(), {row("1", "新的", "内容", "")}, dialogs);
            const bool failureShown =
                dialogs.boxes().size() == 1 && dialogs.boxes().front().text == g("保存失败") &&
                dialogs.boxes().front().style == (MessageStyle::Ok | MessageStyle::IconWarning);
            _exit(failureShown ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "1: no failure box, 2: could not become a user";
    }
    ::chmod(documents.c_str(), 0700);
    EXPECT_EQ(bytesOf(fileName()), earlier);
    EXPECT_EQ(entriesOfFolder(), std::vector<std::string>{"test.txt"});
}

// A full disk: the file-size limit makes every write beyond a few bytes fail, for the
// superuser too. The save runs in a child process whose signal dispositions are the default
// ones; only the program's own start-up routine may ignore SIGXFSZ there.
struct FileSizeLimitCase {
    const char* name;
    bool programStartUp; // the child runs the program's start-up routine first
};

class FileSizeLimit : public FailedSave, public ::testing::WithParamInterface<FileSizeLimitCase> {};

TEST_P(FileSizeLimit, SaveBeyondTheLimit) {
    const std::vector<NoteRow> many(2000, row("12", "很长的标题", "很长的内容很长的内容", "备注"));
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_DFL);
        // The signal's default action also dumps core; no core file is wanted here.
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        if (GetParam().programStartUp) {
            ignoreFileSizeSignal();
        }
        rlimit tight{};
        getrlimit(RLIMIT_FSIZE, &tight);
        tight.rlim_cur = 64;
        if (setrlimit(RLIMIT_FSIZE, &tight) != 0) {
            _exit(2);
        }
        FakeDialogs dialogs;
        const bool saved = saveNotesAndReport(path(), many, dialogs).has_value();
        const bool failureShown =
            !saved && dialogs.boxes().size() == 1 &&
            dialogs.boxes().front().text == g("保存失败") &&
            dialogs.boxes().front().style == (MessageStyle::Ok | MessageStyle::IconWarning);
        _exit(failureShown ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (GetParam().programStartUp) {
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0) << "1: no failure box, 2: no file-size limit";
        EXPECT_EQ(entriesOfFolder(), std::vector<std::string>{"test.txt"});
    } else {
        // Without it the write ends the process: what the start-up routine is there for.
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
    }
    EXPECT_EQ(bytesOf(fileName()), earlier);
}

INSTANTIATE_TEST_SUITE_P(NotesFile, FileSizeLimit,
                         ::testing::Values(FileSizeLimitCase{"after_the_program_start_up", true},
                                           FileSizeLimitCase{"default_signal_action", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Runs `scenario` as an ordinary user, whom a file's mode binds: in this process when it is
// one, else in a child process that becomes the user "nobody", owning `owned`. Returns the
// scenario's code; 100 and above when the child could not become the user.
int asOrdinaryUser(const std::vector<std::string>& owned, const std::function<int()>& scenario) {
    if (geteuid() != 0) {
        return scenario();
    }
    const uid_t nobody = 65534;
    for (const std::string& name : owned) {
        if (::chown(name.c_str(), nobody, nobody) != 0) {
            return 101;
        }
    }
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == -1) {
        return 102;
    }
    if (child == 0) {
        if (setgid(nobody) != 0 || setuid(nobody) != 0) {
            _exit(103);
        }
        _exit(scenario());
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return 104;
    }
    return WEXITSTATUS(status);
}

// A notes file the user may write but not read (mode 0200) is left unread: the list starts
// empty, the user is told, and a save asks before it replaces the file.
TEST_F(NotesFolder, WriteOnlyFileIsLeftUnreadAndASaveAsksFirst) {
    const std::string earlier = kHeaderBytes + "0=a\xA3\xAC\xA3\xAC\r\n";
    putFile(fileName(), earlier);
    ASSERT_EQ(::chmod(fileName().c_str(), 0200), 0);
    const std::vector<NoteRow> mine{row("1", "新的", "", "")};
    const int code = asOrdinaryUser({folderPath(), folderPath() + "/Documents", fileName()}, [&] {
        int failed = 0;
        NotesStore store(path());
        FakeDialogs dialogs;
        const std::optional<std::vector<NoteRow>> rows = store.read(dialogs);
        failed |= rows ? 1 : 0;
        failed |= dialogs.boxes().size() == 1 && dialogs.boxes()[0].text == kUnreadableText &&
                          dialogs.boxes()[0].title == g("提示信息：") &&
                          dialogs.boxes()[0].style == (MessageStyle::Ok | MessageStyle::IconWarning)
                      ? 0
                      : 2;
        dialogs.calls.clear();
        dialogs.messageAnswers = {MessageAnswer::Cancel};
        failed |= store.save(mine, dialogs, SaveReport::SuccessAndFailure) ? 4 : 0;
        failed |=
            dialogs.boxes().size() == 1 && dialogs.boxes()[0].text == kReplaceUnreadQuestion &&
                    dialogs.boxes()[0].style == (MessageStyle::OkCancel | MessageStyle::IconWarning)
                ? 0
                : 8;
        failed |= fileSize(fileName()) == static_cast<std::uint64_t>(earlier.size()) ? 0 : 16;
        dialogs.calls.clear();
        dialogs.messageAnswers = {MessageAnswer::Ok};
        failed |= store.save(mine, dialogs, SaveReport::SuccessAndFailure) ? 0 : 32;
        failed |= dialogs.boxes().size() == 2 && dialogs.boxes()[1].text == g("保存成功") ? 0 : 64;
        return failed;
    });
    EXPECT_EQ(code, 0) << "1: rows read, 2: no message, 4: Cancel saved, 8: no question, "
                          "16: the file changed on Cancel, 32: OK did not save, 64: no success";
    EXPECT_EQ(bytesOf(fileName()), notesFileText(mine));
}

} // namespace
