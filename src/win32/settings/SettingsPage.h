#pragma once
// Page 5, "其他设置": the opacity slider with its caption, and the nine scheme buttons in their
// group. A scheme button hands its scheme to the skin library (SkinH_EL.dll), found by the
// program's rule beside the program or in the system directory; without a usable library
// nothing changes and nothing is said.

#include "core/common/ProgramPaths.h"
#include "core/common/Text.h"
#include "core/settings/SkinLibrary.h"
#include "win32/controls/Button.h"
#include "win32/controls/FormPage.h"
#include "win32/controls/GroupBox.h"
#include "win32/controls/Label.h"
#include "win32/controls/Trackbar.h"

#include <array>
#include <string>

class SettingsPage : public FormPage {
public:
    // `mainWindow` is the window whose opacity the slider sets; `paths` say where the skin
    // library is looked for, and `skinLibraryPath` is where start-up found it.
    SettingsPage(HWND pageControl, HFONT font, HWND mainWindow, ProgramPaths paths = {},
                 Text skinLibraryPath = {});

    // Position change of 滑块条1.
    void applySliderPosition();
    // Settles skinLibraryPath by the rule, with `preferred` first.
    void locateSkinLibrary(const Text& preferred);
    // Hands skinData to the skin library; the result is ignored.
    void applyCurrentSkin();
    // Click of 单选框<radio> (1 … 9): that scheme becomes skinData and is applied.
    void chooseScheme(int radio);

    Label 透明标签窗口;
    Trackbar 滑块条1;
    GroupBox 分组框1;
    std::array<Button, 9> schemeButtons{}; // 单选框1 … 单选框9
    std::array<Label, 9> schemeLabels{};   // 透明标签窗口2 … 透明标签窗口10
    // The opacity last set from the slider; 0 before the first move.
    int windowAlpha = 0;
    // The skin library's full path, and the scheme last chosen (empty at start).
    Text skinLibraryPath;
    std::string skinData;

protected:
    bool handleControl(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    HWND mainWindow_;
    ProgramPaths paths_;
    SkinLibrary skinLibrary_;
};
