#pragma once
// Page 0, "定时关机": for now its frame and the clock line; the power and alarm controls
// follow with the power logic of the core.

#include "win32/controls/FormPage.h"
#include "win32/controls/GroupBox.h"
#include "win32/controls/Label.h"

class PowerPage : public FormPage {
public:
    PowerPage(HWND pageControl, HFONT font);

    // The clock line's text, as the main window's 时钟1 writes it.
    void showClockLine(const Text& line) const { 标签5导航.setText(line); }

    GroupBox 分组框2;
    Label 标签5导航;
};
