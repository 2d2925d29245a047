/*
 * Only the number cell is filled; three earlier rows give "3".
 */
#include "core/notes/NoteRow.h"

NoteRow newNoteRow(std::size_t rowCountBefore) {
    NoteRow row;
    row[NoteColumn::Number] = decimal(static_cast<long long>(rowCountBefore));
    return row;
}
