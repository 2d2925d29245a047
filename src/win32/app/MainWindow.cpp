/*
 * Builds and runs the program's main window: a borderless, layered form whose page buttons switch
 * the pages of a subclassed page control, with graphic buttons at its edges, a tray icon and menu,
 * and a clock line refreshed on each tick of 时钟1. The constructor creates the window, builds the
 * controls and pages, then runs the creation sequence that applies the skin, sets the final size
 * and opacity and starts the tray icon and pages. runModal pumps messages until WM_DESTROY sets
 * closed_. The window surface and every owner-drawn control are painted from FormPictures, and the
 * close and exit commands ask the notes page first.
 */
#include "win32/app/MainWindow.h"

#include "core/app/ClockLine.h"
#include "core/common/GbkCodec.h"
#include "core/common/ProgramState.h"
#include "core/power/PreparingPowerService.h"
#include "win32/app/FormPictures.h"
#include "win32/batch/BatchPage.h"
#include "win32/calc/CalcPage.h"
#include "win32/chat/ChatPage.h"
#include "win32/common/MessagePump.h"
#include "win32/common/Win32Dialogs.h"
#include "win32/common/WindowPlacement.h"
#include "win32/notes/NotesPage.h"
#include "win32/power/PowerPage.h"
#include "win32/settings/SettingsPage.h"

#include <commctrl.h>

#include <utility>

namespace {

constexpr int kWidth = 500;
constexpr int kDesignHeight = 337;
constexpr int kHeight = 320;
constexpr int kPageButtonTop = 16;
constexpr int kBarTop = 40;

constexpr COLORREF kPageText = RGB(226, 232, 240);
constexpr COLORREF kPageHover = RGB(242, 165, 65);
constexpr COLORREF kPagePressed = RGB(214, 128, 36);

// The page control draws neither its tabs nor its frame: the page buttons do the navigation
// and the pages fill it whole. Its surface lets the mouse through to the window.
LRESULT CALLBACK plainPageControl(HWND control, UINT message, WPARAM wParam, LPARAM lParam,
                                  UINT_PTR subclassId, DWORD_PTR) {
    switch (message) {
    case WM_NCHITTEST:
        // HTTRANSPARENT hands the mouse to the window beneath, so dragging on the page control's
        // surface moves the main window too.
        return HTTRANSPARENT;
    case WM_ERASEBKGND:
        // Nothing is erased, since WM_PAINT fills the whole update region with the page colour.
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        const HDC dc = BeginPaint(control, &paint);
        const HBRUSH page = CreateSolidBrush(kPageColour);
        FillRect(dc, &paint.rcPaint, page);
        DeleteObject(page);
        EndPaint(control, &paint);
        return 0;
    }
    case WM_NCDESTROY:
        // The subclass is removed with the control's last message, before its window is gone.
        RemoveWindowSubclass(control, plainPageControl, subclassId);
        break;
    default:
        break;
    }
    return DefSubclassProc(control, message, wParam, lParam);
}

} // namespace

// Members are initialised in declaration order, and 时钟1 is declared before services_, so it takes
// its timers from the parameter and not from services_; the window is made 337 high but centred
// for 320, the height runCreationSequence then sets.
MainWindow::MainWindow(MainWindowServices services)
    : 时钟1(services.timers, 1000, [this] { updateClockLine(); }), services_(std::move(services)),
      pictures_(GetModuleHandleA(nullptr)), controlFont_("微软雅黑"_gbk, 12),
      pageButtonFont_("楷体"_gbk, 12) {
    // A borderless window without a caption bar, shown in the taskbar, centred on the whole
    // screen; its opacity is set by the creation sequence.
    createWindow("Quorvell", "“Quorvell^Milvo”"_gbk, WS_POPUP | WS_CLIPCHILDREN | WS_MINIMIZEBOX,
                 WS_EX_APPWINDOW | WS_EX_LAYERED | WS_EX_CONTROLPARENT,
                 {(GetSystemMetrics(SM_CXSCREEN) - kWidth) / 2,
                  (GetSystemMetrics(SM_CYSCREEN) - kHeight) / 2, kWidth, kDesignHeight},
                 nullptr);
    // Fully opaque while the form is built; the creation sequence lowers it to 225.
    setWindowAlpha(handle(), 255);
    buildForm();
    runCreationSequence();
}

MainWindow::~MainWindow() {
    // keepUnsavedNotes checks notesPage_ for null, so with it cleared, the WM_DESTROY that
    // DestroyWindow sends does nothing once the pages are gone.
    trayIcon.reset();
    // The window's end, below, no longer reaches the pages.
    notesPage_ = nullptr;
    calcPage_ = nullptr;
    batchPage_ = nullptr;
    for (auto& page : pages_) {
        page.reset();
    }
    if (handle()) {
        DestroyWindow(handle());
    }
}

void MainWindow::buildForm() {
    const HWND self = handle();
    for (std::size_t i = 0; i < kPageButtons.size(); ++i) {
        const PageButtonSpec& spec = kPageButtons[i];
        // Button i gets id FirstPageButton + i, which handleCommand and drawItem turn back into
        // index i: id 103 is kPageButtons[2].
        pageButtons[i] =
            OwnerDrawnButton::create(gbkFromUtf8(spec.caption), {spec.left, kPageButtonTop, 50, 25},
                                     self, MainWindowIds::FirstPageButton + static_cast<int>(i));
        pageButtons[i].setFont(pageButtonFont_.handle());
    }
    // The minimise and exit buttons sit at the top right; the clock and ask-then-exit buttons fill
    // the left column below y 200.
    图形按钮1 = OwnerDrawnButton::create("最小化"_gbk, {433, 8, 30, 30}, self,
                                         MainWindowIds::图形按钮1, ButtonCursor::Hand);
    图形按钮2 = OwnerDrawnButton::create("退出"_gbk, {469, 8, 30, 30}, self,
                                         MainWindowIds::图形按钮2, ButtonCursor::Hand);
    图形按钮8 = OwnerDrawnButton::create("时钟"_gbk, {0, 200, 60, 60}, self,
                                         MainWindowIds::图形按钮8, ButtonCursor::Hand);
    图形按钮3 = OwnerDrawnButton::create("询问后退出"_gbk, {0, 260, 60, 60}, self,
                                         MainWindowIds::图形按钮3, ButtonCursor::Hand);

    // The bar and the strip lie over the page control: made first, they stay above it.
    滑块 = Window::create("STATIC", {}, WS_CHILD | WS_VISIBLE | SS_OWNERDRAW | WS_CLIPSIBLINGS, 0,
                          {70, kBarTop, 50, 3}, self, MainWindowIds::滑块);
    图片框3 = Window::create("STATIC", {}, WS_CHILD | WS_VISIBLE | SS_OWNERDRAW | WS_CLIPSIBLINGS,
                             0, {60, 40, 440, 10}, self, MainWindowIds::图片框3);
    选择夹2 = Tab::create({60, 40, 440, 280}, self, MainWindowIds::选择夹2);
    // WS_EX_CONTROLPARENT lets dialog navigation step into the pages' controls inside the page
    // control.
    SetWindowLongA(选择夹2.handle(), GWL_EXSTYLE,
                   GetWindowLongA(选择夹2.handle(), GWL_EXSTYLE) | WS_EX_CONTROLPARENT);
    // The subclass paints the control in the page colour only and lets the mouse through.
    SetWindowSubclass(选择夹2.handle(), plainPageControl, 1, 0);
    选择夹2.setFont(controlFont_.handle());
    // One item per page, so the page control's current index matches the page shown; the subclass
    // never draws their captions.
    for (const char* caption :
         {"定时关机", "批量操作", "备忘笔记", "简单计算", "有待完善", "其他设置"}) {
        选择夹2.insertItem(选择夹2.count(), gbkFromUtf8(caption));
    }
    // Made in the order of Page, so each page's index is its Page.
    // A power action may end the program with the session: what must outlive it is kept first.
    power_ =
        std::make_unique<PreparingPowerService>(services_.power, [this] { keepUnsavedNotes(); });
    // power_ must exist before this line, since the power page is handed a reference to it.
    auto power = std::make_unique<PowerPage>(选择夹2.handle(), controlFont_.handle(),
                                             services_.dialogs, services_.clock, *power_,
                                             services_.sound, services_.state, services_.timers);
    powerPage_ = power.get();
    pages_[0] = std::move(power);
    // Slots 1 to 4 are chosen by their Page value; an index with no page of its own gets a plain
    // FormPage in the page colour.
    for (int index = 1; index < 5; ++index) {
        if (index == static_cast<int>(Page::Batch)) {
            auto batch = std::make_unique<BatchPage>(选择夹2.handle(), controlFont_.handle(),
                                                     services_.dialogs, services_.clock,
                                                     services_.trash, services_.timers);
            batchPage_ = batch.get();
            pages_[static_cast<std::size_t>(index)] = std::move(batch);
            continue;
        }
        if (index == static_cast<int>(Page::Notes)) {
            auto notes = std::make_unique<NotesPage>(
                选择夹2.handle(), controlFont_.handle(), services_.dialogs, services_.timers,
                services_.paths.documentsDir, services_.paths.stateDir);
            notesPage_ = notes.get();
            pages_[static_cast<std::size_t>(index)] = std::move(notes);
            continue;
        }
        if (index == static_cast<int>(Page::Calc)) {
            auto calc = std::make_unique<CalcPage>(选择夹2.handle(), controlFont_.handle(),
                                                   services_.dialogs);
            calcPage_ = calc.get();
            pages_[static_cast<std::size_t>(index)] = std::move(calc);
            continue;
        }
        pages_[static_cast<std::size_t>(index)] =
            std::make_unique<FormPage>(选择夹2.handle(), index, kPageColour);
    }
    // The chat and settings pages take slots 4 and 5 after the loop.
    auto chat = std::make_unique<ChatPage>(选择夹2.handle(), controlFont_.handle(),
                                           services_.dialogs, services_.clock,
                                           services_.chatEndpoint, services_.makeChatRequest);
    chatPage_ = chat.get();
    chatPage_->writeHelpText();
    pages_[4] = std::move(chat);
    auto settings = std::make_unique<SettingsPage>(选择夹2.handle(), controlFont_.handle(), self,
                                                   services_.paths, services_.skinLibraryPath);
    settingsPage_ = settings.get();
    pages_[5] = std::move(settings);
    // The pages were created after the strip and the bar; raising both again, bar last, keeps them
    // above the pages.
    图片框3.raise();
    滑块.raise();
    // Starts on the power page, which also places the bar under its button.
    showPage(Page::Power);

    // Each item's id comes back through WM_COMMAND to handleCommand.
    托盘菜单.appendItem(MainWindowIds::显示窗口, "显示窗口"_gbk);
    托盘菜单.appendItem(MainWindowIds::退出软件, "退出软件"_gbk);
    托盘菜单.appendItem(MainWindowIds::恢复透明度, "恢复透明度"_gbk);
}

void MainWindow::runCreationSequence() {
    // The library is located before the skin is applied, since applying uses the path found.
    settingsPage_->locateSkinLibrary(services_.paths.skinDefaultPath);
    settingsPage_->applyCurrentSkin();
    // From the 337 of creation down to 320, the height of the background picture.
    window().resize(kWidth, kHeight);
    // The status texts the clock line shows start empty.
    services_.state.powerStatusText.clear();
    services_.state.alarmStatusText.clear();
    // Partly transparent from here on; the tray menu's 恢复透明度 sets it back to 255.
    setWindowAlpha(handle(), 225);
    // The icon's events arrive as kTrayMessage, handled in handleMessage.
    trayIcon = std::make_unique<TrayIcon>(handle(), kTrayMessage, services_.icon, "Halvane");
    // Files dropped on the page control reach the batch page.
    batchPage_->registerDropTarget(选择夹2.handle());
    batchPage_->resetProgressDisplay();
    calcPage_->startWithFirstOperand();
    notesPage_->readNotes();
}

void MainWindow::runModal() {
    ShowWindow(handle(), SW_SHOW);
    SetForegroundWindow(handle());
    UpdateWindow(handle());
    MSG message{};
    // closed_ is set only by WM_DESTROY, so the loop lasts until the window is destroyed.
    while (!closed_) {
        const BOOL got = GetMessageA(&message, nullptr, 0, 0);
        // GetMessageA returns 0 on WM_QUIT; the exit code in its wParam is posted again.
        if (got == 0) {
            // The program ends: the loops around this one see the quit message too.
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        // A return of -1 is neither dispatched nor ends the loop.
        if (got > 0) {
            dispatchProgramMessage(message);
        }
    }
}

void MainWindow::showPage(Page page) {
    // Only a page with a page button can be shown; any other Page leaves everything as it was.
    for (const PageButtonSpec& spec : kPageButtons) {
        if (spec.page != page) {
            continue;
        }
        const auto index = static_cast<std::size_t>(page);
        选择夹2.setCurrent(static_cast<int>(index));
        // Exactly one page is visible afterwards: the one at the chosen index.
        for (std::size_t i = 0; i < pages_.size(); ++i) {
            pages_[i]->window().show(i == index);
        }
        // The bar moves under the button's left edge at y 40, over the lower edge of the buttons,
        // which span y 16 to 41.
        滑块.moveTo(spec.left, kBarTop);
        return;
    }
}

void MainWindow::updateClockLine() {
    // The line is built from the current time and the two status texts the program shares in
    // ProgramState.
    powerPage_->showClockLine(clockLineText(services_.clock.now(), services_.state.powerStatusText,
                                            services_.state.alarmStatusText));
}

void MainWindow::handleTrayEvent(TrayEvent type) {
    switch (type) {
    case TrayEvent::DoubleClick:
        ShowWindow(handle(), SW_SHOW);
        break;
    case TrayEvent::Context: {
        POINT pointer{};
        GetCursorPos(&pointer);
        // The menu opens 3 pixels right of and below the pointer.
        托盘菜单.popUp(pointer.x + 3, pointer.y + 3, handle());
        break;
    }
    default:
        break;
    }
}

void MainWindow::confirmExit() {
    if (services_.dialogs.messageBox("真的要退出吗？"_gbk, "提示信息"_gbk,
                                     MessageStyle::OkCancel) == MessageAnswer::Ok) {
        endProgramUnlessNotesStay();
    }
}

void MainWindow::endProgramUnlessNotesStay() {
    // When mayClose is false the program keeps running.
    if (notesPage_->mayClose()) {
        services_.endProgram();
    }
}

void MainWindow::closeUnlessNotesStay() {
    if (notesPage_->mayClose()) {
        // Destroying the window brings WM_DESTROY, which keeps notes and ends runModal's loop.
        DestroyWindow(handle());
    }
}

void MainWindow::offerRecoveredNotes() {
    notesPage_->offerRecoveredNotes();
}

void MainWindow::keepUnsavedNotes() {
    // Null before buildForm made the pages and after the destructor dropped them.
    if (notesPage_) {
        notesPage_->keepUnsavedNotesBeforeEnd();
    }
}

void MainWindow::showWindow() {
    ShowWindow(handle(), SW_SHOW);
    // Shown first, then centred.
    placeCentred(handle());
}

bool MainWindow::handleCommand(int id) {
    // Page button ids form one run from FirstPageButton, one for each entry of kPageButtons.
    if (id >= MainWindowIds::FirstPageButton &&
        id < MainWindowIds::FirstPageButton + static_cast<int>(kPageButtons.size())) {
        showPage(kPageButtons[static_cast<std::size_t>(id - MainWindowIds::FirstPageButton)].page);
        return true;
    }
    switch (id) {
    case MainWindowIds::图形按钮1:
        placeMinimised(handle());
        return true;
    // The exit button and the tray's exit item end the program without asking; only 图形按钮3 asks.
    case MainWindowIds::图形按钮2:
    case MainWindowIds::退出软件:
        endProgramUnlessNotesStay();
        return true;
    case MainWindowIds::图形按钮3:
        confirmExit();
        return true;
    case MainWindowIds::显示窗口:
        showWindow();
        return true;
    case MainWindowIds::恢复透明度:
        setWindowAlpha(handle(), 255);
        return true;
    case IDCANCEL: // Esc, as the message loop hands it on
        closeUnlessNotesStay();
        return true;
    // Unhandled ids fall back to ProgramWindow's own handling.
    default:
        return false;
    }
}

void MainWindow::drawItem(const DRAWITEMSTRUCT& item) {
    const HDC dc = item.hDC;
    const RECT& area = item.rcItem;
    // Every owner-drawn control first shows what lies behind it: the window's background, then
    // the strip and the bar where they reach under it (the page buttons' lower edge).
    const auto rectOf = [](const FormRect& place) {
        // FormRect holds left, top, width and height; RECT wants right and bottom.
        return RECT{place.left, place.top, place.left + place.width, place.top + place.height};
    };
    const FormRect place = Window(item.hwndItem).place();
    POINT oldOrigin{};
    // The viewport is shifted by the control's place so window coordinates land on its DC: for the
    // exit button at (469, 8), window point (469, 8) draws at the control's (0, 0).
    SetViewportOrgEx(dc, -place.left, -place.top, &oldOrigin);
    pictures_.draw(dc, rectOf(place), FormPicture::Background);
    const std::pair<const Window*, FormPicture> layers[] = {{&图片框3, FormPicture::Strip},
                                                            {&滑块, FormPicture::Slider}};
    // Layers are drawn in stacking order up to the item itself: the strip gets only the background
    // beneath it, the bar gets background and strip, and every other control gets both where they
    // reach it.
    for (const auto& [layer, layerPicture] : layers) {
        if (layer->handle() == item.hwndItem) {
            break;
        }
        pictures_.draw(dc, rectOf(layer->place()), layerPicture);
    }
    // The origin is restored before the control's own face is drawn in its own coordinates.
    SetViewportOrgEx(dc, oldOrigin.x, oldOrigin.y, nullptr);

    const int id = static_cast<int>(item.CtlID);
    if (id >= MainWindowIds::FirstPageButton &&
        id < MainWindowIds::FirstPageButton + static_cast<int>(pageButtons.size())) {
        const OwnerDrawnButton& button =
            pageButtons[static_cast<std::size_t>(id - MainWindowIds::FirstPageButton)];
        const bool pressed = (item.itemState & ODS_SELECTED) != 0;
        // Pressed wins over hover, and hover over rest.
        SetTextColor(dc, pressed ? kPagePressed : button.isHovered() ? kPageHover : kPageText);
        SetBkMode(dc, TRANSPARENT);
        const HGDIOBJ oldFont = SelectObject(dc, pageButtonFont_.handle());
        const Text caption = button.text();
        RECT textArea = area;
        DrawTextA(dc, caption.c_str(), static_cast<int>(caption.size()), &textArea,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        SelectObject(dc, oldFont);
        // The focus ring is inset 1 pixel and left out while the system hides focus rectangles.
        if ((item.itemState & ODS_FOCUS) && !(item.itemState & ODS_NOFOCUSRECT)) {
            RECT ring = area;
            InflateRect(&ring, -1, -1);
            DrawFocusRect(dc, &ring);
        }
        return;
    }
    const struct {
        int id;
        FormPicture picture;
        const OwnerDrawnButton* button;
    } pictures[] = {
        {MainWindowIds::图形按钮1, FormPicture::Minimise, &图形按钮1},
        {MainWindowIds::图形按钮2, FormPicture::Close, &图形按钮2},
        {MainWindowIds::图形按钮8, FormPicture::Emblem, &图形按钮8},
        {MainWindowIds::图形按钮3, FormPicture::Exit, &图形按钮3},
        {MainWindowIds::图片框3, FormPicture::Strip, nullptr},
        {MainWindowIds::滑块, FormPicture::Slider, nullptr},
    };
    // A control not in the table keeps just its backdrop.
    for (const auto& picture : pictures) {
        if (picture.id == id) {
            // A graphic button shows its hover face when hovered or pressed; the strip and the bar
            // have no button, so they never do.
            const bool hover =
                picture.button && (picture.button->isHovered() || (item.itemState & ODS_SELECTED));
            pictures_.draw(dc, area, picture.picture, hover);
            return;
        }
    }
}

void MainWindow::paintBackground() {
    PAINTSTRUCT paint{};
    const HDC dc = BeginPaint(handle(), &paint);
    // Only the update region is drawn, as the part of the background picture under it.
    pictures_.draw(dc, paint.rcPaint, FormPicture::Background);
    EndPaint(handle(), &paint);
}

LRESULT MainWindow::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCHITTEST: {
        // Any point of the surface drags the window.
        const LRESULT hit = ProgramWindow::handleMessage(message, wParam, lParam);
        // Only the client area turns into caption; every other hit code passes through unchanged.
        return hit == HTCLIENT ? HTCAPTION : hit;
    }
    case WM_ERASEBKGND:
        // WM_PAINT draws the whole update region, so erasing is skipped.
        return 1;
    case WM_PAINT:
        paintBackground();
        return 0;
    case WM_DRAWITEM:
        drawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_COMMAND:
        if (handleCommand(LOWORD(wParam))) {
            return 0;
        }
        break;
    case kTrayMessage:
        handleTrayEvent(trayEventFor(lParam));
        return 0;
    case WM_CLOSE:
        // Returning here keeps WM_CLOSE from the default handling, so only closeUnlessNotesStay
        // destroys the window.
        closeUnlessNotesStay();
        return 0;
    case WM_QUERYENDSESSION:
        keepUnsavedNotes();
        // TRUE lets the session end, once the notes are kept.
        return TRUE;
    case WM_ENDSESSION:
        // wParam is nonzero only when the session really ends.
        if (wParam) {
            keepUnsavedNotes();
        }
        return 0;
    case WM_DESTROY:
        // The list still exists while its parent hears of the end: the notes the user did not
        // give up are kept from it now.
        keepUnsavedNotes();
        closed_ = true;
        trayIcon.reset();
        // Broken out, not returned, so ProgramWindow handles WM_DESTROY too.
        break;
    default:
        break;
    }
    return ProgramWindow::handleMessage(message, wParam, lParam);
}
