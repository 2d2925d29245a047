#pragma once
// The notes file: a header line, then one line per row, "序号=标题，内容，备注", every line ended
// by CR LF, GBK bytes without escaping. It holds the notes between runs; a recovery copy of
// notes not yet saved is written in the same format. Reading also takes the line ends other
// editors write: a lone LF or a lone CR.

#include "core/notes/NoteRow.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

class Dialogs;

// The largest notes file that is read. A larger one, or one of more rows, is refused unread:
// every row costs the list far more than its bytes, and the whole file is held while it is
// parsed, so these bound the memory and the time that reading can take.
constexpr std::size_t kNotesFileByteLimit = std::size_t{64} << 20;
constexpr std::size_t kNotesRowLimit = 100'000;

// How reading the notes file went.
enum class NotesFileRead {
    Read,       // its rows; a file that is not there reads as no rows
    TooLarge,   // above kNotesFileByteLimit or more than kNotesRowLimit rows: refused unread
    Unreadable, // something is there but could not be read: no permission, not a regular
                // file, or a read error
};

// What the notes file held at one moment: a later look at it tells whether anything changed it
// meanwhile. Two files of the same size and digest count as the same file.
struct NotesFileStamp {
    bool exists = false;
    std::uint64_t size = 0;
    std::size_t digest = 0;
    friend bool operator==(const NotesFileStamp&, const NotesFileStamp&) = default;
};

// The stamp of a file holding `bytes`.
NotesFileStamp stampOfText(std::string_view bytes);

// What reading the notes file gave.
struct NotesFileContent {
    std::vector<NoteRow> rows; // empty unless `read` is Read
    NotesFileRead read = NotesFileRead::Read;
    // The file as it was read; only when `read` is Read.
    NotesFileStamp stamp;
};

// `test.txt` directly in the documents folder; empty when the documents folder is unknown.
Text notesFilePath(const Text& documentsDir);

// The file's bytes for these rows. An empty list gives the header line alone (14 bytes).
Text notesFileText(const std::vector<NoteRow>& rows);

// The rows held by a file's bytes. Lines end at CR LF, at a lone LF or at a lone CR; these bytes
// are never part of a character, so a lead byte in front of one stands alone. The first line is
// skipped whatever it holds; every further line gives one row. Column 0 takes the text before the
// first "="; behind it, the first "，" piece is the title, and from three pieces on the last is the
// remark and the pieces between are the content, so a line written by notesFileText comes back
// whole unless its title holds a "，". A NUL byte is an ordinary byte.
std::vector<NoteRow> parseNotesText(std::string_view text);
// The same rows, or nothing once the text turns out to hold more than `rowLimit` of them.
std::optional<std::vector<NoteRow>> parseNotesText(std::string_view text, std::size_t rowLimit);

// The rows of the file at `path`; a missing file gives none. Never reads more than one byte
// past kNotesFileByteLimit, however large the file is or grows while it is read.
NotesFileContent readNotesFile(const Text& path);

// The stamp of the file at `path` now, or nothing when it cannot be told (the file is beyond
// the byte limit or cannot be read), which matches no stamp a reading took.
std::optional<NotesFileStamp> currentNotesFileStamp(const Text& path);

// Replaces the file at `path` by the rows' text, creating its folder when missing. The new text
// reaches the file whole or not at all: on failure the earlier file stays as it was.
bool writeNotesFile(const Text& path, const std::vector<NoteRow>& rows);
// The same for a text already made; returns the stamp of the file written.
std::optional<NotesFileStamp> writeNotesText(const Text& path, std::string_view text);

// Removes the file at `path` when it is there; silent when it cannot.
void removeNotesFile(const Text& path);

enum class SaveReport { SuccessAndFailure, FailureOnly };

// "保存失败" in a box titled "提示信息：" with the warning icon.
void reportSaveFailed(Dialogs& dialogs);

// "保存": writes the file, then tells the user "保存成功" (unless only failures are reported) or
// "保存失败" in a box titled "提示信息：". Returns the stamp of the file written, or nothing
// when it was not.
std::optional<NotesFileStamp> saveNotesAndReport(const Text& path, const std::vector<NoteRow>& rows,
                                                 Dialogs& dialogs,
                                                 SaveReport report = SaveReport::SuccessAndFailure);
