#pragma once
// Page 2, "备忘笔记": the notes list, its popup menu "笔记", and in-place cell editing, bound
// to the notes page's flow of the core.

#include "core/common/Text.h"
#include "core/notes/CellGeometry.h"
#include "core/notes/NoteRow.h"
#include "core/notes/NotesPageFlow.h"
#include "win32/common/FormTimer.h"
#include "win32/common/Win32Dialogs.h"
#include "win32/controls/Edit.h"
#include "win32/controls/FormPage.h"
#include "win32/controls/ListView.h"
#include "win32/controls/Menu.h"

#include <optional>
#include <vector>

class Win32Dialogs;

// Control and menu ids of the notes page, for whoever drives it by its messages.
namespace NotesPageIds {
constexpr int 超级列表框1 = 220;
constexpr int 编辑框6 = 221;
constexpr int 加一条 = 231;
constexpr int 删一条 = 232;
constexpr int 保存 = 233;
constexpr int 清空 = 234;
constexpr int 读取 = 235;
} // namespace NotesPageIds

class NotesPage : public FormPage, public NotesPageFlow {
public:
    // The notes file lies in `documentsDir`, the recovery copy of unsaved notes in `stateDir`.
    NotesPage(HWND pageControl, HFONT font, Win32Dialogs& dialogs, FormTimerHost& timers,
              const Text& documentsDir, const Text& stateDir);
    ~NotesPage() override;

    // The other three operations of the popup menu "笔记"; "保存" and "读取" are the flow's.
    void addNote();    // "加一条"
    void deleteNote(); // "删一条"
    void clearNotes(); // "清空"

    std::vector<NoteRow> rows() const override;

    // Right click in the list, or its menu key: the menu "笔记" at the screen point.
    void showNotesMenu(POINT screenPoint);
    // The list's mouse handlers, at a point in the list's client coordinates.
    void pressInList(POINT point);
    void openCellEditor(POINT point);
    // The editor's handlers.
    void editorGotFocus();
    void editorEnterReleased();
    void editorLostFocus();
    // Esc cancels the edit: the editor closes and the cell keeps its text.
    void editorEscapePressed();
    bool editorOpen() const override { return editing_; }

    ListView 超级列表框1;
    Edit 编辑框6;
    PopupMenu 笔记;
    Win32FormTimer recoveryCopyTimer;

    // The cell the editor writes back to, fixed each time the editor receives the focus.
    int noteEditRow = 0;
    int noteEditColumn = 0;

    // What the list's hit test found at the last press or double click.
    const CellHitInfo& cellHitInfo() const { return cellHitInfo_; }
    // The frame of the cell pressed last, in the list's client coordinates, as it is drawn now;
    // nothing is drawn when no cell is pressed (after a double click, or a press beside the
    // rows).
    std::optional<CellRectangle> pressedCellRectangle() const;

protected:
    bool handleControl(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    static LRESULT CALLBACK listMessage(HWND list, UINT message, WPARAM wParam, LPARAM lParam,
                                        UINT_PTR subclassId, DWORD_PTR page);
    static LRESULT CALLBACK editorMessage(HWND editor, UINT message, WPARAM wParam, LPARAM lParam,
                                          UINT_PTR subclassId, DWORD_PTR page);
    bool runMenuCommand(int id);
    void hitTest(POINT point);
    void writeEditorText();
    void endEdit();
    void drawPressedCellFrame() const;
    std::vector<int> columnWidths() const;
    void showRows(const std::vector<NoteRow>& notes) override;
    void emptyList() override { 超级列表框1.deleteAllItems(); }
    bool listExists() const override;
    void closeEditorKeepingText() override { editorLostFocus(); }
    bool recoveryDelayRunning() const override { return recoveryCopyTimer.isRunning(); }
    void setRecoveryDelay(int periodMs) override { recoveryCopyTimer.setPeriod(periodMs); }

    CellHitInfo cellHitInfo_;
    // The cell framed in black; row -1 for none.
    int pressedRow_ = -1;
    int pressedColumn_ = -1;
    bool editing_ = false;
    // Set while an edit is cancelled, so the editor's loss of focus writes nothing.
    bool cancellingEdit_ = false;
};
