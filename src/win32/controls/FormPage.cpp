/*
 * Creates a page window that fills the page control's client area and paints its background and
 * its controls' backgrounds with one solid brush it owns. Control notifications go first to the
 * overridable handleControl, and everything else goes to ProgramWindow.
 */
#include "win32/controls/FormPage.h"

FormPage::FormPage(HWND pageControl, int index, COLORREF background)
    : background_(CreateSolidBrush(background)) {
    RECT area{};
    GetClientRect(pageControl, &area);
    // The page's index becomes its child id; WS_EX_CONTROLPARENT lets Tab navigation move into the
    // page's controls.
    createWindow("QuorvellPage", {}, WS_CHILD | WS_CLIPSIBLINGS, WS_EX_CONTROLPARENT,
                 {0, 0, area.right, area.bottom}, pageControl, index);
}

FormPage::~FormPage() {
    if (handle()) {
        DestroyWindow(handle());
    }
    // The brush is deleted only after the window is gone, so the window cannot paint with a
    // deleted brush.
    DeleteObject(background_);
}

bool FormPage::handleControl(UINT, WPARAM, LPARAM) {
    return false;
}

LRESULT FormPage::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCHITTEST:
        // Mouse hits on the bare page pass to the window beneath it.
        return HTTRANSPARENT;
    case WM_ERASEBKGND: {
        RECT area{};
        GetClientRect(handle(), &area);
        FillRect(reinterpret_cast<HDC>(wParam), &area, background_);
        return 1;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
        const auto dc = reinterpret_cast<HDC>(wParam);
        SetBkMode(dc, TRANSPARENT);
        // With a transparent text background, returning the page brush draws labels, group boxes
        // and buttons on the page colour.
        return reinterpret_cast<LRESULT>(background_);
    }
    case WM_COMMAND:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_NOTIFY:
    case WM_DRAWITEM:
        if (handleControl(message, wParam, lParam)) {
            // A notification the page does not take falls through to the base handler.
            return 0;
        }
        break;
    default:
        break;
    }
    return ProgramWindow::handleMessage(message, wParam, lParam);
}
