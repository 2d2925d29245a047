// The program file's resources, linked into this test as into quorvell.exe: the icon at every
// size the notification area and the shell ask for, the form's pictures, the version
// information and the manifest.

#include "win32/app/FormPictures.h"
#include "win32/app/ResourceIds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each parameter is an edge length in pixels that the program icon must hold an image of.
class IconSizes : public ::testing::TestWithParam<int> {};

} // namespace

TEST_P(IconSizes, ProgramIconHasAnImageOfThisSize) {
    const int size = GetParam();
    // The width and height asked for here are checked below against the colour bitmap that
    // GetIconInfo hands back for the loaded icon.
    const auto icon = static_cast<HICON>(LoadImageA(
        GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_PROGRAM), IMAGE_ICON, size, size, 0));
    ASSERT_NE(icon, nullptr);
    ICONINFO info{};
    // GetIconInfo makes a colour bitmap and a mask bitmap that the caller owns, so both are
    // deleted before the icon itself is destroyed.
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP colour{};
    GetObjectA(info.hbmColor, sizeof colour, &colour);
    EXPECT_EQ(colour.bmWidth, size);
    EXPECT_EQ(colour.bmHeight, size);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(icon);
}

// The four sizes required: 16, 32, 48 and 256 pixels square.
INSTANTIATE_TEST_SUITE_P(Resources, IconSizes, ::testing::Values(16, 32, 48, 256));

TEST(ResourcesTest, EveryPictureOfTheFormAndEveryHoverFaceIsLoaded) {
#ifdef QUORVELL_PNG_PICTURES
    // Pictures are read from this test program's own module, into which the resources are linked.
    const FormPictures pictures(GetModuleHandleA(nullptr));
    for (const FormPicture picture :
         {FormPicture::Background, FormPicture::Strip, FormPicture::Slider, FormPicture::Minimise,
          FormPicture::Close, FormPicture::Emblem, FormPicture::Exit}) {
        EXPECT_TRUE(pictures.isLoaded(picture)) << static_cast<int>(picture);
    }
    // The second pass asks for the hover face through the true argument, which only these four
    // pictures are checked for.
    for (const FormPicture picture :
         {FormPicture::Minimise, FormPicture::Close, FormPicture::Emblem, FormPicture::Exit}) {
        EXPECT_TRUE(pictures.isLoaded(picture, true)) << static_cast<int>(picture);
    }
#else
    GTEST_SKIP() << "built without libpng: the form's pictures are plain shapes";
#endif
}

TEST(ResourcesTest, VersionInformationNamesTheProgram) {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    // The handle output of GetFileVersionInfoSizeA is required by the call but is not used.
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(path, &ignored);
    ASSERT_GT(size, 0u);
    std::vector<char> data(size);
    ASSERT_TRUE(GetFileVersionInfoA(path, 0, size, data.data()));
    char* product = nullptr;
    UINT length = 0;
    // The returned pointer points into data, so data must outlive product; a version block without
    // the string table this path names fails the assertion.
    ASSERT_TRUE(VerQueryValueA(data.data(), "\\StringFileInfo\\080404b0\\ProductName",
                               reinterpret_cast<void**>(&product), &length));
    EXPECT_STREQ(product, "Quorvell");
    VS_FIXEDFILEINFO* fixed = nullptr;
    ASSERT_TRUE(VerQueryValueA(data.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
    // The high word of dwFileVersionMS holds the major version, which must be 1.
    EXPECT_EQ(HIWORD(fixed->dwFileVersionMS), 1u);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
}

TEST(ResourcesTest, ManifestAsksForCommonControls6DpiAwarenessAndNoElevation) {
    const HMODULE program = GetModuleHandleA(nullptr);
    const HRSRC found = FindResourceA(program, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));
    ASSERT_NE(found, nullptr);
    // The locked bytes carry no terminating nul, so the string's length comes from SizeofResource.
    const auto* bytes = static_cast<const char*>(LockResource(LoadResource(program, found)));
    const std::string manifest(bytes, SizeofResource(program, found));
    EXPECT_NE(manifest.find("Microsoft.Windows.Common-Controls"), std::string::npos);
    EXPECT_NE(manifest.find("version=\"6.0.0.0\""), std::string::npos);
    EXPECT_NE(manifest.find("<dpiAware"), std::string::npos);
    EXPECT_NE(manifest.find("level=\"asInvoker\""), std::string::npos);
}
