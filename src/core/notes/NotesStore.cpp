#include "core/notes/NotesStore.h"

#include "core/common/Dialogs.h"
#include "core/common/FlagWhile.h"
#include "core/common/GbkCodec.h"

#include <new>

Text recoveryCopyPath(const Text& stateDir) {
    if (stateDir.empty()) {
        return {};
    }
    return stateDir + "/unsaved-notes.txt";
}

bool notesDiffer(const std::vector<NoteRow>& listRows, const std::vector<NoteRow>& storedRows) {
    return listRows != storedRows;
}

UnsavedNotesChoice askAboutUnsavedNotes(Dialogs& dialogs) {
    // The buttons stand in the order of the choices; closing the box stays.
    const int answer =
        dialogs.choiceBox("笔记已修改，尚未保存。退出前要保存吗？"_gbk, "提示信息："_gbk,
                          {"保存并退出"_gbk, "不保存退出"_gbk, "取消"_gbk});
    switch (answer) {
    case 0:
        return UnsavedNotesChoice::SaveAndClose;
    case 1:
        return UnsavedNotesChoice::CloseWithoutSaving;
    default:
        return UnsavedNotesChoice::Stay;
    }
}

NotesStore::NotesStore(Text path, Text recoveryPath)
    : path_(std::move(path)), recoveryPath_(std::move(recoveryPath)) {}

std::optional<std::vector<NoteRow>> NotesStore::read(Dialogs& dialogs) {
    NotesFileContent content = readNotesFile(path_);
    switch (content.read) {
    case NotesFileRead::Read:
        break;
    case NotesFileRead::TooLarge:
        leaveFileUnread("笔记文件太大（上限64MB、10万条），没有读取，文件保持原样。"_gbk, dialogs);
        return std::nullopt;
    case NotesFileRead::Unreadable:
        leaveFileUnread("笔记文件无法读取（没有读取权限或读取出错），文件保持原样。"_gbk, dialogs);
        return std::nullopt;
    }
    fileStamp_ = content.stamp;
    return std::move(content.rows);
}

void NotesStore::leaveFileUnread(const Text& message, Dialogs& dialogs) {
    fileLeftUnread_ = true;
    dialogs.messageBox(message, "提示信息："_gbk, MessageStyle::Ok | MessageStyle::IconWarning);
}

void NotesStore::rememberRead(std::vector<NoteRow> listRows) {
    storedRows_ = std::move(listRows);
    fileLeftUnread_ = false;
}

void NotesStore::readRanOutOfMemory(Dialogs& dialogs) {
    storedRows_.clear();
    fileLeftUnread_ = true;
    dialogs.messageBox("内存不足，没有读取笔记文件，文件保持原样。"_gbk, "提示信息："_gbk,
                       MessageStyle::Ok | MessageStyle::IconWarning);
}

bool NotesStore::changedSinceReadOrSaved() const {
    return currentNotesFileStamp(path_) != fileStamp_;
}

bool NotesStore::save(const std::vector<NoteRow>& rows, Dialogs& dialogs, SaveReport report) {
    // One question at most: a file never read has nothing to compare with.
    if (fileLeftUnread_) {
        if (dialogs.messageBox("笔记文件没有读取过，保存会用当前列表替换整个文件。确定保存吗？"_gbk,
                               "提示信息："_gbk,
                               MessageStyle::OkCancel | MessageStyle::IconWarning) !=
            MessageAnswer::Ok) {
            return false;
        }
    } else if (changedSinceReadOrSaved() &&
               dialogs.messageBox(
                   "笔记文件在上次读取或保存之后被改动过，保存会用当前列表替换它。确定保存吗？"_gbk,
                   "提示信息："_gbk,
                   MessageStyle::OkCancel | MessageStyle::IconWarning) != MessageAnswer::Ok) {
        return false;
    }
    const std::optional<NotesFileStamp> written = saveNotesAndReport(path_, rows, dialogs, report);
    if (!written) {
        return false;
    }
    fileStamp_ = *written;
    fileLeftUnread_ = false;
    try {
        storedRows_ = rows;
    } catch (const std::bad_alloc&) {
        // The file holds the rows; only the memory of them is lost, so closing asks once more.
        storedRows_.clear();
    }
    // The notes file holds them now: nothing is left to recover.
    removeRecoveryCopy();
    return true;
}

bool NotesStore::differsFrom(const std::vector<NoteRow>& listRows) const {
    return notesDiffer(listRows, storedRows_);
}

bool NotesStore::mayClose(const std::vector<NoteRow>& listRows, Dialogs& dialogs) {
    if (!differsFrom(listRows)) {
        // A copy of changes undone since is no longer needed.
        removeRecoveryCopy();
        return true;
    }
    switch (askAboutUnsavedNotes(dialogs)) {
    case UnsavedNotesChoice::SaveAndClose:
        return save(listRows, dialogs, SaveReport::FailureOnly);
    case UnsavedNotesChoice::CloseWithoutSaving:
        unsavedNotesLetGo_ = true;
        removeRecoveryCopy();
        return true;
    case UnsavedNotesChoice::Stay:
        break;
    }
    return false;
}

bool NotesStore::mayCloseWithoutRows(Dialogs& dialogs) {
    switch (askAboutUnsavedNotes(dialogs)) {
    case UnsavedNotesChoice::SaveAndClose:
        reportSaveFailed(dialogs);
        return false;
    case UnsavedNotesChoice::CloseWithoutSaving:
        unsavedNotesLetGo_ = true;
        removeRecoveryCopy();
        return true;
    case UnsavedNotesChoice::Stay:
        break;
    }
    return false;
}

std::optional<std::vector<NoteRow>>
NotesStore::offerRecoveryCopy(const std::vector<NoteRow>& listRows, Dialogs& dialogs) {
    if (recoveryPath_.empty()) {
        return std::nullopt;
    }
    NotesFileContent copy = readNotesFile(recoveryPath_);
    // A copy that cannot be read now stays for a later start.
    if (copy.read != NotesFileRead::Read || !copy.stamp.exists) {
        return std::nullopt;
    }
    // The file itself unread, the copy may hold anything it does not.
    if (!fileLeftUnread_ && !notesDiffer(copy.rows, listRows)) {
        removeRecoveryCopy();
        return std::nullopt;
    }
    // While the question is open the copy is the user's to decide on: nothing writes or
    // removes it, and once the program was told to end meanwhile, the answer no longer counts.
    recoveryCopyHeld_ = true;
    int answer = MessageAnswer::Cancel;
    {
        const FlagWhile asking(offering_);
        answer = dialogs.messageBox(
            "找到上次没有保存的笔记。按“确定”恢复到列表（恢复后仍需保存），按“取消”丢弃它们。"_gbk,
            "提示信息："_gbk, MessageStyle::OkCancel | MessageStyle::IconQuestion);
    }
    if (endCameDuringOffer_) {
        return std::nullopt;
    }
    recoveryCopyHeld_ = false;
    if (answer == MessageAnswer::Ok) {
        return std::move(copy.rows);
    }
    removeRecoveryCopy();
    return std::nullopt;
}

void NotesStore::keepUnsavedNotes(const std::vector<NoteRow>& listRows) {
    if (recoveryPath_.empty() || recoveryCopyHeld_ || unsavedNotesLetGo_) {
        return;
    }
    if (differsFrom(listRows)) {
        // A failed write leaves the copy before it, which is all that can be had.
        writeNotesFile(recoveryPath_, listRows);
    } else {
        removeRecoveryCopy();
    }
}

void NotesStore::keepUnsavedNotesBeforeEnd(const std::vector<NoteRow>& listRows) {
    if (offering_) {
        endCameDuringOffer_ = true;
    }
    keepUnsavedNotes(listRows);
}

void NotesStore::holdRecoveryCopy() {
    recoveryCopyHeld_ = true;
}

void NotesStore::removeRecoveryCopy() const {
    if (!recoveryPath_.empty() && !recoveryCopyHeld_) {
        removeNotesFile(recoveryPath_);
    }
}
