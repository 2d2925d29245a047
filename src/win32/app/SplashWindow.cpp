#include "win32/app/SplashWindow.h"

#include "core/common/FlagWhile.h"
#include "core/common/GbkCodec.h"
#include "win32/common/Win32Dialogs.h"
#include "win32/common/WindowPlacement.h"

namespace {

constexpr int kDotTickMs = 10;
constexpr int kDotSize = 8;
constexpr int kDotTop = 172;
constexpr COLORREF kStatusColour = RGB(255, 194, 193);
constexpr COLORREF kDotColour = RGB(255, 194, 193);
constexpr UINT kFirstActivated = WM_APP + 1;
constexpr int kFirstDotId = 100;

} // namespace

SplashWindow::SplashWindow(Win32Dialogs& dialogs, FormTimerHost& timers,
                           std::function<void()> openMainWindow)
    : 时钟1(timers, kDotTickMs, [this] { stepDotsOnce(); }),
      _初始化时钟(timers, 1, [this] { fadeTitle(); }), dialogs_(dialogs),
      openMainWindow_(std::move(openMainWindow)), statusFont_("微软雅黑"_gbk, 15),
      titleFont_("微软雅黑"_gbk, 48), black_(static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))),
      titleColour_(RGB(255, 255, 255)) {
    const int width = 448;
    const int height = 252;
    // Centred on the whole screen, shown in the taskbar, hidden until the fade shows it.
    createWindow("QuorvellSplash", {}, WS_POPUP | WS_CLIPCHILDREN, WS_EX_APPWINDOW | WS_EX_LAYERED,
                 {(GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                  (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height},
                 nullptr, 0, black_);
    setWindowAlpha(handle(), 255);

    for (std::size_t i = 0; i < 外形框.size(); ++i) {
        外形框[i] = Window::create("STATIC", {}, WS_CHILD | WS_VISIBLE | SS_OWNERDRAW, 0,
                                   {kDotStartLefts[i], kDotTop, kDotSize, kDotSize}, handle(),
                                   kFirstDotId + static_cast<int>(i));
    }
    透明标签2 = Label::create("正在验证..."_gbk, {16, 224, 424, 16}, handle(), 200);
    透明标签2.setFont(statusFont_.handle());
    透明标签1 = Label::create("LOVE YOU", {88, 72, 288, 78}, handle(), 201);
    透明标签1.setFont(titleFont_.handle());
}

void SplashWindow::fadeTitle() {
    // While the status texts step, a tick does not enter the fade again: a fade run nested in
    // a status wait would hold that wait, and the main window behind it, until the whole fade
    // has run. The fade goes on with the first tick after the hand-over, to the same end.
    if (steppingStatus_ && fadeLevel != 0) {
        return;
    }
    if (fadeLevel == 0) {
        setTitleColour(RGB(255, 0, 0));
        makeVisible();
    }
    while (fadeLevel < kFadeEnd) {
        fadeLevel = nextFadeLevel(fadeLevel);
        setTitleColour(RGB(255, fadeLevel, fadeLevel));
        dialogs_.waitWithEvents(10);
    }
    setWindowAlpha(handle(), 255);
    _初始化时钟.setPeriod(0);
}

void SplashWindow::stepDotsOnce() {
    const DotLefts moved = stepDots(dotLefts());
    for (std::size_t i = 0; i < 外形框.size(); ++i) {
        外形框[i].moveTo(moved[i], kDotTop);
    }
}

void SplashWindow::showStatusTexts() {
    {
        const FlagWhile stepping(steppingStatus_);
        for (const Text* status : {&"正在验证..."_gbk, &"正在启动..."_gbk, &"正在读取..."_gbk,
                                   &"正在初始化..."_gbk, &"准备就绪。"_gbk}) {
            透明标签2.setText(*status);
            dialogs_.waitWithEvents(10);
        }
    }
    if (透明标签2.text() == "准备就绪。"_gbk) {
        ShowWindow(handle(), SW_HIDE);
        handedOver_ = true;
        openMainWindow_();
    }
}

DotLefts SplashWindow::dotLefts() const {
    DotLefts lefts{};
    for (std::size_t i = 0; i < 外形框.size(); ++i) {
        lefts[i] = 外形框[i].place().left;
    }
    return lefts;
}

void SplashWindow::setTitleColour(COLORREF colour) {
    titleColour_ = colour;
    透明标签1.invalidate();
}

void SplashWindow::makeVisible() {
    ShowWindow(handle(), SW_SHOW);
    SetForegroundWindow(handle());
    // Showing a window activates it. Where the window system is slow to say so, or never does
    // (no window manager), the activation is taken as given once the show is done.
    PostMessageA(handle(), kFirstActivated, 0, 0);
}

void SplashWindow::firstActivated() {
    if (activated_ || !IsWindowVisible(handle())) {
        return;
    }
    activated_ = true;
    showStatusTexts();
}

void SplashWindow::close() {
    ShowWindow(handle(), SW_HIDE);
    // Closed before the main window opened, the program has no window left: it ends.
    if (!handedOver_) {
        PostQuitMessage(0);
    }
}

LRESULT SplashWindow::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE) {
            PostMessageA(handle(), kFirstActivated, 0, 0);
        }
        break;
    case kFirstActivated:
        firstActivated();
        return 0;
    case WM_SHOWWINDOW:
        // Nobody sees the dots of a hidden splash, so their timer rests while it is hidden;
        // shown again, the dots go on from where they stood.
        时钟1.setPeriod(wParam ? kDotTickMs : 0);
        break;
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE) {
            close();
            return 0;
        }
        break;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDCANCEL) { // Esc, as the message loop hands it on
            close();
            return 0;
        }
        break;
    case WM_CLOSE:
        close();
        return 0;
    case WM_CTLCOLORSTATIC: {
        const auto dc = reinterpret_cast<HDC>(wParam);
        const auto control = reinterpret_cast<HWND>(lParam);
        SetTextColor(dc, control == 透明标签1.handle() ? titleColour_ : kStatusColour);
        SetBkColor(dc, RGB(0, 0, 0));
        return reinterpret_cast<LRESULT>(black_);
    }
    case WM_DRAWITEM: {
        const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        FillRect(item.hDC, &item.rcItem, black_);
        const HBRUSH dot = CreateSolidBrush(kDotColour);
        const HGDIOBJ oldBrush = SelectObject(item.hDC, dot);
        const HGDIOBJ oldPen = SelectObject(item.hDC, GetStockObject(NULL_PEN));
        Ellipse(item.hDC, item.rcItem.left, item.rcItem.top, item.rcItem.right + 1,
                item.rcItem.bottom + 1);
        SelectObject(item.hDC, oldPen);
        SelectObject(item.hDC, oldBrush);
        DeleteObject(dot);
        return TRUE;
    }
    default:
        break;
    }
    return ProgramWindow::handleMessage(message, wParam, lParam);
}
