/*
 * Builds the settings page: an opacity slider whose caption shows the value applied, and nine
 * radio buttons laid out from kSchemes inside a group box. Moving the slider sets the main
 * window's opacity through applySliderPosition. A click on a scheme button loads that scheme's
 * blob into skinData and hands it to the skin library at skinLibraryPath, which locateSkinLibrary
 * can settle again. The page keeps the last opacity and scheme in public fields.
 */
#include "win32/settings/SettingsPage.h"

#include "core/common/GbkCodec.h"
#include "core/settings/SkinBlobs.h"
#include "core/settings/SkinLocation.h"
#include "core/settings/SkinSchemes.h"
#include "core/settings/WindowAlpha.h"
#include "win32/app/FormPictures.h"
#include "win32/common/WindowPlacement.h"

#include <utility>

namespace {

constexpr int kSettingsPageIndex = 5;
// Scheme button i gets id 410 + i and its label 420 + i, so ids 410 to 418 and 420 to 428 for i =
// 0 to 8.
constexpr int kFirstSchemeId = 410;
constexpr int kFirstSchemeLabelId = 420;

// The group's place within the page: the scheme buttons and their labels stand within it.
constexpr int kGroupLeft = 12;
constexpr int kGroupTop = 128;

// Offsets are relative to the group's corner; the first scheme's button lands at (12 + 15, 128 +
// 30) = (27, 158).
struct SchemeSpec {
    int buttonLeft, buttonTop, buttonWidth, buttonHeight;
    int labelLeft, labelTop, labelWidth;
    const char* name;
};

// In the order 单选框1 … 单选框9 (and 透明标签窗口2 … 透明标签窗口10).
constexpr std::array<SchemeSpec, 9> kSchemes = {{
    {15, 30, 16, 16, 48, 25, 64, "简约灰白"},
    {15, 60, 16, 16, 48, 55, 104, "简约黑"},
    {128, 30, 16, 15, 152, 25, 104, "简约compact"},
    {16, 90, 16, 16, 48, 85, 104, "简约蓝"},
    {128, 60, 16, 15, 152, 55, 104, "简约红"},
    {128, 90, 16, 15, 152, 85, 104, "简约蓝紫"},
    {272, 30, 16, 15, 304, 25, 104, "简约纯"},
    {272, 60, 16, 15, 304, 55, 104, "简约绿"},
    {272, 90, 16, 15, 304, 85, 104, "简约木"},
}};

} // namespace

SettingsPage::SettingsPage(HWND pageControl, HFONT font, HWND mainWindow, ProgramPaths paths,
                           Text skinLibraryPath)
    : FormPage(pageControl, kSettingsPageIndex, kPageColour),
      skinLibraryPath(std::move(skinLibraryPath)), mainWindow_(mainWindow),
      paths_(std::move(paths)) {
    const HWND page = handle();
    透明标签窗口 = Label::create("窗口透明数值："_gbk, {5, 16, 280, 20}, page, 400);
    滑块条1 = Trackbar::create({-4, 48, 449, 28}, page, 401);
    // Range 1 to 100 starting at 1; windowAlpha is not set here, so it stays 0 until the first
    // scroll message.
    滑块条1.setRange(1, 100);
    滑块条1.setPosition(1);
    滑块条1.setPageSize(5);
    滑块条1.setLineSize(1);
    分组框1 = GroupBox::create("当前配色方案："_gbk, {kGroupLeft, kGroupTop, 416, 120}, page, 402);
    for (std::size_t i = 0; i < kSchemes.size(); ++i) {
        const SchemeSpec& spec = kSchemes[i];
        // The first button of the group starts it, so marking one clears the others.
        const DWORD style = BS_AUTORADIOBUTTON | WS_TABSTOP | (i == 0 ? WS_GROUP : 0);
        schemeButtons[i] = Button::create({},
                                          {kGroupLeft + spec.buttonLeft, kGroupTop + spec.buttonTop,
                                           spec.buttonWidth, spec.buttonHeight},
                                          page, kFirstSchemeId + static_cast<int>(i), style);
        schemeLabels[i] = Label::create(
            gbkFromUtf8(spec.name),
            {kGroupLeft + spec.labelLeft, kGroupTop + spec.labelTop, spec.labelWidth, 24}, page,
            kFirstSchemeLabelId + static_cast<int>(i), SS_LEFT | SS_NOPREFIX | SS_CENTERIMAGE);
    }
    // Marking the first button applies no skin; skinData stays empty until a scheme button is
    // clicked.
    schemeButtons[0].setChecked(true);
    // The buttons have no caption and get no font; only the caption label, the group and the nine
    // scheme labels are given one.
    for (const Window* control :
         {static_cast<const Window*>(&透明标签窗口), static_cast<const Window*>(&分组框1)}) {
        control->setFont(font);
    }
    for (const Label& label : schemeLabels) {
        label.setFont(font);
    }
    // The group's frame is drawn under the buttons it holds.
    SetWindowPos(分组框1.handle(), HWND_BOTTOM, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void SettingsPage::applySliderPosition() {
    windowAlpha = windowAlphaForSlider(滑块条1.position());
    setWindowAlpha(mainWindow_, windowAlpha);
    透明标签窗口.setText(windowAlphaCaption(windowAlpha));
}

void SettingsPage::locateSkinLibrary(const Text& preferred) {
    // The :: prefix calls the free function, not this member of the same name.
    skinLibraryPath = ::locateSkinLibrary(paths_, preferred);
}

void SettingsPage::applyCurrentSkin() {
    // The result is deliberately ignored: without a usable library the program keeps its look.
    skinLibrary_.applySkin(skinLibraryPath, skinData, nullptr, 0, 0, 0);
}

void SettingsPage::chooseScheme(int radio) {
    // Radio 1 to 9 indexes kSkinSchemes 0 to 8; the blob's bytes are copied into skinData before
    // they are applied.
    skinData = std::string(skinBlob(kSkinSchemes[static_cast<std::size_t>(radio - 1)].blobName));
    applyCurrentSkin();
}

bool SettingsPage::handleControl(UINT message, WPARAM wParam, LPARAM lParam) {
    // Every scroll notification from the slider, whether by drag or by key, reads its position
    // again.
    if (message == WM_HSCROLL && reinterpret_cast<HWND>(lParam) == 滑块条1.handle()) {
        applySliderPosition();
        return true;
    }
    const int id = LOWORD(wParam);
    // E.g. id 414 falls in 410 to 418 and becomes radio 5, the fifth entry of kSchemes.
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED && id >= kFirstSchemeId &&
        id < kFirstSchemeId + static_cast<int>(kSchemes.size())) {
        // The same scheme chosen twice is applied twice.
        chooseScheme(id - kFirstSchemeId + 1);
        return true;
    }
    return false;
}
