#pragma once
// Page 2 "备忘笔记": the notes list, its popup menu, and in-place cell editing.

#include "core/common/Text.h"
#include "core/notes/CellGeometry.h"
#include "core/notes/NoteRow.h"
#include "core/notes/NotesStore.h"

#include <QWidget>

#include <vector>

class Dialogs;
class FormTimer;
class PressedCellDelegate;
class QAction;
class QLineEdit;
class QMenu;
class QTreeWidget;

class NotesPage : public QWidget {
    Q_OBJECT
public:
    // The notes file lies in `documentsDir`, the recovery copy of unsaved notes in `stateDir`.
    NotesPage(Dialogs& dialogs, const Text& documentsDir, const Text& stateDir, QWidget* parent);
    ~NotesPage() override;

    // The five operations of the popup menu "笔记". "读取" also runs once when the main
    // window is created.
    void addNote();    // "加一条"
    void deleteNote(); // "删一条"
    void saveNotes();  // "保存"
    void clearNotes(); // "清空"
    void readNotes();  // "读取"

    // The list's rows, top to bottom, as the notes file stores them.
    std::vector<NoteRow> rows() const;

    // True when the list differs from what was last read from or saved to the notes file.
    bool hasUnsavedNotes() const;
    // Before the main window closes, by whatever path: ends an open edit as leaving the editor
    // does, then, when notes would be lost, asks whether to save them, close anyway or stay.
    // True when the window may close.
    bool mayClose();

    // Once at start, after the first "读取": unsaved notes that an earlier run left behind are
    // offered back into the list.
    void offerRecoveredNotes();
    // The recovery copy follows the list now (a tick of recoveryCopyTimer, which a change of
    // the list starts).
    void keepUnsavedNotes();
    // The program is about to end without the user's word (a signal, the end of the session, a
    // power action): the recovery copy is written now.
    void keepUnsavedNotesBeforeEnd();

    // The list's mouse handlers, at a point in the coordinates of the list's viewport.
    void pressInList(const QPoint& point);
    void openCellEditor(const QPoint& point);
    // The editor's handlers.
    void editorGotFocus();
    void editorEnterReleased();
    void editorLostFocus();
    // Esc cancels the edit: the editor closes and the cell keeps its text.
    void editorEscapePressed();

    QTreeWidget* 超级列表框1 = nullptr;
    QLineEdit* 编辑框6 = nullptr;
    QMenu* 笔记 = nullptr;
    QAction* 加一条 = nullptr;
    QAction* 删一条 = nullptr;
    QAction* 保存 = nullptr;
    QAction* 清空 = nullptr;
    QAction* 读取 = nullptr;
    FormTimer* recoveryCopyTimer = nullptr;

    // The cell the editor writes back to, fixed each time the editor receives the focus.
    int noteEditRow = 0;
    int noteEditColumn = 0;

    // What the list's hit test found at the last press or double click, and the frame of the
    // cell pressed last.
    const CellHitInfo& cellHitInfo() const { return cellHitInfo_; }
    const CellRectangle& pressedCellRectangle() const { return pressedCellRectangle_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenu();
    void showNotesMenu(const QPoint& point);
    void hitTest(const QPoint& point);
    void writeEditorText();
    void showRows(const std::vector<NoteRow>& notes);
    void listChanged();
    bool editorOpen() const;
    std::vector<int> columnWidths() const;

    Dialogs& dialogs_;
    NotesStore store_;
    CellHitInfo cellHitInfo_;
    CellRectangle pressedCellRectangle_;
    PressedCellDelegate* pressedCellFrame_ = nullptr;
    // Set while an edit is cancelled, so the editor's loss of focus writes nothing.
    bool cancellingEdit_ = false;
    bool askingToClose_ = false;
};
