#include "win32/notes/NotesPage.h"

#include "core/common/FlagWhile.h"
#include "core/common/GbkCodec.h"
#include "win32/app/FormPictures.h"

#include <commctrl.h>

#include <algorithm>
#include <new>
#include <numeric>
#include <optional>

namespace {

constexpr int kNotesPageIndex = 2;
constexpr UINT_PTR kSubclassId = 1;

POINT pointOf(LPARAM lParam) {
    return {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

} // namespace

NotesPage::NotesPage(HWND pageControl, HFONT font, Win32Dialogs& dialogs, FormTimerHost& timers,
                     const Text& documentsDir, const Text& stateDir)
    : FormPage(pageControl, kNotesPageIndex, kPageColour),
      NotesPageFlow(dialogs, documentsDir, stateDir),
      // Every change of the list, whichever operation or edit made it, starts the recovery
      // copy's delay.
      recoveryCopyTimer(timers, 0, [this] { keepUnsavedNotes(); }) {
    const HWND page = handle();
    // Single selection, no sorting header; the columns keep their order, since the editor's
    // place and the file's columns both depend on it.
    超级列表框1 = ListView::create({0, 10, 430, 254}, page, NotesPageIds::超级列表框1,
                                   LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL |
                                       LVS_NOSORTHEADER | WS_TABSTOP | WS_CLIPSIBLINGS);
    超级列表框1.setExtendedStyle(LVS_EX_FULLROWSELECT);
    超级列表框1.setFont(font);
    const struct {
        const char* caption;
        int width;
    } columns[kNoteColumns] = {{"序号", 45}, {"标题", 80}, {"内容", 250}, {"备注", 100}};
    for (int column = 0; column < kNoteColumns; ++column) {
        超级列表框1.insertColumn(column, gbkFromUtf8(columns[column].caption),
                                 columns[column].width);
    }
    SetWindowSubclass(超级列表框1.handle(), listMessage, kSubclassId,
                      reinterpret_cast<DWORD_PTR>(this));

    // Unseen until an edit starts, and no stop of the Tab key: only an edit opened by a double
    // click may write into a cell. It has no frame, so that it fills its cell.
    编辑框6 = Edit(Window::create("EDIT", {}, WS_CHILD | ES_AUTOHSCROLL, 0, {132, 72, 0, 24}, page,
                                  NotesPageIds::编辑框6)
                       .handle());
    编辑框6.setFont(font);
    // A cell is handed to the editor whole, however long, so leaving the editor never cuts it.
    编辑框6.setLimit(0);
    SetWindowSubclass(编辑框6.handle(), editorMessage, kSubclassId,
                      reinterpret_cast<DWORD_PTR>(this));

    笔记.appendItem(NotesPageIds::加一条, "加一条"_gbk);
    笔记.appendItem(NotesPageIds::删一条, "删一条"_gbk);
    笔记.appendItem(NotesPageIds::保存, "保存"_gbk);
    笔记.appendItem(NotesPageIds::清空, "清空"_gbk);
    笔记.appendItem(NotesPageIds::读取, "读取"_gbk);
}

NotesPage::~NotesPage() {
    // The windows outlive this object by a moment: their handlers must not reach it.
    RemoveWindowSubclass(超级列表框1.handle(), listMessage, kSubclassId);
    RemoveWindowSubclass(编辑框6.handle(), editorMessage, kSubclassId);
    if (editing_) {
        LockWindowUpdate(nullptr);
    }
}

LRESULT CALLBACK NotesPage::listMessage(HWND list, UINT message, WPARAM wParam, LPARAM lParam,
                                        UINT_PTR subclassId, DWORD_PTR data) {
    auto* page = reinterpret_cast<NotesPage*>(data);
    switch (message) {
    case WM_LBUTTONDOWN:
        // The press then goes on to the list, which selects the pressed row as usual.
        page->pressInList(pointOf(lParam));
        break;
    case WM_LBUTTONDBLCLK:
        page->openCellEditor(pointOf(lParam));
        return 0;
    case WM_PAINT: {
        const LRESULT result = DefSubclassProc(list, message, wParam, lParam);
        page->drawPressedCellFrame();
        return result;
    }
    case WM_CONTEXTMENU: {
        POINT at = pointOf(lParam);
        // From the keyboard's menu key: at the list's upper-left corner.
        if (at.x == -1 && at.y == -1) {
            at = {0, 0};
            ClientToScreen(list, &at);
        }
        page->showNotesMenu(at);
        return 0;
    }
    case WM_NCDESTROY:
        RemoveWindowSubclass(list, listMessage, subclassId);
        break;
    default:
        break;
    }
    return DefSubclassProc(list, message, wParam, lParam);
}

LRESULT CALLBACK NotesPage::editorMessage(HWND editor, UINT message, WPARAM wParam, LPARAM lParam,
                                          UINT_PTR subclassId, DWORD_PTR data) {
    auto* page = reinterpret_cast<NotesPage*>(data);
    switch (message) {
    case WM_GETDLGCODE:
        // Enter and Esc belong to the edit: taken by the main window's dialog keys, Enter would
        // press its default button and Esc would close it.
        return DefSubclassProc(editor, message, wParam, lParam) | DLGC_WANTALLKEYS;
    case WM_SETFOCUS: {
        const LRESULT result = DefSubclassProc(editor, message, wParam, lParam);
        page->editorGotFocus();
        return result;
    }
    case WM_KILLFOCUS: {
        const LRESULT result = DefSubclassProc(editor, message, wParam, lParam);
        if (page->editing_) {
            page->editorLostFocus();
        }
        return result;
    }
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE) {
            page->editorEscapePressed();
            return 0;
        }
        if (wParam == VK_RETURN) {
            return 0;
        }
        break;
    case WM_KEYUP:
        if (wParam == VK_RETURN) {
            page->editorEnterReleased();
            return 0;
        }
        break;
    case WM_CHAR:
        // A single-line edit box beeps at these.
        if (wParam == '\r' || wParam == '\n' || wParam == VK_ESCAPE) {
            return 0;
        }
        break;
    case WM_NCDESTROY:
        RemoveWindowSubclass(editor, editorMessage, subclassId);
        break;
    default:
        break;
    }
    return DefSubclassProc(editor, message, wParam, lParam);
}

bool NotesPage::handleControl(UINT message, WPARAM wParam, LPARAM) {
    // Menu items come with a notification code of 0.
    return message == WM_COMMAND && HIWORD(wParam) == 0 && runMenuCommand(LOWORD(wParam));
}

bool NotesPage::runMenuCommand(int id) {
    switch (id) {
    case NotesPageIds::加一条:
        addNote();
        return true;
    case NotesPageIds::删一条:
        deleteNote();
        return true;
    case NotesPageIds::保存:
        saveNotes();
        return true;
    case NotesPageIds::清空:
        clearNotes();
        return true;
    case NotesPageIds::读取:
        readNotes();
        return true;
    default:
        return false;
    }
}

void NotesPage::showNotesMenu(POINT screenPoint) {
    const int chosen = 笔记.choose(screenPoint.x, screenPoint.y, handle());
    if (chosen != 0) {
        runMenuCommand(chosen);
    }
}

void NotesPage::addNote() {
    const NoteRow row = newNoteRow(static_cast<std::size_t>(超级列表框1.itemCount()));
    const int index = 超级列表框1.insertItem(超级列表框1.itemCount(), row[0]);
    for (int column = 1; column < kNoteColumns; ++column) {
        超级列表框1.setItemText(index, column, row[static_cast<std::size_t>(column)]);
    }
    listChanged();
}

void NotesPage::deleteNote() {
    const int count = 超级列表框1.itemCount();
    if (count > 0) {
        超级列表框1.deleteItem(count - 1);
        listChanged();
    }
}

void NotesPage::clearNotes() {
    超级列表框1.deleteAllItems();
    listChanged();
}

bool NotesPage::listExists() const {
    return IsWindow(超级列表框1.handle()) != FALSE;
}

void NotesPage::showRows(const std::vector<NoteRow>& notes) {
    超级列表框1.deleteAllItems();
    for (const NoteRow& row : notes) {
        const int index = 超级列表框1.insertItem(超级列表框1.itemCount(), row[0]);
        if (index < 0) {
            throw std::bad_alloc();
        }
        for (int column = 1; column < kNoteColumns; ++column) {
            超级列表框1.setItemText(index, column, row[static_cast<std::size_t>(column)]);
        }
    }
    listChanged();
}

std::vector<NoteRow> NotesPage::rows() const {
    const int count = 超级列表框1.itemCount();
    std::vector<NoteRow> result(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        for (int column = 0; column < kNoteColumns; ++column) {
            result[static_cast<std::size_t>(i)][static_cast<std::size_t>(column)] =
                超级列表框1.itemText(i, column);
        }
    }
    return result;
}

std::vector<int> NotesPage::columnWidths() const {
    std::vector<int> widths;
    for (int column = 0; column < kNoteColumns; ++column) {
        widths.push_back(超级列表框1.columnWidth(column));
    }
    return widths;
}

void NotesPage::hitTest(POINT point) {
    LVHITTESTINFO hit{};
    hit.pt = point;
    超级列表框1.subItemHitTest(hit);
    cellHitInfo_.x = point.x;
    cellHitInfo_.y = point.y;
    cellHitInfo_.flags = static_cast<std::int32_t>(hit.flags);
    cellHitInfo_.row = hit.iItem;
    cellHitInfo_.column = hit.iItem < 0 ? -1 : hit.iSubItem;
}

void NotesPage::pressInList(POINT point) {
    hitTest(point);
    超级列表框1.clearSelection();
    pressedRow_ = cellHitInfo_.row;
    pressedColumn_ = cellHitInfo_.column;
    超级列表框1.invalidate();
}

std::optional<CellRectangle> NotesPage::pressedCellRectangle() const {
    if (pressedRow_ < 0 || pressedRow_ >= 超级列表框1.itemCount() || pressedColumn_ < 0 ||
        pressedColumn_ >= kNoteColumns) {
        return std::nullopt;
    }
    const POINT corner = 超级列表框1.itemPosition(pressedRow_);
    const RECT row = 超级列表框1.itemRect(pressedRow_);
    return cellFrameRectangle(corner.x, corner.y, columnWidths(), pressedColumn_,
                              row.bottom - row.top);
}

void NotesPage::drawPressedCellFrame() const {
    const std::optional<CellRectangle> frame = pressedCellRectangle();
    if (!frame) {
        return;
    }
    const HWND list = 超级列表框1.handle();
    const HDC dc = GetDC(list);
    // Rows scrolled under the header stay under it.
    RECT client{};
    GetClientRect(list, &client);
    RECT headerArea{};
    const HWND header = 超级列表框1.header();
    if (header && IsWindowVisible(header)) {
        GetWindowRect(header, &headerArea);
    }
    IntersectClipRect(dc, 0, headerArea.bottom - headerArea.top, client.right, client.bottom);
    const HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    const HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    // Right and bottom are the frame's last pixels; the rectangle call stops one short.
    Rectangle(dc, frame->left, frame->top, frame->right + 1, frame->bottom + 1);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    ReleaseDC(list, dc);
}

void NotesPage::openCellEditor(POINT point) {
    // A double click during an edit first takes the focus to the list, which ends that edit.
    if (editing_) {
        超级列表框1.setFocus();
        if (editing_) {
            editorLostFocus();
        }
    }
    hitTest(point);
    超级列表框1.clearSelection();
    pressedRow_ = -1;
    超级列表框1.invalidate();
    const CellHitInfo& hit = cellHitInfo_;
    if (hit.row < 0 || hit.column < 0 || hit.column >= kNoteColumns) {
        return;
    }
    // A cell cut by the list's edge is first scrolled into sight, so that its editor can lie
    // over it whole.
    超级列表框1.ensureVisible(hit.row);
    const std::vector<int> widths = columnWidths();
    RECT client{};
    GetClientRect(超级列表框1.handle(), &client);
    POINT corner = 超级列表框1.itemPosition(hit.row);
    const int cellLeft = corner.x + std::accumulate(widths.begin(), widths.begin() + hit.column, 0);
    const int cellRight = cellLeft + widths[static_cast<std::size_t>(hit.column)];
    int dx = 0;
    if (cellLeft < 0) {
        dx = cellLeft;
    } else if (cellRight > static_cast<int>(client.right)) {
        dx = std::min(cellRight - static_cast<int>(client.right), cellLeft);
    }
    if (dx != 0) {
        超级列表框1.scroll(dx, 0);
        corner = 超级列表框1.itemPosition(hit.row);
    }
    // The rows lie in the list's client area below its header, here in the page's coordinates.
    POINT origin{0, 0};
    MapWindowPoints(超级列表框1.handle(), handle(), &origin, 1);
    RECT headerArea{};
    const HWND header = 超级列表框1.header();
    if (header && IsWindowVisible(header)) {
        GetWindowRect(header, &headerArea);
    }
    const int headerHeight = headerArea.bottom - headerArea.top;
    const RECT rowArea = 超级列表框1.itemRect(hit.row);
    const CellEditorPlace place = cellEditorPlace(
        origin.x, origin.y, corner.x, corner.y, widths, hit.column, rowArea.bottom - rowArea.top,
        {origin.x, origin.y + headerHeight, origin.x + client.right, origin.y + client.bottom});
    编辑框6.move({place.left, place.top, place.width, place.height});
    编辑框6.setText(超级列表框1.itemText(hit.row, hit.column));
    editing_ = true;
    编辑框6.raise();
    编辑框6.show(true);
    // The list stays as it is on screen until the editor loses the focus.
    LockWindowUpdate(超级列表框1.handle());
    编辑框6.setFocus();
    编辑框6.select(0, -1);
}

void NotesPage::editorGotFocus() {
    noteEditRow = cellHitInfo_.row;
    noteEditColumn = cellHitInfo_.column;
}

void NotesPage::editorEnterReleased() {
    if (!editing_) {
        return;
    }
    // A hidden editor cannot keep the keyboard focus: the list takes it back, which ends the
    // edit as leaving the editor does.
    超级列表框1.setFocus();
    if (editing_) {
        writeEditorText();
        endEdit();
    }
}

void NotesPage::editorLostFocus() {
    if (!cancellingEdit_) {
        writeEditorText();
    }
    endEdit();
}

void NotesPage::editorEscapePressed() {
    // Taking the focus away ends the edit as leaving it does; the flag keeps that from writing.
    const FlagWhile cancelling(cancellingEdit_);
    超级列表框1.setFocus();
    if (editing_) {
        endEdit();
    }
}

void NotesPage::endEdit() {
    editing_ = false;
    编辑框6.show(false);
    LockWindowUpdate(nullptr);
    超级列表框1.invalidate();
}

void NotesPage::writeEditorText() {
    if (noteEditRow < 0 || noteEditRow >= 超级列表框1.itemCount() || noteEditColumn < 0 ||
        noteEditColumn >= kNoteColumns) {
        return;
    }
    const Text typed = 编辑框6.text();
    if (typed != 超级列表框1.itemText(noteEditRow, noteEditColumn)) {
        超级列表框1.setItemText(noteEditRow, noteEditColumn, typed);
        listChanged();
    }
}
