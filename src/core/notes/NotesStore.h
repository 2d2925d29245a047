#pragma once
// The notes file as the notes list knows it: the rows the list last read from it or saved to
// it, what the file held then, and whether the file in place was left unread. These rules keep
// notes from being lost:
// - closing asks first while the list differs from those rows;
// - a save asks first before it replaces a file that was never read, or one that something
//   else changed since it was last read or saved;
// - while the list differs, a recovery copy of it is kept beside the program's other state, and
//   the next start offers it back. A save, or the user's choice to close without saving,
//   removes it.

#include "core/notes/NotesFile.h"

#include <optional>
#include <vector>

class Dialogs;

enum class UnsavedNotesChoice { SaveAndClose, CloseWithoutSaving, Stay };

// How long after a change of the list the recovery copy follows it. Changes meanwhile are
// taken along, so a copy is never older than this while the program runs.
constexpr int kRecoveryCopyDelayMs = 1'500;

// The recovery copy in the program's state folder; empty when that folder is unknown.
Text recoveryCopyPath(const Text& stateDir);

// True when the list holds anything other than the rows last read or saved. Cells are compared
// by their text: an edit that writes the same text back is no change.
bool notesDiffer(const std::vector<NoteRow>& listRows, const std::vector<NoteRow>& storedRows);

// The question asked before closing with unsaved notes.
UnsavedNotesChoice askAboutUnsavedNotes(Dialogs& dialogs);

class NotesStore {
public:
    // The notes file at `path`; the recovery copy at `recoveryPath`, none when it is empty.
    explicit NotesStore(Text path, Text recoveryPath = {});

    // "读取": the file's rows. A file above the limits, or one that is there but cannot be
    // read, gives nothing: it is left unread and untouched, the user is told, and the list is
    // to keep what it holds.
    std::optional<std::vector<NoteRow>> read(Dialogs& dialogs);
    // The list now holds what the file gave, as `listRows`.
    void rememberRead(std::vector<NoteRow> listRows);
    // Filling the list ran out of memory: the list was emptied and the file is left unread.
    void readRanOutOfMemory(Dialogs& dialogs);

    // "保存" of `rows`, reported as `report` says. Before replacing a file that was left unread,
    // or one that changed since it was last read or saved, it asks, and saves nothing on
    // Cancel. Returns whether the file now holds `rows`.
    bool save(const std::vector<NoteRow>& rows, Dialogs& dialogs, SaveReport report);

    bool differsFrom(const std::vector<NoteRow>& listRows) const;

    // Before the main window closes, with the list holding `listRows`: true when it may close.
    // Unchanged notes close at once; otherwise the user saves (a failed save keeps the window
    // open), discards or stays.
    bool mayClose(const std::vector<NoteRow>& listRows, Dialogs& dialogs);
    // The same when the list's rows could not even be gathered (no memory left): they count as
    // changed, and saving them fails.
    bool mayCloseWithoutRows(Dialogs& dialogs);

    // At start, after the first reading, with the list holding `listRows`: a recovery copy that
    // differs from them is offered. Returns its rows when the user takes them back; on Cancel
    // the copy is removed. A copy equal to the list is removed without a question.
    std::optional<std::vector<NoteRow>> offerRecoveryCopy(const std::vector<NoteRow>& listRows,
                                                          Dialogs& dialogs);
    // The recovery copy follows the list: written while it differs from the rows last read or
    // saved, removed otherwise. Nothing changes once the user chose to close without saving,
    // nor while the offer at start is open.
    void keepUnsavedNotes(const std::vector<NoteRow>& listRows);
    // The same when the program is about to end without the user's word: a signal, the end of
    // the session or a power action. An offer still open then counts as unanswered, so its copy
    // stays for the next start whatever the box answers as it goes.
    void keepUnsavedNotesBeforeEnd(const std::vector<NoteRow>& listRows);
    // The recovery copy on the disk is left for a later start: from now on nothing writes or
    // removes it. For when the rows taken back could not be shown.
    void holdRecoveryCopy();

    bool fileLeftUnread() const { return fileLeftUnread_; }
    const Text& recoveryPath() const { return recoveryPath_; }

private:
    void leaveFileUnread(const Text& message, Dialogs& dialogs);
    bool changedSinceReadOrSaved() const;
    void removeRecoveryCopy() const;

    Text path_;
    Text recoveryPath_;
    std::vector<NoteRow> storedRows_;
    // What the file held when it was last read or saved. Before any reading the file is
    // expected not to be there.
    NotesFileStamp fileStamp_;
    bool fileLeftUnread_ = false;
    bool unsavedNotesLetGo_ = false;
    bool recoveryCopyHeld_ = false;
    bool offering_ = false;
    bool endCameDuringOffer_ = false;
};
