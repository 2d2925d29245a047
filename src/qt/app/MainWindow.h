#pragma once
// The program's working window: six page buttons over a page control with one tool per page,
// the graphic buttons at its edges, the tray icon and the clock line.

#include "core/app/Navigation.h"
#include "core/app/TrayEvents.h"

#include <QDialog>
#include <QPoint>

#include <memory>

class BatchPage;
class CalcPage;
class ChatPage;
class FormTimer;
class GraphicButton;
class NotesPage;
class PageButton;
class PowerPage;
class PreparingPowerService;
class QAction;
class QLabel;
class QMenu;
class QSystemTrayIcon;
class QTabWidget;
class SettingsPage;
struct Services;

class MainWindow : public QDialog {
    Q_OBJECT
public:
    // The window hands each page the services it uses.
    explicit MainWindow(Services& services, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Shows the window and returns once it has been closed. Meanwhile every other window of
    // the program keeps its input.
    void runUntilClosed();
    // Click of a page button: its page, and the bar under it.
    void showPage(Page page);
    // Tick of 时钟1.
    void updateClockLine();
    // The tray icon's events, numbered as the program numbers them.
    void handleTrayEvent(TrayEvent type);
    // 图形按钮3: ask, and end the program on OK.
    void confirmExit();
    // 图形按钮2, the tray item "退出软件" and 图形按钮3 after its question: ends the program
    // once the notes page agrees (it asks when notes would be lost).
    void endProgramUnlessNotesStay();
    // Tray menu item "显示窗口".
    void showWindow();
    // A second start of the program asked for the window: shown and centred as by "显示窗口",
    // on top and active.
    void bringForward();
    // Notes an earlier run left unsaved are offered back into the notes list. Once, after the
    // window is made and whatever may end the program is bound to keepUnsavedNotes.
    void offerRecoveredNotes();
    // The program is about to end without the user's word (a signal, the end of the session):
    // notes not yet saved are kept for the next start.
    void keepUnsavedNotes();

    QLabel* 图片框1 = nullptr;
    PageButton* 超级按钮1 = nullptr;
    PageButton* 超级按钮2 = nullptr;
    PageButton* 超级按钮3 = nullptr;
    PageButton* 超级按钮5 = nullptr;
    PageButton* 超级按钮6 = nullptr;
    PageButton* 超级按钮4 = nullptr;
    QLabel* 滑块 = nullptr;
    QLabel* 图片框3 = nullptr;
    QTabWidget* 选择夹2 = nullptr;
    GraphicButton* 图形按钮1 = nullptr;
    GraphicButton* 图形按钮2 = nullptr;
    GraphicButton* 图形按钮8 = nullptr;
    GraphicButton* 图形按钮3 = nullptr;
    FormTimer* 时钟1 = nullptr;

    QSystemTrayIcon* trayIcon = nullptr;
    QMenu* 托盘菜单 = nullptr;
    QAction* 显示窗口 = nullptr;
    QAction* 退出软件 = nullptr;
    QAction* 恢复透明度 = nullptr;

    PowerPage* powerPage = nullptr;
    BatchPage* batchPage = nullptr;
    NotesPage* notesPage = nullptr;
    CalcPage* calcPage = nullptr;
    ChatPage* chatPage = nullptr;
    SettingsPage* settingsPage = nullptr;

    // Esc and the system's close come here: the window closes once the notes page agrees.
    void reject() override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void buildForm();
    void runCreationSequence();
    void addTrayIcon();
    void orderTabWalk();

    Services& services_;
    // None; pressed, not yet moved; moved by the program itself (the window system took no move).
    enum class DragState { None, Pressed, Following };
    DragState dragState_ = DragState::None;
    // The power page's requests keep the unsaved notes first.
    std::unique_ptr<PreparingPowerService> power_;
    QPoint dragOffset_;
};
