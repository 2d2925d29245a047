// SkinH_EL.dll as the program uses it: loaded by path, handed each of the nine schemes, and
// asked from outside what colours the main window's pages and controls now draw with.

#include "FakeClock.h"
#include "RecordingDialogs.h"
#include "RecordingTimerHost.h"
#include "common/NativePath.h"
#include "common/ProgramState.h"
#include "settings/SkinBlobs.h"
#include "settings/SkinLibrary.h"
#include "settings/SkinSchemes.h"
#include "skinlib/SkinFormat.h"
#include "skinlib/SkinPalette.h"
#include "win32/app/FormPictures.h"
#include "win32/app/MainWindow.h"
#include "win32/controls/Edit.h"
#include "win32/controls/ListView.h"
#include "win32/settings/SettingsPage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// The skin library this build put beside the test program, by its GBK path.
Text builtSkinLibrary() {
    char program[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, program, MAX_PATH);
    Text path = program;
    return path.substr(0, path.find_last_of('\\') + 1) + "SkinH_EL.dll";
}

std::string blobOf(const SkinSchemeSpec& scheme) {
    return std::string(skinBlob(scheme.blobName));
}

COLORREF colourOf(const SkinSchemeSpec& scheme, SkinColourRole role) {
    const std::string blob = blobOf(scheme);
    const SkinParseResult parsed =
        parseSkin({reinterpret_cast<const unsigned char*>(blob.data()), blob.size()});
    const auto colour = skinColour(parsed.scheme, SkinColourGroup::Active, role);
    return colour ? RGB(colour->red, colour->green, colour->blue) : CLR_INVALID;
}

// The answer a window gives a control that asks for its colours: the brush's colour, and the
// text and background colours it set on the device context.
struct ColourAnswer {
    COLORREF brush = CLR_INVALID;
    COLORREF text = CLR_INVALID;
    COLORREF background = CLR_INVALID;
};

ColourAnswer askColours(HWND parent, UINT message, HWND control) {
    const HDC screen = GetDC(nullptr);
    const HDC dc = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    ColourAnswer answer;
    const auto brush = reinterpret_cast<HBRUSH>(SendMessageA(
        parent, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control)));
    LOGBRUSH fill{};
    if (brush && GetObjectA(brush, sizeof fill, &fill) == sizeof fill && fill.lbStyle == BS_SOLID) {
        answer.brush = fill.lbColor;
    }
    answer.text = GetTextColor(dc);
    answer.background = GetBkColor(dc);
    DeleteDC(dc);
    return answer;
}

// The contrast ratio of the web's accessibility guidelines: 4.5 is the least for ordinary text.
double contrast(COLORREF a, COLORREF b) {
    const auto luminance = [](COLORREF colour) {
        const auto channel = [](int value) {
            const double c = value / 255.0;
            return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(GetRValue(colour)) + 0.7152 * channel(GetGValue(colour)) +
               0.0722 * channel(GetBValue(colour));
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::string className(HWND window) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

BOOL CALLBACK collect(HWND window, LPARAM into) {
    reinterpret_cast<std::vector<HWND>*>(into)->push_back(window);
    return TRUE;
}

// Every label, group box, radio button and check box of the window, on every page.
std::vector<HWND> textControlsOf(HWND window) {
    std::vector<HWND> all;
    EnumChildWindows(window, collect, reinterpret_cast<LPARAM>(&all));
    std::vector<HWND> texts;
    for (HWND control : all) {
        const LONG style = GetWindowLongA(control, GWL_STYLE);
        const bool ownerDrawn = className(control) == "Button" && (style & 0x0F) == BS_OWNERDRAW;
        if ((className(control) == "Static" || className(control) == "Button") && !ownerDrawn) {
            texts.push_back(control);
        }
    }
    return texts;
}

class SkinLook : public ::testing::Test {
protected:
    void TearDown() override { library.applySkin(path, std::string(), nullptr, 0, 0, 0); }

    SettingsPage& page() { return window.settingsPage(); }

    FakeClock clock;
    RecordingDialogs dialogs;
    RecordingTimerHost timers;
    ProgramState state;
    MainWindow window{{dialogs, clock, state, timers, [] {}, nullptr}};
    const Text path = builtSkinLibrary();
    SkinLibrary library;
};

class EachScheme : public SkinLook, public ::testing::WithParamInterface<SkinSchemeSpec> {};

TEST_P(EachScheme, EveryPageAndControlTakesTheSchemesColoursAndStaysLegible) {
    const SkinSchemeSpec& scheme = GetParam();
    ASSERT_TRUE(library.applySkin(path, blobOf(scheme), nullptr, 0, 0, 0));
    const COLORREF background = colourOf(scheme, SkinColourRole::Window);
    const COLORREF text = colourOf(scheme, SkinColourRole::WindowText);

    const ColourAnswer label =
        askColours(page().handle(), WM_CTLCOLORSTATIC, page().透明标签窗口.handle());
    EXPECT_EQ(label.brush, background);
    EXPECT_EQ(label.text, text);
    EXPECT_EQ(label.background, background);

    const std::vector<HWND> controls = textControlsOf(window.handle());
    ASSERT_GT(controls.size(), 20u) << "labels, group boxes and scheme buttons of every page";
    for (HWND control : controls) {
        const ColourAnswer answer = askColours(GetParent(control), WM_CTLCOLORSTATIC, control);
        EXPECT_EQ(answer.brush, background) << className(control);
        EXPECT_GE(contrast(answer.text, answer.brush), 4.5) << className(control);
    }

    // Controls made after the scheme was handed over take it too.
    const Edit edit = Edit::create({}, {5, 5, 80, 20}, page().handle(), 990);
    const ColourAnswer field = askColours(page().handle(), WM_CTLCOLOREDIT, edit.handle());
    EXPECT_EQ(field.brush, colourOf(scheme, SkinColourRole::Base));
    EXPECT_EQ(field.text, colourOf(scheme, SkinColourRole::Text));
    EXPECT_GE(contrast(field.text, field.brush), 4.5);
    const ListView list = ListView::create({5, 30, 200, 80}, page().handle(), 991);
    EXPECT_EQ(ListView_GetBkColor(list.handle()), colourOf(scheme, SkinColourRole::Base));
    EXPECT_EQ(ListView_GetTextColor(list.handle()), colourOf(scheme, SkinColourRole::Text));
    EXPECT_EQ(ListView_GetTextBkColor(list.handle()), colourOf(scheme, SkinColourRole::Base));
    DestroyWindow(list.handle());
    DestroyWindow(edit.handle());
}

INSTANTIATE_TEST_SUITE_P(Schemes, EachScheme, ::testing::ValuesIn(kSkinSchemes),
                         [](const auto& info) { return std::to_string(info.param.radio); });

TEST_F(SkinLook, TheNextSchemeReplacesTheOneInForceOnWindowsAlreadyStyled) {
    const ListView list = ListView::create({5, 30, 200, 80}, page().handle(), 991);
    ASSERT_TRUE(library.applySkin(path, blobOf(kSkinSchemes[1]), nullptr, 0, 0, 0));
    ASSERT_TRUE(library.applySkin(path, blobOf(kSkinSchemes[8]), nullptr, 0, 0, 0));
    EXPECT_EQ(askColours(page().handle(), WM_CTLCOLORSTATIC, page().分组框1.handle()).brush,
              colourOf(kSkinSchemes[8], SkinColourRole::Window));
    EXPECT_EQ(ListView_GetBkColor(list.handle()), colourOf(kSkinSchemes[8], SkinColourRole::Base));
    DestroyWindow(list.handle());
}

TEST_F(SkinLook, TheEmptySkinBringsTheProgramsOwnLookBack) {
    const ListView list = ListView::create({5, 30, 200, 80}, page().handle(), 991);
    const COLORREF ownListBackground = ListView_GetBkColor(list.handle());
    const COLORREF ownListText = ListView_GetTextColor(list.handle());
    EXPECT_TRUE(library.applySkin(path, std::string(), nullptr, 0, 0, 0))
        << "nothing in force yet: nothing changes";
    EXPECT_EQ(askColours(page().handle(), WM_CTLCOLORSTATIC, page().分组框1.handle()).brush,
              kPageColour);

    ASSERT_TRUE(library.applySkin(path, blobOf(kSkinSchemes[1]), nullptr, 0, 0, 0));
    ASSERT_NE(ListView_GetBkColor(list.handle()), ownListBackground);
    EXPECT_TRUE(library.applySkin(path, std::string(), nullptr, 0, 0, 0));
    EXPECT_EQ(askColours(page().handle(), WM_CTLCOLORSTATIC, page().分组框1.handle()).brush,
              kPageColour);
    EXPECT_EQ(ListView_GetBkColor(list.handle()), ownListBackground);
    EXPECT_EQ(ListView_GetTextColor(list.handle()), ownListText);
    DestroyWindow(list.handle());
}

TEST_F(SkinLook, AMalformedBlobIsRefusedAndTheSchemeInForceStays) {
    ASSERT_TRUE(library.applySkin(path, blobOf(kSkinSchemes[4]), nullptr, 0, 0, 0));
    std::string flipped = blobOf(kSkinSchemes[7]);
    flipped[flipped.size() / 2] ^= 0x40;
    const std::string malformed[] = {
        blobOf(kSkinSchemes[7]).substr(0, 100),
        flipped,
        "\x2E\x53\x48\x45 and nothing of a skin after the magic",
    };
    for (const std::string& blob : malformed) {
        EXPECT_FALSE(library.applySkin(path, blob, nullptr, 0, 0, 0));
        EXPECT_EQ(askColours(page().handle(), WM_CTLCOLORSTATIC, page().分组框1.handle()).brush,
                  colourOf(kSkinSchemes[4], SkinColourRole::Window));
    }
}

TEST_F(SkinLook, TheExportRefusesBadArgumentsWithANonZeroResult) {
    SharedLibrary raw;
    ASSERT_TRUE(raw.load(nativePathOf(path).value_or("")));
    const auto attach =
        reinterpret_cast<int(__stdcall*)(const unsigned char*, int, const char*, int, int, int)>(
            reinterpret_cast<void*>(raw.resolve("SkinH_AttachRes")));
    ASSERT_NE(attach, nullptr);
    const std::string blob = blobOf(kSkinSchemes[2]);
    const auto* bytes = reinterpret_cast<const unsigned char*>(blob.data());
    const int size = static_cast<int>(blob.size());
    EXPECT_EQ(attach(nullptr, 10, nullptr, 0, 0, 0), 2);
    EXPECT_EQ(attach(bytes, -1, nullptr, 0, 0, 0), 2);
    EXPECT_EQ(attach(bytes, size, nullptr, 30, 0, 0), 2);
    EXPECT_EQ(attach(bytes, size - 1, nullptr, 0, 0, 0), 3);
    EXPECT_EQ(askColours(page().handle(), WM_CTLCOLORSTATIC, page().分组框1.handle()).brush,
              kPageColour);
    // A password is accepted and not used.
    EXPECT_EQ(attach(bytes, size, "secret", 0, 0, 0), 0);
    EXPECT_EQ(askColours(page().handle(), WM_CTLCOLORSTATIC, page().分组框1.handle()).brush,
              colourOf(kSkinSchemes[2], SkinColourRole::Window));
}

} // namespace
