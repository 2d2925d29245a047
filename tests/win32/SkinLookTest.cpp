// SkinH_EL.dll as the program uses it: loaded by path, handed each of the nine schemes, and
// asked from outside what colours the main window's pages and controls now draw with.

#include "FakeClock.h"
#include "FakeServices.h"
#include "RecordingDialogs.h"
#include "RecordingTimerHost.h"
#include "core/common/GbkCodec.h"
#include "core/common/NativePath.h"
#include "core/common/ProgramState.h"
#include "core/settings/SkinBlobs.h"
#include "core/settings/SkinLibrary.h"
#include "core/settings/SkinLocation.h"
#include "core/settings/SkinSchemes.h"
#include "skinlib/SkinFormat.h"
#include "skinlib/SkinPalette.h"
#include "win32/app/FormPictures.h"
#include "win32/app/MainWindow.h"
#include "win32/controls/Edit.h"
#include "win32/controls/ListView.h"
#include "win32/settings/SettingsPage.h"

#include <uxtheme.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The folder of the test program, where this build put SkinH_EL.dll, by its GBK path.
Text testFolder() {
    // The ANSI path is cut at MAX_PATH; the folder is everything before the last backslash, and a
    // path without one comes back whole, since substr takes npos as the end.
    char program[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, program, MAX_PATH);
    const Text path = program;
    return path.substr(0, path.find_last_of('\\'));
}

Text builtSkinLibrary() {
    return testFolder() + "\\SkinH_EL.dll";
}

// Copies the scheme's built-in blob bytes into a string, so it can be handed to the library or
// altered.
std::string blobOf(const SkinSchemeSpec& scheme) {
    return std::string(skinBlob(scheme.blobName));
}

// Reads the expected colour straight from the blob: parses it and takes the role's colour from the
// active group, giving CLR_INVALID when the scheme has none.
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
    // Each field stays CLR_INVALID unless the answer supplies it; the brush does so only when it
    // is a solid brush.
    COLORREF brush = CLR_INVALID;
    COLORREF text = CLR_INVALID;
    COLORREF background = CLR_INVALID;
};

// A memory context compatible with the screen stands in for the control's; the parent sets colours
// on it while handling the message and returns a brush. Text and background are read afterwards,
// so a parent that sets neither leaves the context's defaults.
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
    // Each channel is turned into linear light and weighted into a luminance; the ratio (lighter +
    // 0.05) / (darker + 0.05) runs from 1 to 21, as black on white gives 1.05 / 0.05.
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

// EnumChildWindows callback: appends each handle to the vector passed through the LPARAM and
// returns TRUE to keep the enumeration going.
BOOL CALLBACK collect(HWND window, LPARAM into) {
    reinterpret_cast<std::vector<HWND>*>(into)->push_back(window);
    return TRUE;
}

// Every label, group box, radio button and check box of the window, on every page.
std::vector<HWND> textControlsOf(HWND window) {
    std::vector<HWND> all;
    // EnumChildWindows visits children of children too, so controls on every page and inside
    // nested containers are collected, shown or hidden.
    EnumChildWindows(window, collect, reinterpret_cast<LPARAM>(&all));
    std::vector<HWND> texts;
    for (HWND control : all) {
        const LONG style = GetWindowLongA(control, GWL_STYLE);
        // The low four bits of a button's style hold its type; owner-drawn buttons are left out of
        // the text controls.
        const bool ownerDrawn = className(control) == "Button" && (style & 0x0F) == BS_OWNERDRAW;
        if ((className(control) == "Static" || className(control) == "Button") && !ownerDrawn) {
            texts.push_back(control);
        }
    }
    return texts;
}

class SkinLook : public ::testing::Test {
protected:
    // Hands the library an empty skin after each test, so the program's own look is back before
    // the next one.
    void TearDown() override { library.applySkin(path, std::string(), nullptr, 0, 0, 0); }

    SettingsPage& page() { return window.settingsPage(); }

    FakeClock clock;
    RecordingDialogs dialogs;
    RecordingTimerHost timers;
    FakePowerService power;
    FakeSoundPlayer sound;
    ProgramState state;
    // Built after the services it refers to, and before path and library, which are declared
    // later.
    MainWindow window{{dialogs, clock, state, timers, power, sound, [] {}, nullptr}};
    const Text path = builtSkinLibrary();
    SkinLibrary library;
};

class EachScheme : public SkinLook, public ::testing::WithParamInterface<SkinSchemeSpec> {};

TEST_P(EachScheme, EveryPageAndControlTakesTheSchemesColoursAndStaysLegible) {
    const SkinSchemeSpec& scheme = GetParam();
    // The scheme goes in before any colour is asked for; every expectation below compares answers
    // with colours read from the same blob.
    ASSERT_TRUE(library.applySkin(path, blobOf(scheme), nullptr, 0, 0, 0));
    const COLORREF background = colourOf(scheme, SkinColourRole::Window);
    const COLORREF text = colourOf(scheme, SkinColourRole::WindowText);

    const ColourAnswer label =
        askColours(page().handle(), WM_CTLCOLORSTATIC, page().透明标签窗口.handle());
    EXPECT_EQ(label.brush, background);
    EXPECT_EQ(label.text, text);
    EXPECT_EQ(label.background, background);

    const std::vector<HWND> controls = textControlsOf(window.handle());
    // More than 20 are required, so an enumeration that missed pages could not pass on a few
    // matches.
    ASSERT_GT(controls.size(), 20u) << "labels, group boxes and scheme buttons of every page";
    for (HWND control : controls) {
        // Each control is asked of its own parent, which may be a group container rather than the
        // settings page.
        const ColourAnswer answer = askColours(GetParent(control), WM_CTLCOLORSTATIC, control);
        EXPECT_EQ(answer.brush, background) << className(control);
        EXPECT_GE(contrast(answer.text, answer.brush), 4.5) << className(control);
    }

    // Controls made after the scheme was handed over take it too.
    const Edit edit = Edit::create({}, {5, 5, 80, 20}, page().handle(), 990);
    // The edit field was made after applySkin returned, so only a scheme that reaches new windows
    // passes; edit fields answer with the Base and Text roles, not the Window ones.
    const ColourAnswer field = askColours(page().handle(), WM_CTLCOLOREDIT, edit.handle());
    EXPECT_EQ(field.brush, colourOf(scheme, SkinColourRole::Base));
    EXPECT_EQ(field.text, colourOf(scheme, SkinColourRole::Text));
    EXPECT_GE(contrast(field.text, field.brush), 4.5);
    const ListView list = ListView::create({5, 30, 200, 80}, page().handle(), 991);
    // The list view keeps its colours itself, so they are read from the control rather than asked
    // of the parent.
    EXPECT_EQ(ListView_GetBkColor(list.handle()), colourOf(scheme, SkinColourRole::Base));
    EXPECT_EQ(ListView_GetTextColor(list.handle()), colourOf(scheme, SkinColourRole::Text));
    EXPECT_EQ(ListView_GetTextBkColor(list.handle()), colourOf(scheme, SkinColourRole::Base));
    DestroyWindow(list.handle());
    DestroyWindow(edit.handle());
}

INSTANTIATE_TEST_SUITE_P(Schemes, EachScheme, ::testing::ValuesIn(kSkinSchemes),
                         [](const auto& info) { return std::to_string(info.param.radio); });

// A visual style draws a caption in its own colour whatever the parent answers: black on the
// dark schemes. The group box and the scheme buttons are drawn the classic way while a scheme
// is in force, and take the style again when the program's own look comes back.
TEST_F(SkinLook, CaptionsDrawnByAVisualStyleAreDrawnInTheSchemesColours) {
    // Gathers the group box and all scheme buttons afresh each time it is called.
    const auto styled = [this] {
        std::vector<HWND> controls{page().分组框1.handle()};
        for (const Button& button : page().schemeButtons) {
            controls.push_back(button.handle());
        }
        return controls;
    };
    ASSERT_TRUE(IsThemeActive());
    for (HWND control : styled()) {
        ASSERT_NE(GetWindowTheme(control), nullptr) << "drawn with the program's manifest";
    }
    // Scheme 1 must strip the visual style from each gathered control; the empty skin after it
    // must give the style back.
    ASSERT_TRUE(library.applySkin(path, blobOf(kSkinSchemes[1]), nullptr, 0, 0, 0));
    for (HWND control : styled()) {
        EXPECT_EQ(GetWindowTheme(control), nullptr);
    }
    EXPECT_TRUE(library.applySkin(path, std::string(), nullptr, 0, 0, 0));
    for (HWND control : styled()) {
        EXPECT_NE(GetWindowTheme(control), nullptr);
    }
}

TEST_F(SkinLook, TheNextSchemeReplacesTheOneInForceOnWindowsAlreadyStyled) {
    // Made before any scheme, so it is one of the windows already styled when scheme 8 replaces
    // scheme 1.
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
    // The list's colours before any scheme are kept, to be matched once the empty skin has undone
    // scheme 1.
    const COLORREF ownListBackground = ListView_GetBkColor(list.handle());
    const COLORREF ownListText = ListView_GetTextColor(list.handle());
    EXPECT_TRUE(library.applySkin(path, std::string(), nullptr, 0, 0, 0))
        << "nothing in force yet: nothing changes";
    EXPECT_EQ(askColours(page().handle(), WM_CTLCOLORSTATIC, page().分组框1.handle()).brush,
              kPageColour);

    ASSERT_TRUE(library.applySkin(path, blobOf(kSkinSchemes[1]), nullptr, 0, 0, 0));
    // Scheme 1 must change the list's background, or the restored value below would prove nothing.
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
    // XOR with 0x40 flips one bit of the middle byte and keeps the blob's length.
    flipped[flipped.size() / 2] ^= 0x40;
    // Cut short, altered by one bit, and magic alone: three blobs the library must refuse while
    // scheme 4 stays in force.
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
    // The library is loaded directly by its native path; a path that cannot be converted becomes
    // empty and the load assertion stops the test.
    ASSERT_TRUE(raw.load(nativePathOf(path).value_or("")));
    // The export is reached through a stdcall pointer taking data, size, a password and three
    // ints.
    const auto attach =
        reinterpret_cast<int(__stdcall*)(const unsigned char*, int, const char*, int, int, int)>(
            reinterpret_cast<void*>(raw.resolve("SkinH_AttachRes")));
    ASSERT_NE(attach, nullptr);
    const std::string blob = blobOf(kSkinSchemes[2]);
    const auto* bytes = reinterpret_cast<const unsigned char*>(blob.data());
    const int size = static_cast<int>(blob.size());
    // The expected result is 2 for null data, a negative size or a non-zero fourth argument, and 3
    // for data one byte short of the whole blob.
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

// ---- the scheme buttons of the settings page, with the library found by the program's rule

fs::path pathOf(const Text& gbk) {
    // Goes through UTF-8 so a GBK name reaches std::filesystem as Unicode; gbkOf below turns a
    // path's UTF-8 form back into GBK.
    const std::string utf8 = utf8FromGbk(gbk);
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

Text gbkOf(const fs::path& path) {
    const std::u8string name = path.u8string();
    return gbkFromUtf8(std::string(name.begin(), name.end()));
}

// An empty folder of the test's own, removed with everything in it at the end.
class TempFolder {
public:
    // The process id in the name keeps parallel test processes apart, and remove_all first clears
    // any folder left by an earlier run with the same id.
    TempFolder()
        : path_(fs::temp_directory_path() /
                ("quorvell-skin-page-" + std::to_string(GetCurrentProcessId()))) {
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code error;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        fs::remove_all(path_, error);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    Text gbk() const { return gbkOf(path_); }

private:
    fs::path path_;
};

class SchemeButtons : public ::testing::Test {
protected:
    void TearDown() override {
        // A fresh library object resets the look through the built library, whatever library path
        // the test's window used.
        SkinLibrary library;
        library.applySkin(builtSkinLibrary(), std::string(), nullptr, 0, 0, 0);
    }

    // The main window of a program in `programFolder`, with an empty system directory.
    void open(const Text& programFolder, const Text& defaultPath) {
        ProgramPaths paths;
        paths.programDir = programFolder;
        // The system directory is an empty folder and holds no library to be found.
        paths.systemLibraryDir = system.gbk();
        paths.skinDefaultPath = defaultPath;
        // Each call replaces any earlier window; window is the last member, so it is destroyed
        // before the services it uses.
        window = std::make_unique<MainWindow>(
            MainWindowServices{.dialogs = dialogs,
                               .clock = clock,
                               .state = state,
                               .timers = timers,
                               .power = power,
                               .sound = sound,
                               .endProgram = [] {},
                               .paths = paths,
                               .skinLibraryPath = locateSkinLibrary(paths, {})});
    }
    SettingsPage& page() { return window->settingsPage(); }
    COLORREF pageBrush() {
        return askColours(page().handle(), WM_CTLCOLORSTATIC, page().分组框1.handle()).brush;
    }

    FakeClock clock;
    RecordingDialogs dialogs;
    RecordingTimerHost timers;
    FakePowerService power;
    FakeSoundPlayer sound;
    ProgramState state;
    TempFolder system;
    std::unique_ptr<MainWindow> window;
};

TEST_F(SchemeButtons, EachButtonHandsItsSchemeToTheLibraryBesideTheProgram) {
    // The given default path is passed over: the expected library is the one this build put beside
    // the test program.
    open(testFolder(), "D:\\Quorvell\\SkinH_EL.dll");
    EXPECT_EQ(page().skinLibraryPath, builtSkinLibrary());
    EXPECT_TRUE(page().skinData.empty());
    EXPECT_EQ(pageBrush(), kPageColour) << "the empty skin at creation changes nothing";
    for (std::size_t i = 0; i < kSkinSchemes.size(); ++i) {
        page().schemeButtons[i].click();
        EXPECT_TRUE(page().schemeButtons[i].isChecked());
        EXPECT_EQ(page().skinData, blobOf(kSkinSchemes[i]));
        EXPECT_EQ(pageBrush(), colourOf(kSkinSchemes[i], SkinColourRole::Window))
            << kSkinSchemes[i].radio;
    }
    EXPECT_TRUE(dialogs.calls.empty());
}

// A null make leaves the file unwritten, which gives the missing-library case.
struct UnusableCase {
    const char* name;
    // Writes the file SkinH_EL.dll in the program's folder from the built library's bytes.
    std::string (*make)(const std::string& library);
};

std::ostream& operator<<(std::ostream& out, const UnusableCase& row) {
    return out << row.name;
}

class UnusableSchemeLibrary : public SchemeButtons,
                              public ::testing::WithParamInterface<UnusableCase> {};

TEST_P(UnusableSchemeLibrary, AClickKeepsTheSchemeAndChangesNothingSilently) {
    TempFolder program;
    const Text libraryPath = program.gbk() + "\\SkinH_EL.dll";
    // The built library's bytes are read whole and written back through make, so each case starts
    // from a real library.
    if (GetParam().make) {
        std::ifstream in(pathOf(builtSkinLibrary()), std::ios::binary);
        const std::string library{std::istreambuf_iterator<char>(in),
                                  std::istreambuf_iterator<char>()};
        std::ofstream out(pathOf(libraryPath), std::ios::binary);
        out << GetParam().make(library);
    }
    // The preferred path names the unusable file itself, so the rule keeps it and the page
    // tries it.
    open(program.gbk(), " " + libraryPath + " ");
    // The spaces around the preferred path are trimmed, so the page's path must equal libraryPath
    // exactly.
    EXPECT_EQ(page().skinLibraryPath, libraryPath);
    page().schemeButtons[1].click();
    EXPECT_TRUE(page().schemeButtons[1].isChecked());
    EXPECT_EQ(page().skinData, blobOf(kSkinSchemes[1]));
    EXPECT_EQ(pageBrush(), kPageColour);
    EXPECT_TRUE(dialogs.calls.empty());
}

// Four cases: no file, the first half of the library, all but its last byte, and a short text
// file.
const UnusableCase kUnusable[] = {
    {"Missing", nullptr},
    {"CutInHalf", [](const std::string& library) { return library.substr(0, library.size() / 2); }},
    {"OneByteShort",
     [](const std::string& library) { return library.substr(0, library.size() - 1); }},
    {"NotALibrary", [](const std::string&) { return std::string("not a library\r\n"); }},
};

INSTANTIATE_TEST_SUITE_P(SkinLibrary, UnusableSchemeLibrary, ::testing::ValuesIn(kUnusable),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
