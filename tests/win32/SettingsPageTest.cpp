// The settings page on Windows: the opacity slider and its caption, the scheme buttons.

#include "win32/settings/SettingsPage.h"
#include "FakeClock.h"
#include "FakeServices.h"
#include "RecordingDialogs.h"
#include "RecordingTimerHost.h"
#include "core/common/GbkCodec.h"
#include "core/common/ProgramState.h"
#include "win32/app/MainWindow.h"
#include "win32/common/WindowPlacement.h"

#include <gtest/gtest.h>

namespace {

// Builds a whole main window and reaches its settings page, so opacity is read back from the real
// window handle as well as from the page.
class SettingsPageTest : public ::testing::Test {
protected:
    SettingsPage& page() { return window.settingsPage(); }

    // Moves the slider as the user does: the control tells its page where it stands now.
    void moveSlider(int position) {
        // The position is set on the control before the page hears of it, and the same position
        // rides in the high word of wParam with the slider's handle in lParam, the form a
        // trackbar's WM_HSCROLL takes.
        page().滑块条1.setPosition(position);
        SendMessageA(page().handle(), WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, position),
                     reinterpret_cast<LPARAM>(page().滑块条1.handle()));
    }

    FakeClock clock;
    RecordingDialogs dialogs;
    RecordingTimerHost timers;
    ProgramState state;
    FakePowerService power;
    FakeSoundPlayer sound;
    // Declared after every service it is given: members are built in declaration order and
    // destroyed in reverse, so the services exist before the window and outlive it.
    MainWindow window{{dialogs, clock, state, timers, power, sound, [] {}, nullptr}};
};

struct SliderCase {
    const char* name;
    int position;
    int alpha;
};

class SliderOpacity : public SettingsPageTest, public ::testing::WithParamInterface<SliderCase> {};

} // namespace

TEST_F(SettingsPageTest, FormBeforeTheSliderIsFirstMoved) {
    EXPECT_EQ(page().透明标签窗口.text(), "窗口透明数值："_gbk);
    EXPECT_EQ(page().透明标签窗口.place(), (FormRect{5, 16, 280, 20}));
    EXPECT_EQ(page().滑块条1.place(), (FormRect{-4, 48, 449, 28}));
    EXPECT_EQ(page().滑块条1.minimum(), 1);
    EXPECT_EQ(page().滑块条1.maximum(), 100);
    EXPECT_EQ(page().滑块条1.position(), 1);
    EXPECT_EQ(page().滑块条1.pageSize(), 5);
    EXPECT_EQ(page().滑块条1.lineSize(), 1);
    EXPECT_EQ(page().分组框1.text(), "当前配色方案："_gbk);
    EXPECT_EQ(page().分组框1.place(), (FormRect{12, 128, 416, 120}));
    // At creation the window already stands at 225 while the slider reads 1, which would give 252
    // if it were applied.
    EXPECT_EQ(windowAlpha(window.handle()), 225) << "the slider's 1 is not applied at creation";
}

TEST_P(SliderOpacity, PositionSetsTheWindowsOpacityAndTheCaption) {
    moveSlider(GetParam().position);
    EXPECT_EQ(page().windowAlpha, GetParam().alpha);
    EXPECT_EQ(windowAlpha(window.handle()), GetParam().alpha);
    EXPECT_EQ(page().透明标签窗口.text(), "窗口透明数值："_gbk + decimal(GetParam().alpha));
}

// The expected alphas fit 255 × (100 − position) / 100 rounded down: position 50 gives 12750 / 100
// = 127, position 1 gives 252, and 100 makes the window fully transparent.
INSTANTIATE_TEST_SUITE_P(Settings, SliderOpacity,
                         ::testing::Values(SliderCase{"at_1", 1, 252}, SliderCase{"at_50", 50, 127},
                                           SliderCase{"at_99", 99, 2},
                                           SliderCase{"at_100_invisible", 100, 0}),
                         [](const ::testing::TestParamInfo<SliderCase>& info) {
                             return info.param.name;
                         });

TEST_F(SettingsPageTest, RestoringOpacityLeavesTheSliderAndItsCaption) {
    moveSlider(100);
    // The restore command puts the window back at full opacity without touching the slider, so the
    // caption still reports 0.
    window.window().send(WM_COMMAND, MainWindowIds::恢复透明度);
    EXPECT_EQ(windowAlpha(window.handle()), 255);
    EXPECT_EQ(page().滑块条1.position(), 100);
    EXPECT_EQ(page().透明标签窗口.text(), "窗口透明数值：0"_gbk);
}

TEST_F(SettingsPageTest, NineSchemeButtonsWithTheirNamesMarkOneAtATime) {
    const struct {
        FormRect button;
        FormRect label;
        const char* name;
    } rows[] = {
        {{15, 30, 16, 16}, {48, 25, 64, 24}, "简约灰白"},
        {{15, 60, 16, 16}, {48, 55, 104, 24}, "简约黑"},
        {{128, 30, 16, 15}, {152, 25, 104, 24}, "简约compact"},
        {{16, 90, 16, 16}, {48, 85, 104, 24}, "简约蓝"},
        {{128, 60, 16, 15}, {152, 55, 104, 24}, "简约红"},
        {{128, 90, 16, 15}, {152, 85, 104, 24}, "简约蓝紫"},
        {{272, 30, 16, 15}, {304, 25, 104, 24}, "简约纯"},
        {{272, 60, 16, 15}, {304, 55, 104, 24}, "简约绿"},
        {{272, 90, 16, 15}, {304, 85, 104, 24}, "简约木"},
    };
    // Row places are relative to the group box, which sits at 12, 128 on the page; the first
    // button at 15, 30 is expected at 27, 158.
    const auto inGroup = [](FormRect place) {
        place.left += 12;
        place.top += 128;
        return place;
    };
    for (std::size_t i = 0; i < 9; ++i) {
        EXPECT_EQ(page().schemeButtons[i].place(), inGroup(rows[i].button)) << i;
        EXPECT_EQ(page().schemeLabels[i].place(), inGroup(rows[i].label)) << i;
        EXPECT_EQ(page().schemeLabels[i].text(), gbkFromUtf8(rows[i].name)) << i;
        // Only the first scheme starts marked.
        EXPECT_EQ(page().schemeButtons[i].isChecked(), i == 0) << i;
    }
    // Clicking the fifth button moves the mark to it alone, as radio buttons of one group do.
    page().schemeButtons[4].click();
    for (std::size_t i = 0; i < 9; ++i) {
        EXPECT_EQ(page().schemeButtons[i].isChecked(), i == 4) << i;
    }
}
