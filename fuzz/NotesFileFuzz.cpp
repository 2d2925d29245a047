// The notes file: whatever bytes it holds, reading gives one row per line after the first, rows
// that a save writes back and a second reading restores cell for cell, and a limit on the rows
// refuses exactly the files that hold more; rows typed by the user come back from a save
// whenever the file format can carry them.

#include "Property.h"
#include "common/Codec.h"
#include "notes/NotesFile.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

const Text& cellSeparator() {
    return "，"_gbk;
}

// What the file format can carry: the number holds no "=", the title and the remark no "，"
// (the content may), no cell holds a line break, and no cell ends in half a character, which
// would swallow the separator written behind it.
bool formatCarries(const NoteRow& row) {
    for (const Text& cell : row) {
        if (holdsAtCharacter(cell, "\r\n") || endsInLoneLeadByte(cell)) {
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
    // A file as found on the disk. Every row it gives can be written back, except a last line
    // cut off inside a character; whatever a save writes, reading gives back.
    const ExactText file(std::string_view(reinterpret_cast<const char*>(data), size));
    std::vector<NoteRow> read = parseNotesText(file.view());
    // One row per line after the first, the lines cut as the text library cuts them.
    const std::size_t lines = splitText(file.view(), "\r\n").size();
    FUZZ_CHECK(read.size() == (lines == 0 ? 0 : lines - 1));
    // A limit on the rows refuses exactly the files that hold more.
    const std::size_t rowLimit = size == 0 ? 0 : data[0] % 8;
    const std::optional<std::vector<NoteRow>> limited = parseNotesText(file.view(), rowLimit);
    FUZZ_CHECK(read.size() > rowLimit ? !limited.has_value() : limited == read);
    for (std::size_t i = 0; i < read.size(); ++i) {
        FUZZ_CHECK(formatCarries(read[i]) || i + 1 == read.size());
    }
    if (!read.empty() && !formatCarries(read.back())) {
        read.pop_back();
    }
    checkRoundTrip(read);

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
