// The notes file: whatever bytes it holds, reading gives one row per line after the first (lines
// ended by CR LF, LF or CR), no cell holding a line break, rows that a save writes back and a
// second reading restores cell for cell, and a limit on the rows refuses exactly the files that
// hold more; rows typed by the user come back from a save whenever the file format can carry
// them.

#include "Property.h"
#include "core/notes/NotesFile.h"
#include "qt/common/Codec.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

const Text& cellSeparator() {
    return "，"_gbk;
}

bool holdsLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// The lines of a file: CR LF, a lone CR and a lone LF each end one, and the rest after the last
// is a line when it is not empty.
std::size_t countLines(std::string_view text) {
    std::size_t lines = 0;
    bool open = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') {
            open = true;
            continue;
        }
        ++lines;
        open = false;
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i;
        }
    }
    return lines + (open ? 1 : 0);
}

// What the file format can carry: the number holds no "=", the title and the remark no "，"
// (the content may), no cell holds a line break, and no cell but the last ends in half a
// character, which would swallow the separator written behind it (a line end it never takes).
bool formatCarries(const NoteRow& row) {
    for (std::size_t column = 0; column < row.size(); ++column) {
        if (holdsLineBreak(row[column]) ||
            (column + 1 < row.size() && endsInLoneLeadByte(row[column]))) {
            return false;
        }
    }
    return !holdsAtCharacter(row[NoteColumn::Number], "=") &&
           !holdsAtCharacter(row[NoteColumn::Title], cellSeparator()) &&
           !holdsAtCharacter(row[NoteColumn::Remark], cellSeparator());
}

void checkSavedText(const std::vector<NoteRow>& rows, const Text& saved) {
    const Text header = "[自定义名称]\r\n"_gbk;
    FUZZ_CHECK(saved.compare(0, header.size(), header) == 0);
    FUZZ_CHECK(saved.size() >= 2 && saved.compare(saved.size() - 2, 2, "\r\n") == 0);
    std::size_t size = header.size();
    for (const NoteRow& row : rows) {
        size += row[0].size() + row[1].size() + row[2].size() + row[3].size() + 1 +
                2 * cellSeparator().size() + 2;
    }
    FUZZ_CHECK(saved.size() == size);
}

void checkRoundTrip(const std::vector<NoteRow>& rows) {
    const Text saved = notesFileText(rows);
    checkSavedText(rows, saved);
    const ExactText exactSaved(saved);
    FUZZ_CHECK(parseNotesText(exactSaved.view()) == rows);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A file as found on the disk. The rows it gives that the format carries are written back
    // and read again unchanged.
    const ExactText file(std::string_view(reinterpret_cast<const char*>(data), size));
    std::vector<NoteRow> read = parseNotesText(file.view());
    // One row per line after the first, whatever the line ends and whatever stands before them.
    const std::size_t lines = countLines(file.view());
    FUZZ_CHECK(read.size() == (lines == 0 ? 0 : lines - 1));
    // A limit on the rows refuses exactly the files that hold more.
    const std::size_t rowLimit = size == 0 ? 0 : data[0] % 8;
    const std::optional<std::vector<NoteRow>> limited = parseNotesText(file.view(), rowLimit);
    FUZZ_CHECK(read.size() > rowLimit ? !limited.has_value() : limited == read);
    std::vector<NoteRow> carried;
    for (NoteRow& row : read) {
        for (const Text& cell : row) {
            FUZZ_CHECK(!holdsLineBreak(cell));
        }
        if (formatCarries(row)) {
            carried.push_back(std::move(row));
        }
    }
    checkRoundTrip(carried);

    // Rows as the user may type them into the cells.
    FuzzedDataProvider input(data, size);
    std::vector<NoteRow> typed;
    while (input.remaining_bytes() > 0) {
        NoteRow row;
        for (Text& cell : row) {
            cell = input.ConsumeRandomLengthString(64);
        }
        if (formatCarries(row)) {
            typed.push_back(std::move(row));
        }
    }
    checkRoundTrip(typed);
    return 0;
}
