// Loading a part of the program from the first folder that holds it, by full path only.

#include "core/common/ProgramModule.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// Both values are macros the build must define: the folder holding the module the tests load, and
// that module's file name.
const std::string kModuleFolder = QUORVELL_TEST_MODULE_DIR;
const std::string kModuleName = QUORVELL_TEST_MODULE_NAME;

class ProgramModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's line number goes into the folder name, so each test gets its own scratch
        // folder. Because of that, a leftover file from one test cannot affect another.
        scratch_ =
            std::filesystem::temp_directory_path() /
            ("quorvell-module-" +
             std::to_string(::testing::UnitTest::GetInstance()->current_test_info()->line()));
        std::filesystem::create_directories(scratch_);
    }
    // This removes the scratch folder and anything a test wrote into it, such as the fake library.
    void TearDown() override { std::filesystem::remove_all(scratch_); }

    std::filesystem::path scratch_;
};

TEST_F(ProgramModuleTest, LoadsOnFirstUseFromTheFirstFolderThatHoldsIt) {
    // The empty scratch folder comes first, so the search must move on to the second folder to
    // find the module.
    ProgramModule module(kModuleName, {scratch_.string(), kModuleFolder});
    EXPECT_FALSE(module.isLoaded()) << "nothing is loaded before it is needed";
    // resolve<int()> hands back a typed function pointer. The load happens only now, at this first
    // lookup.
    auto* answer = module.resolve<int()>("quorvellTestAnswer");
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    EXPECT_TRUE(module.isLoaded());
    // A name the library does not export gives nullptr, and the module stays loaded.
    EXPECT_EQ(module.resolve("noSuchExport"), nullptr);
}

TEST_F(ProgramModuleTest, AFileThatIsNoLibraryIsPassedOver) {
    // The first folder now holds a plain file with the module's name. Loading it must fail, and
    // the search must go on to the real library.
    std::ofstream(scratch_ / kModuleName) << "not a library";
    ProgramModule module(kModuleName, {scratch_.string(), kModuleFolder});
    auto* answer = module.resolve<int()>("quorvellTestAnswer");
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
}

TEST_F(ProgramModuleTest, OnlyFullPathsAreLoaded) {
    const std::string relative =
        std::filesystem::relative(kModuleFolder, std::filesystem::current_path()).string();
    ASSERT_FALSE(std::filesystem::path(relative).is_absolute());
    // The relative path does lead to the library. A null result therefore shows that the empty and
    // relative entries are refused, not searched.
    ProgramModule module(kModuleName, {"", relative, scratch_.string()});
    EXPECT_EQ(module.resolve("quorvellTestAnswer"), nullptr);
    EXPECT_FALSE(module.isLoaded());
}

} // namespace
