// Opacity and placement of a real top-level window.

#include "win32/common/WindowPlacement.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// Creates a popup STATIC window at (10, 20), 500 by 320, with no parent, and destroys it after
// each test; without WS_VISIBLE it stays hidden until a test shows it.
class TopLevelWindow : public ::testing::Test {
protected:
    TopLevelWindow()
        : window(CreateWindowExA(WS_EX_APPWINDOW, "STATIC", "placed", WS_POPUP | WS_MINIMIZEBOX, 10,
                                 20, 500, 320, nullptr, nullptr, nullptr, nullptr)) {}
    ~TopLevelWindow() override { DestroyWindow(window); }

    // The window rectangle in screen coordinates, frame included.
    RECT rect() const {
        RECT r{};
        GetWindowRect(window, &r);
        return r;
    }

    HWND window;
};

// requested is passed to setWindowAlpha; expected is what windowAlpha must read back.
struct AlphaCase {
    const char* name;
    int requested;
    int expected;
};

class Opacity : public TopLevelWindow, public ::testing::WithParamInterface<AlphaCase> {};

} // namespace

// Every call sets WS_EX_LAYERED, even 0, which leaves the window invisible but still working; 256,
// 1000, -1 and INT_MIN all read back as 255.
TEST_P(Opacity, ValuesOutsideTheRangeCountAsOpaque) {
    setWindowAlpha(window, GetParam().requested);
    EXPECT_TRUE(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_LAYERED);
    EXPECT_EQ(windowAlpha(window), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    WindowPlacement, Opacity,
    ::testing::Values(AlphaCase{"invisible_but_working", 0, 0}, AlphaCase{"one", 1, 1},
                      AlphaCase{"main_window_at_creation", 225, 225}, AlphaCase{"opaque", 255, 255},
                      AlphaCase{"just_above", 256, 255}, AlphaCase{"far_above", 1000, 255},
                      AlphaCase{"negative", -1, 255}, AlphaCase{"most_negative", INT_MIN, 255}),
    [](const ::testing::TestParamInfo<AlphaCase>& info) { return info.param.name; });

// The window was created with WS_EX_APPWINDOW only, without WS_EX_LAYERED, and still reads as 255.
TEST_F(TopLevelWindow, WindowNeverGivenAnOpacityIsOpaque) {
    EXPECT_EQ(windowAlpha(window), 255);
}

// On a window that is not visible, neither call minimises or moves it, so left and top stay at 10
// and 20.
TEST_F(TopLevelWindow, PlacementOfAHiddenWindowIsIgnored) {
    const RECT before = rect();
    placeMinimised(window);
    placeCentred(window);
    EXPECT_FALSE(IsIconic(window));
    EXPECT_FALSE(IsWindowVisible(window));
    const RECT after = rect();
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
}

// Centring first restores the minimised window, then keeps its size and uses the whole screen: on
// 1920 by 1080 it lands at ((1920 - 500) / 2, (1080 - 320) / 2) = (710, 380).
TEST_F(TopLevelWindow, MinimisedThenCentredOnTheWholeScreenWithItsSize) {
    ShowWindow(window, SW_SHOWNOACTIVATE);
    placeMinimised(window);
    EXPECT_TRUE(IsIconic(window));
    placeCentred(window);
    EXPECT_FALSE(IsIconic(window));
    const RECT placed = rect();
    EXPECT_EQ(placed.right - placed.left, 500);
    EXPECT_EQ(placed.bottom - placed.top, 320);
    EXPECT_EQ(placed.left, (GetSystemMetrics(SM_CXSCREEN) - 500) / 2);
    EXPECT_EQ(placed.top, (GetSystemMetrics(SM_CYSCREEN) - 320) / 2);
}
