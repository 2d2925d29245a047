#include "core/notes/NotesFile.h"

#include "core/common/Dialogs.h"
#include "core/common/GbkCodec.h"
#include "core/common/NativePath.h"
#include "core/notes/ReplaceFile.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <new>
#include <system_error>

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kNumberSeparator = "=";

const Text& header() {
    return "[自定义名称]"_gbk;
}
const Text& cellSeparator() {
    return "，"_gbk;
}

// Splits as splitText does, but a text ending in the separator keeps its empty last piece, so
// an empty remark behind the last "，" still counts as a piece.
std::vector<Text> splitKeepingEmptyLast(std::string_view text, std::string_view separator) {
    std::vector<Text> pieces = splitText(text, separator);
    std::size_t covered = pieces.size() * separator.size();
    for (const Text& piece : pieces) {
        covered += piece.size();
    }
    if (!text.empty() && covered == text.size()) {
        pieces.emplace_back();
    }
    return pieces;
}

// The length of the line end at `pos`: 2 for CR LF, 1 for a lone CR or a lone LF, 0 for none.
std::size_t lineEndLength(std::string_view text, std::size_t pos) {
    if (text[pos] == '\n') {
        return 1;
    }
    if (text[pos] == '\r') {
        return pos + 1 < text.size() && text[pos + 1] == '\n' ? 2 : 1;
    }
    return 0;
}

// CR and LF are never part of a character: a lead byte in front of one stands alone, as it
// does at the end of the text.
std::size_t characterLengthInLine(std::string_view text, std::size_t pos) {
    if (pos + 1 < text.size() && (text[pos + 1] == '\r' || text[pos + 1] == '\n')) {
        return 1;
    }
    return characterLength(text, pos);
}

NoteRow parseNoteLine(std::string_view line) {
    NoteRow row;
    // A line without "=" keeps its whole text in column 0 rather than losing it.
    const int equals = findText(line, kNumberSeparator);
    if (equals < 0) {
        row[NoteColumn::Number] = Text(line);
        return row;
    }
    const std::size_t restStart = static_cast<std::size_t>(equals);
    row[NoteColumn::Number] = Text(line.substr(0, restStart - 1));
    const std::string_view rest = line.substr(restStart);
    std::vector<Text> pieces = splitKeepingEmptyLast(rest, cellSeparator());
    if (pieces.empty()) {
        return row;
    }
    row[NoteColumn::Title] = std::move(pieces.front());
    if (pieces.size() == 2) {
        row[NoteColumn::Content] = std::move(pieces.back());
    } else if (pieces.size() > 2) {
        // Everything between the title and the remark is the content, its own "，" included.
        const std::size_t contentStart = row[NoteColumn::Title].size() + cellSeparator().size();
        const std::size_t contentEnd = rest.size() - pieces.back().size() - cellSeparator().size();
        row[NoteColumn::Content] = Text(rest.substr(contentStart, contentEnd - contentStart));
        row[NoteColumn::Remark] = std::move(pieces.back());
    }
    return row;
}

} // namespace

Text notesFilePath(const Text& documentsDir) {
    if (documentsDir.empty()) {
        return {};
    }
    return documentsDir + "/test.txt";
}

Text notesFileText(const std::vector<NoteRow>& rows) {
    std::size_t size = header().size() + kLineEnd.size();
    for (const NoteRow& row : rows) {
        size += kNumberSeparator.size() + 2 * cellSeparator().size() + kLineEnd.size();
        for (const Text& cell : row) {
            size += cell.size();
        }
    }
    Text text;
    text.reserve(size);
    text += header();
    text += kLineEnd;
    for (const NoteRow& row : rows) {
        for (int column = 0; column < kNoteColumns; ++column) {
            if (column == 1) {
                text += kNumberSeparator;
            } else if (column > 1) {
                text += cellSeparator();
            }
            text += row[static_cast<std::size_t>(column)];
        }
        text += kLineEnd;
    }
    return text;
}

std::vector<NoteRow> parseNotesText(std::string_view text) {
    return *parseNotesText(text, std::numeric_limits<std::size_t>::max());
}

std::optional<std::vector<NoteRow>> parseNotesText(std::string_view text, std::size_t rowLimit) {
    // The lines are cut one at a time, so the text is never held a second time as a list of
    // lines.
    std::vector<NoteRow> rows;
    bool firstLine = true;
    auto takeLine = [&](std::string_view line) {
        // The first line is the header, or whatever stands in its place.
        if (firstLine) {
            firstLine = false;
            return true;
        }
        if (rows.size() == rowLimit) {
            return false;
        }
        rows.push_back(parseNoteLine(line));
        return true;
    };
    std::size_t lineStart = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (const std::size_t lineEnd = lineEndLength(text, pos); lineEnd > 0) {
            if (!takeLine(text.substr(lineStart, pos - lineStart))) {
                return std::nullopt;
            }
            pos += lineEnd;
            lineStart = pos;
        } else {
            pos += characterLengthInLine(text, pos);
        }
    }
    if (lineStart < text.size() && !takeLine(text.substr(lineStart))) {
        return std::nullopt;
    }
    return rows;
}

NotesFileStamp stampOfText(std::string_view bytes) {
    return {true, bytes.size(), std::hash<std::string_view>{}(bytes)};
}

namespace {

// The bytes of the file at `path` and how reading them went; the bytes only when Read. A
// file that is not there reads as no bytes, with a stamp that says so.
struct FileBytes {
    NotesFileRead read = NotesFileRead::Read;
    Text bytes;
    bool exists = false;
};

// The file-system name of a GBK path, or nothing when it names no file.
std::optional<std::filesystem::path> fileSystemPathOf(const Text& path) {
    const std::optional<std::string> native = nativePathOf(path);
    if (!native || native->empty()) {
        return std::nullopt;
    }
    // Built from UTF-8 explicitly: a narrow string would be read in the system's code page
    // where that is not UTF-8.
    return std::filesystem::path(std::u8string(native->begin(), native->end()));
}

FileBytes readFileBytes(const Text& path) {
    const std::optional<std::filesystem::path> name = fileSystemPathOf(path);
    if (!name) {
        return {};
    }
    std::error_code error;
    // A link to nothing is something the user put there, not a missing file.
    const std::filesystem::file_type entry = std::filesystem::symlink_status(*name, error).type();
    if (entry == std::filesystem::file_type::not_found ||
        entry == std::filesystem::file_type::none) {
        return {};
    }
    const FileBytes unreadable{NotesFileRead::Unreadable, {}, true};
    const FileBytes tooLarge{NotesFileRead::TooLarge, {}, true};
    // Only a regular file is read: a pipe or device in its place would block or never end.
    if (!std::filesystem::is_regular_file(*name, error)) {
        return unreadable;
    }
    std::ifstream file(*name, std::ios::binary);
    if (!file) {
        return unreadable;
    }
    // The size of the open file decides before anything is read. The reading itself still
    // stops one byte past the limit, in case the file grows meanwhile.
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    file.seekg(0, std::ios::beg);
    if (size < 0 || !file) {
        return unreadable;
    }
    if (static_cast<std::uint64_t>(size) > kNotesFileByteLimit) {
        return tooLarge;
    }
    Text bytes(static_cast<std::size_t>(size) + 1, '\0');
    std::size_t got = 0;
    for (;;) {
        if (got == bytes.size()) {
            bytes.resize(std::min(2 * bytes.size(), kNotesFileByteLimit + 1));
        }
        file.read(bytes.data() + got, static_cast<std::streamsize>(bytes.size() - got));
        if (file.bad()) {
            return unreadable;
        }
        const std::streamsize read = file.gcount();
        if (read <= 0) {
            break;
        }
        got += static_cast<std::size_t>(read);
        if (got > kNotesFileByteLimit) {
            return tooLarge;
        }
        if (file.eof()) {
            break;
        }
    }
    bytes.resize(got);
    return {NotesFileRead::Read, std::move(bytes), true};
}

} // namespace

NotesFileContent readNotesFile(const Text& path) {
    FileBytes file = readFileBytes(path);
    if (file.read != NotesFileRead::Read) {
        return {{}, file.read, {}};
    }
    if (!file.exists) {
        return {};
    }
    std::optional<std::vector<NoteRow>> rows = parseNotesText(file.bytes, kNotesRowLimit);
    if (!rows) {
        return {{}, NotesFileRead::TooLarge, {}};
    }
    return {std::move(*rows), NotesFileRead::Read, stampOfText(file.bytes)};
}

std::optional<NotesFileStamp> currentNotesFileStamp(const Text& path) {
    const FileBytes file = readFileBytes(path);
    if (file.read != NotesFileRead::Read) {
        return std::nullopt;
    }
    if (!file.exists) {
        return NotesFileStamp{};
    }
    return stampOfText(file.bytes);
}

bool writeNotesFile(const Text& path, const std::vector<NoteRow>& rows) {
    Text text;
    try {
        text = notesFileText(rows);
    } catch (const std::bad_alloc&) {
        // No room for the file's text: the save fails like any other failed write.
        return false;
    }
    return writeNotesText(path, text).has_value();
}

std::optional<NotesFileStamp> writeNotesText(const Text& path, std::string_view text) {
    if (path.empty()) {
        return std::nullopt;
    }
    const std::optional<std::filesystem::path> name = fileSystemPathOf(path);
    if (!name) {
        return std::nullopt;
    }
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::absolute(*name, error).parent_path();
    if (error) {
        return std::nullopt;
    }
    std::filesystem::create_directories(folder, error);
    if (error) {
        return std::nullopt;
    }
    // The text goes to a temporary file beside the notes file and replaces it only once it is
    // written whole, so a failed save never costs the notes saved before.
    if (!replaceFileAtomically(*nativePathOf(path), text)) {
        return std::nullopt;
    }
    return stampOfText(text);
}

void removeNotesFile(const Text& path) {
    if (const std::optional<std::filesystem::path> name = fileSystemPathOf(path)) {
        std::error_code error;
        std::filesystem::remove(*name, error);
    }
}

void reportSaveFailed(Dialogs& dialogs) {
    dialogs.messageBox("保存失败"_gbk, "提示信息："_gbk,
                       MessageStyle::Ok | MessageStyle::IconWarning);
}

std::optional<NotesFileStamp> saveNotesAndReport(const Text& path, const std::vector<NoteRow>& rows,
                                                 Dialogs& dialogs, SaveReport report) {
    std::optional<NotesFileStamp> written;
    try {
        written = writeNotesText(path, notesFileText(rows));
    } catch (const std::bad_alloc&) {
        // No room for the file's text: the save fails like any other failed write.
    }
    if (!written) {
        reportSaveFailed(dialogs);
        return std::nullopt;
    }
    if (report == SaveReport::SuccessAndFailure) {
        dialogs.messageBox("保存成功"_gbk, "提示信息："_gbk,
                           MessageStyle::Ok | MessageStyle::IconInformation);
    }
    return written;
}
