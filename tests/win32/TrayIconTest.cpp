// The tray icon's mouse messages, numbered as the program numbers its tray events.

#include "win32/app/TrayIcon.h"

#include <gtest/gtest.h>

namespace {

// One row: the suffix used as the test name, the mouse message the tray callback receives and the
// TrayEvent expected for it.
struct TrayCase {
    const char* name;
    UINT mouseMessage;
    TrayEvent event;
};

class TrayEvents : public ::testing::TestWithParam<TrayCase> {};

} // namespace

// Presses and mouse moves map to None, which leaves releases, double clicks and WM_CONTEXTMENU as
// the messages that produce events.
TEST_P(TrayEvents, MouseMessageMapsToItsEventType) {
    EXPECT_EQ(trayEventFor(GetParam().mouseMessage), GetParam().event);
}

// The lambda turns each row's name into the test name, so a failing mapping shows up by that name.
INSTANTIATE_TEST_SUITE_P(
    Tray, TrayEvents,
    ::testing::Values(TrayCase{"left_release_is_click_1", WM_LBUTTONUP, TrayEvent::Click},
                      TrayCase{"left_double_click_is_2", WM_LBUTTONDBLCLK, TrayEvent::DoubleClick},
                      TrayCase{"right_release_is_context_3", WM_RBUTTONUP, TrayEvent::Context},
                      TrayCase{"context_menu_key_is_context_3", WM_CONTEXTMENU, TrayEvent::Context},
                      TrayCase{"left_press_is_nothing", WM_LBUTTONDOWN, TrayEvent::None},
                      TrayCase{"right_press_is_nothing", WM_RBUTTONDOWN, TrayEvent::None},
                      TrayCase{"mouse_move_is_nothing", WM_MOUSEMOVE, TrayEvent::None}),
    [](const ::testing::TestParamInfo<TrayCase>& info) { return info.param.name; });

// Pins the underlying values apart from the mapping, so reordering or renumbering the enum fails
// here.
TEST(TrayEventNumbers, AreTheProgramsOwn) {
    EXPECT_EQ(static_cast<int>(TrayEvent::Click), 1);
    EXPECT_EQ(static_cast<int>(TrayEvent::DoubleClick), 2);
    EXPECT_EQ(static_cast<int>(TrayEvent::Context), 3);
}
