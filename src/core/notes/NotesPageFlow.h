#pragma once
// What the notes page does with its list, the same on every front end. The list is the only
// store of the notes while the program runs; the notes store keeps what was last read or saved,
// asks before anything would be lost, and keeps the recovery copy. A page derives from this
// class and gives it the list through the few functions below that it implements: the list's
// rows, showing rows, emptying the list, the cell editor, and the recovery copy's delay.

#include "core/common/Text.h"
#include "core/notes/NoteRow.h"
#include "core/notes/NotesStore.h"

#include <vector>

class Dialogs;

class NotesPageFlow {
public:
    virtual ~NotesPageFlow() = default;
    NotesPageFlow(const NotesPageFlow&) = delete;
    NotesPageFlow& operator=(const NotesPageFlow&) = delete;

    // Two operations of the popup menu "笔记". "读取" also runs once when the main window is
    // created.
    void saveNotes(); // "保存"
    void readNotes(); // "读取"

    // The list's rows, top to bottom, as the notes file stores them.
    virtual std::vector<NoteRow> rows() const = 0;

    // True when the list differs from what was last read from or saved to the notes file.
    bool hasUnsavedNotes() const;
    // Before the main window closes, by whatever path: ends an open edit as leaving the editor
    // does, then, when notes would be lost, asks whether to save them, close anyway or stay.
    // True when the window may close.
    bool mayClose();

    // Once at start, after the first "读取": unsaved notes that an earlier run left behind are
    // offered back into the list.
    void offerRecoveredNotes();
    // The recovery copy follows the list now (a tick of the recovery copy's delay, which a
    // change of the list starts).
    void keepUnsavedNotes();
    // The program is about to end without the user's word (a signal, the end of the session, a
    // power action), or the main window is going: the recovery copy is written now. Once the
    // list is gone, nothing changes.
    void keepUnsavedNotesBeforeEnd();

protected:
    // The notes file lies in `documentsDir`, the recovery copy of unsaved notes in `stateDir`.
    NotesPageFlow(Dialogs& dialogs, const Text& documentsDir, const Text& stateDir);

    // Every change of the list, whichever operation or edit made it, starts the recovery copy's
    // delay.
    void listChanged();

private:
    // Shows `notes` in the list in place of what it held; throws std::bad_alloc when they do
    // not fit.
    virtual void showRows(const std::vector<NoteRow>& notes) = 0;
    virtual void emptyList() = 0;
    // A list control that can be destroyed before its page (with its window) is gone by then.
    virtual bool listExists() const = 0;
    // From the moment the cell editor opens until it is left.
    virtual bool editorOpen() const = 0;
    // Ends the open edit as leaving the editor does: the typed text goes into its cell.
    virtual void closeEditorKeepingText() = 0;
    // The recovery copy's delay, a timer whose tick runs keepUnsavedNotes(); a period of 0
    // stops it.
    virtual bool recoveryDelayRunning() const = 0;
    virtual void setRecoveryDelay(int periodMs) = 0;

    Dialogs& dialogs_;
    NotesStore store_;
    bool askingToClose_ = false;
};
