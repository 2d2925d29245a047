#pragma once
// The program's working window: six page buttons over a page control with one tool per page,
// the graphic buttons at its edges, the tray icon and the clock line. The window draws the
// background picture itself, so it stands for the picture box that covers it whole.

#include "core/app/Navigation.h"
#include "core/app/TrayEvents.h"
#include "core/chat/ChatbotEndpoint.h"
#include "core/common/ProgramPaths.h"
#include "win32/app/FormPictures.h"
#include "win32/app/TrayIcon.h"
#include "win32/common/FormTimer.h"
#include "win32/controls/Font.h"
#include "win32/controls/Menu.h"
#include "win32/controls/OwnerDrawnButton.h"
#include "win32/controls/ProgramWindow.h"
#include "win32/controls/Tab.h"

#include <array>
#include <functional>
#include <memory>

class BatchPage;
class ChatPage;
class CalcPage;
class Clock;
class NotesPage;
class PowerService;
class PreparingPowerService;
class SoundPlayer;
class PowerPage;
class ProgramState;
class SettingsPage;
class FormPage;
class Trash;
class Win32Dialogs;

// Control ids of the main window, for whoever drives it by its messages.
namespace MainWindowIds {
constexpr int FirstPageButton = 101; // 超级按钮… in the order of kPageButtons
constexpr int 图形按钮1 = 111;
constexpr int 图形按钮2 = 112;
constexpr int 图形按钮8 = 113;
constexpr int 图形按钮3 = 114;
constexpr int 图片框3 = 120;
constexpr int 滑块 = 121;
constexpr int 选择夹2 = 130;
constexpr int 显示窗口 = 201;
constexpr int 退出软件 = 202;
constexpr int 恢复透明度 = 203;
} // namespace MainWindowIds

// The message the tray icon's events come in.
constexpr UINT kTrayMessage = WM_APP + 10;

// What the main window is handed by the program.
struct MainWindowServices {
    Win32Dialogs& dialogs;
    const Clock& clock;
    ProgramState& state;
    FormTimerHost& timers;
    PowerService& power;
    SoundPlayer& sound;
    std::function<void()> endProgram;
    HICON icon = nullptr; // the tray's; none gives an empty icon
    // The chatbot service the chat page asks, and its request objects (none: every message
    // says it was not sent).
    ChatbotEndpoint chatEndpoint{};
    ChatRequestFactory makeChatRequest{};
    // Where the skin library is looked for and its preferred path; the notes file's folder and
    // the state folder.
    ProgramPaths paths{};
    Text skinLibraryPath{}; // where start-up found the skin library
    // Where the batch page's deletions go; none deletes for good.
    Trash* trash = nullptr;
};

class MainWindow : public ProgramWindow {
public:
    // Builds the form and runs the creation sequence; the window is not shown yet.
    explicit MainWindow(MainWindowServices services);
    ~MainWindow() override;

    // Shows the window and runs its events until it is closed (or the program ends).
    void runModal();

    // Click of a page button: its page, and the bar under it.
    void showPage(Page page);
    // Tick of 时钟1.
    void updateClockLine();
    // The tray icon's events, numbered as the program numbers them.
    void handleTrayEvent(TrayEvent type);
    // 图形按钮3: ask, and end the program on OK.
    void confirmExit();
    // Tray menu item "显示窗口".
    void showWindow();
    // The page shown, as the page control holds it.
    int currentPage() const { return 选择夹2.current(); }
    const FormPage& page(Page page) const { return *pages_[static_cast<std::size_t>(page)]; }
    PowerPage& powerPage() const { return *powerPage_; }
    SettingsPage& settingsPage() const { return *settingsPage_; }
    ChatPage& chatPage() const { return *chatPage_; }
    NotesPage& notesPage() const { return *notesPage_; }
    CalcPage& calcPage() const { return *calcPage_; }
    BatchPage& batchPage() const { return *batchPage_; }

    // Once at start, before the window is shown: unsaved notes an earlier run left behind are
    // offered back.
    void offerRecoveredNotes();
    // The program ends without the user's word (the session ends) or its loop has ended: notes
    // not given up are kept in the recovery copy.
    void keepUnsavedNotes();

    // In the order of kPageButtons: 超级按钮1, 2, 3, 5, 6, 4.
    std::array<OwnerDrawnButton, 6> pageButtons{};
    Window 滑块;
    Window 图片框3;
    Tab 选择夹2;
    OwnerDrawnButton 图形按钮1;
    OwnerDrawnButton 图形按钮2;
    OwnerDrawnButton 图形按钮8;
    OwnerDrawnButton 图形按钮3;
    Win32FormTimer 时钟1;
    PopupMenu 托盘菜单;
    std::unique_ptr<TrayIcon> trayIcon;

protected:
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void buildForm();
    void runCreationSequence();
    bool handleCommand(int id);
    // Every way out asks first when notes would be lost.
    void endProgramUnlessNotesStay();
    void closeUnlessNotesStay();
    void drawItem(const DRAWITEMSTRUCT& item);
    void paintBackground();

    MainWindowServices services_;
    // The power requests of the pages: whatever must outlive the session is kept first.
    std::unique_ptr<PreparingPowerService> power_;
    FormPictures pictures_;
    Font controlFont_;
    Font pageButtonFont_;
    std::array<std::unique_ptr<FormPage>, 6> pages_;
    PowerPage* powerPage_ = nullptr;
    SettingsPage* settingsPage_ = nullptr;
    ChatPage* chatPage_ = nullptr;
    NotesPage* notesPage_ = nullptr;
    CalcPage* calcPage_ = nullptr;
    BatchPage* batchPage_ = nullptr;
    bool closed_ = false;
};
