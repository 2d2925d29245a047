#pragma once
// Page 2 "备忘笔记": the notes list, its popup menu, and in-place cell editing.

#include "core/common/Text.h"
#include "core/notes/CellGeometry.h"
#include "core/notes/NoteRow.h"
#include "core/notes/NotesPageFlow.h"

#include <QWidget>

#include <vector>

class FormTimer;
class PressedCellDelegate;
class QAction;
class QLineEdit;
class QMenu;
class QTreeWidget;

class NotesPage : public QWidget, public NotesPageFlow {
    Q_OBJECT
public:
    // The notes file lies in `documentsDir`, the recovery copy of unsaved notes in `stateDir`.
    NotesPage(Dialogs& dialogs, const Text& documentsDir, const Text& stateDir, QWidget* parent);
    ~NotesPage() override;

    // The other three operations of the popup menu "笔记"; "保存" and "读取" are the flow's.
    void addNote();    // "加一条"
    void deleteNote(); // "删一条"
    void clearNotes(); // "清空"

    std::vector<NoteRow> rows() const override;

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
    std::vector<int> columnWidths() const;
    void showRows(const std::vector<NoteRow>& notes) override;
    void emptyList() override;
    // The list lives as long as the page.
    bool listExists() const override { return true; }
    bool editorOpen() const override;
    void closeEditorKeepingText() override { editorLostFocus(); }
    bool recoveryDelayRunning() const override;
    void setRecoveryDelay(int periodMs) override;

    CellHitInfo cellHitInfo_;
    CellRectangle pressedCellRectangle_;
    PressedCellDelegate* pressedCellFrame_ = nullptr;
    // Set while an edit is cancelled, so the editor's loss of focus writes nothing.
    bool cancellingEdit_ = false;
};
