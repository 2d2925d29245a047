/*
 * Checks xdgStateFolder against a table of cases. An absolute state variable gets the program's
 * folder name appended, and a trailing separator is not doubled. An empty or relative variable
 * falls back to the home folder's .local/state. An empty or relative home with no usable variable
 * yields an empty result.
 */
#include "core/app/StateFolder.h"

#include <gtest/gtest.h>

namespace {

struct StateFolderCase {
    const char* name;
    const char* xdgStateHome;
    const char* home;
    const char* folder;
};

class StateFolder : public ::testing::TestWithParam<StateFolderCase> {};

TEST_P(StateFolder, FollowsTheXdgBaseDirectories) {
    EXPECT_EQ(xdgStateFolder(GetParam().xdgStateHome, GetParam().home), GetParam().folder);
}

// The naming lambda turns each row's name field into the test-name suffix, so a failing row shows
// up as, for example, App/StateFolder.FollowsTheXdgBaseDirectories/root_as_home.
INSTANTIATE_TEST_SUITE_P(
    App, StateFolder,
    ::testing::Values(StateFolderCase{"variable_set", "/var/state", "/home/u",
                                      "/var/state/quorvell"},
                      StateFolderCase{"variable_with_trailing_separator", "/var/state/", "/home/u",
                                      "/var/state/quorvell"},
                      StateFolderCase{"variable_unset_takes_the_home_folder", "", "/home/u",
                                      "/home/u/.local/state/quorvell"},
                      StateFolderCase{"relative_variable_is_ignored", "state", "/home/u",
                                      "/home/u/.local/state/quorvell"},
                      StateFolderCase{"root_as_home", "", "/", "/.local/state/quorvell"},
                      StateFolderCase{"nothing_known", "", "", ""},
                      StateFolderCase{"relative_home_is_no_home", "", "home", ""}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
