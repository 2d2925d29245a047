/*
 * Keeps the notes list and the notes file in step. read and rememberRead record what the list took
 * from the file, save writes rows and records them, and mayClose compares the list with the
 * recorded rows before the window closes. fileLeftUnread_ is set when a read is refused or runs
 * out of memory. It is cleared by a remembered read or a successful save, and while it is set,
 * save asks first. storedRows_ is the baseline that every unsaved-changes question compares
 * against.
 */
#include "notes/NotesStore.h"

#include "common/Codec.h"
#include "common/Dialogs.h"

#include <new>

bool notesDiffer(const std::vector<NoteRow>& listRows, const std::vector<NoteRow>& storedRows) {
    return listRows != storedRows;
}

UnsavedNotesChoice askAboutUnsavedNotes(Dialogs& dialogs) {
    // The buttons stand in the order of the choices; closing the box stays.
    const int answer =
        dialogs.choiceBox("笔记已修改，尚未保存。退出前要保存吗？"_gbk, "提示信息："_gbk,
                          {"保存并退出"_gbk, "不保存退出"_gbk, "取消"_gbk});
    // Index 2, the cancel button, and every other answer fall through to Stay.
    switch (answer) {
    case 0:
        return UnsavedNotesChoice::SaveAndClose;
    case 1:
        return UnsavedNotesChoice::CloseWithoutSaving;
    default:
        return UnsavedNotesChoice::Stay;
    }
}

NotesStore::NotesStore(Text path) : path_(std::move(path)) {}

std::optional<std::vector<NoteRow>> NotesStore::read(Dialogs& dialogs) {
    NotesFileContent content = readNotesFile(path_);
    // storedRows_ keeps the last good read, so a later close still compares against it.
    if (content.tooLarge) {
        fileLeftUnread_ = true;
        dialogs.messageBox("笔记文件太大（上限64MB、10万条），没有读取，文件保持原样。"_gbk,
                           "提示信息："_gbk, MessageStyle::Ok | MessageStyle::IconWarning);
        return std::nullopt;
    }
    return std::move(content.rows);
}

void NotesStore::rememberRead(std::vector<NoteRow> listRows) {
    storedRows_ = std::move(listRows);
    fileLeftUnread_ = false;
}

void NotesStore::readRanOutOfMemory(Dialogs& dialogs) {
    // This matches the emptied list, so closing with the list still empty asks nothing.
    storedRows_.clear();
    fileLeftUnread_ = true;
    dialogs.messageBox("内存不足，没有读取笔记文件，文件保持原样。"_gbk, "提示信息："_gbk,
                       MessageStyle::Ok | MessageStyle::IconWarning);
}

bool NotesStore::save(const std::vector<NoteRow>& rows, Dialogs& dialogs, SaveReport report) {
    // Any answer but OK, a closed box included, saves nothing.
    if (fileLeftUnread_ &&
        dialogs.messageBox("笔记文件没有读取过，保存会用当前列表替换整个文件。确定保存吗？"_gbk,
                           "提示信息："_gbk, MessageStyle::OkCancel | MessageStyle::IconWarning) !=
            MessageAnswer::Ok) {
        return false;
    }
    if (!saveNotesAndReport(path_, rows, dialogs, report)) {
        return false;
    }
    // The file now holds the list, so a later save needs no confirmation.
    fileLeftUnread_ = false;
    try {
        storedRows_ = rows;
    } catch (const std::bad_alloc&) {
        // The file holds the rows; only the memory of them is lost, so closing asks once more.
        storedRows_.clear();
    }
    return true;
}

bool NotesStore::differsFrom(const std::vector<NoteRow>& listRows) const {
    return notesDiffer(listRows, storedRows_);
}

bool NotesStore::mayClose(const std::vector<NoteRow>& listRows, Dialogs& dialogs) {
    if (!differsFrom(listRows)) {
        return true;
    }
    switch (askAboutUnsavedNotes(dialogs)) {
    case UnsavedNotesChoice::SaveAndClose:
        // A cancelled or failed save returns false, which keeps the window open.
        return save(listRows, dialogs, SaveReport::FailureOnly);
    case UnsavedNotesChoice::CloseWithoutSaving:
        return true;
    case UnsavedNotesChoice::Stay:
        break;
    }
    return false;
}

bool NotesStore::mayCloseWithoutRows(Dialogs& dialogs) {
    switch (askAboutUnsavedNotes(dialogs)) {
    case UnsavedNotesChoice::SaveAndClose:
        // With no rows to write, the save is reported as failed and the window stays open.
        reportSaveFailed(dialogs);
        return false;
    case UnsavedNotesChoice::CloseWithoutSaving:
        return true;
    case UnsavedNotesChoice::Stay:
        break;
    }
    return false;
}
