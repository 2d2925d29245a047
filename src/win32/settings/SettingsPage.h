#pragma once
// Page 5, "其他设置": the opacity slider with its caption, and the nine scheme buttons in their
// group. The schemes are handed to the skin library once the Windows skin library exists; for
// now a scheme button only marks itself.

#include "win32/controls/Button.h"
#include "win32/controls/FormPage.h"
#include "win32/controls/GroupBox.h"
#include "win32/controls/Label.h"
#include "win32/controls/Trackbar.h"

#include <array>

class SettingsPage : public FormPage {
public:
    // `mainWindow` is the window whose opacity the slider sets.
    SettingsPage(HWND pageControl, HFONT font, HWND mainWindow);

    // Position change of 滑块条1.
    void applySliderPosition();

    Label 透明标签窗口;
    Trackbar 滑块条1;
    GroupBox 分组框1;
    std::array<Button, 9> schemeButtons{}; // 单选框1 … 单选框9
    std::array<Label, 9> schemeLabels{};   // 透明标签窗口2 … 透明标签窗口10
    // The opacity last set from the slider; 0 before the first move.
    int windowAlpha = 0;

protected:
    bool handleControl(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    HWND mainWindow_;
};
