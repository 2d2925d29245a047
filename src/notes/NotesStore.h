#pragma once
// The notes file as the notes list knows it: the rows the list last read from it or saved to
// it, and whether the file in place was left unread. Two rules keep notes from being lost:
// closing asks first while the list differs from those rows, and a save asks first before it
// replaces a file that was never read.

#include "notes/NotesFile.h"

#include <optional>
#include <vector>

class Dialogs;

enum class UnsavedNotesChoice { SaveAndClose, CloseWithoutSaving, Stay };

// True when the list holds anything other than the rows last read or saved. Cells are compared
// by their text: an edit that writes the same text back is no change.
bool notesDiffer(const std::vector<NoteRow>& listRows, const std::vector<NoteRow>& storedRows);

// The question asked before closing with unsaved notes.
UnsavedNotesChoice askAboutUnsavedNotes(Dialogs& dialogs);

class NotesStore {
public:
    explicit NotesStore(Text path);

    // "读取": the file's rows. A file above the limits gives nothing: it is left unread and
    // untouched, the user is told, and the list is to keep what it holds.
    std::optional<std::vector<NoteRow>> read(Dialogs& dialogs);
    // The list now holds what the file gave, as `listRows`.
    void rememberRead(std::vector<NoteRow> listRows);
    // Filling the list ran out of memory: the list was emptied and the file is left unread.
    void readRanOutOfMemory(Dialogs& dialogs);

    // "保存" of `rows`, reported as `report` says. Before replacing a file that was left unread
    // it asks, and saves nothing on Cancel. Returns whether the file now holds `rows`.
    bool save(const std::vector<NoteRow>& rows, Dialogs& dialogs, SaveReport report);

    bool differsFrom(const std::vector<NoteRow>& listRows) const;

    // Before the main window closes, with the list holding `listRows`: true when it may close.
    // Unchanged notes close at once; otherwise the user saves (a failed save keeps the window
    // open), discards or stays.
    bool mayClose(const std::vector<NoteRow>& listRows, Dialogs& dialogs);
    // The same when the list's rows could not even be gathered (no memory left): they count as
    // changed, and saving them fails.
    bool mayCloseWithoutRows(Dialogs& dialogs);

    bool fileLeftUnread() const { return fileLeftUnread_; }

private:
    Text path_;
    std::vector<NoteRow> storedRows_;
    bool fileLeftUnread_ = false;
};
