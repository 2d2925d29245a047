// The main window keeps the notes not yet saved when the program is about to go without the
// user's word (a power action of its own), and offers them back at the next start.

#include "WidgetTest.h"
#include "core/notes/NotesFile.h"
#include "qt/app/MainWindow.h"
#include "qt/common/Codec.h"
#include "qt/common/FormTimer.h"
#include "qt/notes/NotesPage.h"
#include "qt/power/PowerPage.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTreeWidget>

#include <optional>

namespace {

// Converts a UTF-8 literal to the GBK Text used by the notes code.
Text g(const char* utf8) {
    return gbkFromUtf8(utf8);
}

// A note row with number and title; the other two fields are left empty.
NoteRow row(const char* number, const char* title) {
    return {g(number), g(title), {}, {}};
}

class NotesRecoveryTest : public WidgetTest {
protected:
    QString notesFile() const { return documentsDir() + "/test.txt"; }
    // Recovery copy in the state directory, the same path MainWindowTest checks.
    QString copyFile() const { return stateDir() + "/unsaved-notes.txt"; }

    static void put(const QString& name, const std::string& bytes) {
        // Creates the parent folder first, so the write can open even in a fresh state directory.
        QDir().mkpath(QFileInfo(name).absolutePath());
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    static std::string bytesOf(const QString& name) {
        QFile file(name);
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "<missing>";
    }

    // The notes file holds a single row numbered 0.
    const std::vector<NoteRow> fileRows{row("0", "文件里的")};
};

// --- Power actions ---

enum class PowerAction { ShutDownNow, RestartNow, LogOffNow, TimedShutDown, TimedRestart };

// Pairs an action on the power page with the mode expected in power.requests.
struct PowerCase {
    const char* name;
    PowerAction action;
    PowerMode mode;
};

class PowerActionWithNotes : public NotesRecoveryTest,
                             public ::testing::WithParamInterface<PowerCase> {
protected:
    // Takes the action on the power page; the timed ones are armed for 22:30:00 and come due.
    void takeAction(MainWindow& window) {
        PowerPage& page = *window.powerPage;
        // Immediate actions end after their click; the timed ones fall through to arming a timer.
        switch (GetParam().action) {
        case PowerAction::ShutDownNow:
            page.按钮1->click();
            return;
        case PowerAction::RestartNow:
            page.按钮2->click();
            return;
        case PowerAction::LogOffNow:
            page.按钮5->click();
            return;
        case PowerAction::TimedShutDown:
        case PowerAction::TimedRestart:
            break;
        }
        const bool restart = GetParam().action == PowerAction::TimedRestart;
        clock.set(2019, 1, 26, 22, 0, 0);
        // Index equals value in these combo boxes: 22, 30 and 0 arm the action for 22:30:00.
        page.组合框时->setCurrentIndex(22);
        page.组合框分->setCurrentIndex(30);
        page.组合框秒->setCurrentIndex(0);
        // Ok answers the confirmation the arming button asks.
        dialogs.messageAnswers = {MessageAnswer::Ok};
        (restart ? page.按钮4 : page.按钮3)->click();
        // 按钮4 arms 时钟3 for restart, and 按钮3 arms 时钟2 for shut-down.
        FormTimer& check = restart ? *page.时钟3 : *page.时钟2;
        ASSERT_TRUE(check.isRunning());
        // At 22:29:59, one second early, a fire must request nothing; only the fire at 22:30:00
        // does.
        clock.set(2019, 1, 26, 22, 29, 59);
        check.fire();
        ASSERT_TRUE(power.requests.empty());
        clock.set(2019, 1, 26, 22, 30, 0);
        check.fire();
    }
};

// The system may end the program as soon as it takes the request, before a signal reaches it:
// the copy is written first, without waiting for the list's delay.
TEST_P(PowerActionWithNotes, UnsavedNotesAreKeptBeforeTheRequest) {
    put(notesFile(), notesFileText(fileRows));
    MainWindow window(services);
    window.notesPage->addNote();
    const std::vector<NoteRow> unsaved = window.notesPage->rows();
    std::optional<std::string> copyAtRequest;
    // The fake calls this while the request is being made, so the copy is read at that moment and
    // not after.
    power.duringRequest = [&] { copyAtRequest = bytesOf(copyFile()); };

    ASSERT_NO_FATAL_FAILURE(takeAction(window));

    EXPECT_EQ(power.requests, std::vector{GetParam().mode});
    ASSERT_TRUE(copyAtRequest);
    EXPECT_EQ(*copyAtRequest, notesFileText(unsaved));
    // The notes file itself stays as it was; only the copy holds the new note.
    EXPECT_EQ(bytesOf(notesFile()), notesFileText(fileRows));
}

TEST_P(PowerActionWithNotes, SavedNotesLeaveNoCopy) {
    put(notesFile(), notesFileText(fileRows));
    MainWindow window(services);
    std::optional<bool> copyAtRequest;
    // With nothing unsaved, no copy may exist when the request is made.
    power.duringRequest = [&] { copyAtRequest = QFileInfo::exists(copyFile()); };

    ASSERT_NO_FATAL_FAILURE(takeAction(window));

    ASSERT_TRUE(copyAtRequest);
    EXPECT_FALSE(*copyAtRequest);
}

INSTANTIATE_TEST_SUITE_P(
    MainWindow, PowerActionWithNotes,
    ::testing::Values(PowerCase{"shut_down_now", PowerAction::ShutDownNow, PowerMode::ShutDown},
                      PowerCase{"restart_now", PowerAction::RestartNow, PowerMode::Restart},
                      PowerCase{"log_off_now", PowerAction::LogOffNow, PowerMode::LogOff},
                      PowerCase{"timed_shut_down", PowerAction::TimedShutDown, PowerMode::ShutDown},
                      PowerCase{"timed_restart", PowerAction::TimedRestart, PowerMode::Restart}),
    [](const auto& info) { return std::string(info.param.name); });

// --- The offer at the next start ---

struct OfferCase {
    // answer is queued for the offer, and restored tells whether the copy's rows are expected in
    // the list.
    const char* name;
    int answer;
    bool restored;
};

class OfferAtStart : public NotesRecoveryTest, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(OfferAtStart, RestoreTakesTheNotesBackUnsavedDiscardRemovesThem) {
    const std::vector<NoteRow> copyRows{row("0", "文件里的"), row("1", "没保存的")};
    put(notesFile(), notesFileText(fileRows));
    put(copyFile(), notesFileText(copyRows));
    MainWindow window(services);
    // Construction alone must not show the offer; offerRecoveredNotes does.
    EXPECT_TRUE(dialogs.boxes().empty()) << "offered only once the window is bound";
    dialogs.messageAnswers = {GetParam().answer};

    window.offerRecoveredNotes();

    ASSERT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_EQ(
        dialogs.boxes()[0].text,
        "找到上次没有保存的笔记。按“确定”恢复到列表（恢复后仍需保存），按“取消”丢弃它们。"_gbk);
    NotesPage& notes = *window.notesPage;
    // Ok restores the copy's two rows as unsaved and keeps the copy; Cancel keeps the file's row
    // and deletes the copy.
    EXPECT_EQ(notes.rows(), GetParam().restored ? copyRows : fileRows);
    EXPECT_EQ(notes.hasUnsavedNotes(), GetParam().restored);
    EXPECT_EQ(QFileInfo::exists(copyFile()), GetParam().restored);
    EXPECT_EQ(bytesOf(notesFile()), notesFileText(fileRows)) << "the notes file waits for 保存";

    // Restored notes are unsaved ones: closing asks, and 不保存退出 lets them go for good.
    dialogs.calls.clear();
    // Choice 1 discards, so mayClose returns true, and the question is asked only if restored
    // notes are unsaved.
    dialogs.choiceAnswers = {1};
    EXPECT_TRUE(notes.mayClose());
    EXPECT_EQ(dialogs.callsOf(DialogCall::Choice).size(), GetParam().restored ? 1u : 0u);
    // After a discard nothing unsaved is left, so keepUnsavedNotes leaves no copy, and the notes
    // file is unchanged.
    window.keepUnsavedNotes();
    EXPECT_FALSE(QFileInfo::exists(copyFile()));
    EXPECT_EQ(bytesOf(notesFile()), notesFileText(fileRows));
}

INSTANTIATE_TEST_SUITE_P(MainWindow, OfferAtStart,
                         ::testing::Values(OfferCase{"restore", MessageAnswer::Ok, true},
                                           OfferCase{"discard", MessageAnswer::Cancel, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A restored list that is saved needs no copy any more.
TEST_F(NotesRecoveryTest, SavingRestoredNotesRemovesTheCopy) {
    // With no answer queued, the test relies on the fixture's default answer to the offer
    // restoring the copy, since the save below writes the copy's row.
    const std::vector<NoteRow> copyRows{row("1", "没保存的")};
    put(notesFile(), notesFileText(fileRows));
    put(copyFile(), notesFileText(copyRows));
    MainWindow window(services);
    window.offerRecoveredNotes();
    window.notesPage->保存->trigger();
    EXPECT_EQ(bytesOf(notesFile()), notesFileText(copyRows));
    EXPECT_FALSE(QFileInfo::exists(copyFile()));
    EXPECT_FALSE(window.notesPage->hasUnsavedNotes());
}

} // namespace
