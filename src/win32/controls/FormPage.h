#pragma once
// One page of a page control: a child window of the page control that holds the page's
// controls and hears their notifications. Its empty surface lets the mouse through, so the
// window under it can be dragged by any point; labels, group boxes and sliders on it are drawn
// on the page's own colour.

#include "win32/controls/ProgramWindow.h"

class FormPage : public ProgramWindow {
public:
    // Makes the page as a hidden child of `pageControl`, covering it whole.
    FormPage(HWND pageControl, int index, COLORREF background);
    ~FormPage() override;

protected:
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    // A control's notification (WM_COMMAND, WM_HSCROLL, …); true when the page took it.
    virtual bool handleControl(UINT message, WPARAM wParam, LPARAM lParam);

private:
    HBRUSH background_ = nullptr;
};
