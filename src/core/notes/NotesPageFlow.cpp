#include "core/notes/NotesPageFlow.h"

#include "core/common/FlagWhile.h"
#include "core/notes/NotesFile.h"

#include <new>
#include <optional>

NotesPageFlow::NotesPageFlow(Dialogs& dialogs, const Text& documentsDir, const Text& stateDir)
    : dialogs_(dialogs), store_(notesFilePath(documentsDir), recoveryCopyPath(stateDir)) {}

void NotesPageFlow::saveNotes() {
    std::vector<NoteRow> current;
    try {
        current = rows();
    } catch (const std::bad_alloc&) {
        // Not even the list's rows could be gathered, so nothing is written.
        reportSaveFailed(dialogs_);
        return;
    }
    store_.save(current, dialogs_, SaveReport::SuccessAndFailure);
}

void NotesPageFlow::readNotes() {
    try {
        std::optional<std::vector<NoteRow>> notes = store_.read(dialogs_);
        // A refused file replaces nothing: the list keeps what it holds.
        if (!notes) {
            return;
        }
        showRows(*notes);
        notes.reset();
        store_.rememberRead(rows());
    } catch (const std::bad_alloc&) {
        // Half a list would be saved over the whole file, so none stays.
        emptyList();
        store_.readRanOutOfMemory(dialogs_);
    }
}

bool NotesPageFlow::hasUnsavedNotes() const {
    return store_.differsFrom(rows());
}

bool NotesPageFlow::mayClose() {
    // A second way of closing taken while the question is open waits for its answer.
    if (askingToClose_) {
        return false;
    }
    const FlagWhile asking(askingToClose_);
    if (editorOpen()) {
        closeEditorKeepingText();
    }
    std::vector<NoteRow> current;
    try {
        current = rows();
    } catch (const std::bad_alloc&) {
        return store_.mayCloseWithoutRows(dialogs_);
    }
    return store_.mayClose(current, dialogs_);
}

void NotesPageFlow::offerRecoveredNotes() {
    try {
        std::optional<std::vector<NoteRow>> recovered = store_.offerRecoveryCopy(rows(), dialogs_);
        if (recovered) {
            showRows(*recovered);
        }
    } catch (const std::bad_alloc&) {
        // The notes taken back could not be shown: the list shows the file again, and the copy
        // waits for the next start.
        store_.holdRecoveryCopy();
        readNotes();
    }
}

void NotesPageFlow::listChanged() {
    // Changes while the delay runs are taken along when it ends.
    if (!recoveryDelayRunning()) {
        setRecoveryDelay(kRecoveryCopyDelayMs);
    }
}

void NotesPageFlow::keepUnsavedNotes() {
    setRecoveryDelay(0);
    // A list already destroyed with its window would read as no notes at all.
    if (!listExists()) {
        return;
    }
    try {
        store_.keepUnsavedNotes(rows());
    } catch (const std::bad_alloc&) {
        // Not even the list's rows could be gathered: the copy stays as it was.
    }
}

void NotesPageFlow::keepUnsavedNotesBeforeEnd() {
    if (!listExists()) {
        setRecoveryDelay(0);
        return;
    }
    // What is typed in an open editor counts, as on closing.
    if (editorOpen()) {
        closeEditorKeepingText();
    }
    setRecoveryDelay(0);
    try {
        store_.keepUnsavedNotesBeforeEnd(rows());
    } catch (const std::bad_alloc&) {
        // Not even the list's rows could be gathered: the copy stays as it was.
    }
}
