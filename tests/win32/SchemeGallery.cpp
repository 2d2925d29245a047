// Draws the Windows main window under each of the nine colour schemes into BMP files named after
// the schemes' blobs (grey-white.bmp, …):  skin_gallery_win32 <folder> [page 0-5]
// The page defaults to 5, the settings page with the scheme buttons. The skin library is taken
// from beside this program, as the program itself finds it. Run under Wine by
// tools/render_schemes_windows.sh, which turns the files into PNG pictures in out/.

#include "FakeClock.h"
#include "FakeServices.h"
#include "RecordingDialogs.h"
#include "RecordingTimerHost.h"
#include "core/common/ProgramState.h"
#include "core/settings/SkinLocation.h"
#include "core/settings/SkinSchemes.h"
#include "win32/app/MainWindow.h"
#include "win32/common/ProgramFolders.h"
#include "win32/common/WindowPlacement.h"
#include "win32/settings/SettingsPage.h"

#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void pumpPending() {
    MSG message{};
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// The window as it is drawn on the screen, as a 24-bit BMP file.
bool writeWindow(HWND window, const std::string& file) {
    RECT area{};
    GetWindowRect(window, &area);
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    const HDC source = GetWindowDC(window);
    const HDC memory = CreateCompatibleDC(source);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height; // bottom-up, as BMP files store rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* pixels = nullptr;
    const HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
    const HGDIOBJ before = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, source, 0, 0, SRCCOPY);
    GdiFlush();
    const DWORD rowSize = (static_cast<DWORD>(width) * 3 + 3) & ~3u;
    const DWORD imageSize = rowSize * static_cast<DWORD>(height);
    BITMAPFILEHEADER header{};
    header.bfType = 0x4D42;
    header.bfOffBits = sizeof header + sizeof info.bmiHeader;
    header.bfSize = header.bfOffBits + imageSize;
    info.bmiHeader.biSizeImage = imageSize;
    bool written = false;
    if (std::FILE* out = std::fopen(file.c_str(), "wb")) {
        written = std::fwrite(&header, sizeof header, 1, out) == 1 &&
                  std::fwrite(&info.bmiHeader, sizeof info.bmiHeader, 1, out) == 1 &&
                  std::fwrite(pixels, imageSize, 1, out) == 1;
        written = std::fclose(out) == 0 && written;
    }
    SelectObject(memory, before);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(window, source);
    return written;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: skin_gallery_win32 <folder> [page 0-5]\n");
        return 2;
    }
    const std::string folder = argv[1];
    const int page = argc > 2 ? std::atoi(argv[2]) : 5;
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_TAB_CLASSES |
                                                       ICC_BAR_CLASSES | ICC_LISTVIEW_CLASSES |
                                                       ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
    CreateDirectoryA(folder.c_str(), nullptr);

    FakeClock clock;
    clock.set(2019, 1, 26, 9, 5, 7);
    RecordingDialogs dialogs;
    RecordingTimerHost timers;
    FakePowerService power;
    FakeSoundPlayer sound;
    ProgramState state;
    ProgramPaths paths;
    paths.programDir = programFolder();
    // No system directory: only the library this build made is used.
    paths.systemLibraryDir = paths.programDir + "\\no-system-directory";

    int failures = 0;
    for (std::size_t i = 0; i < kSkinSchemes.size(); ++i) {
        MainWindow window({.dialogs = dialogs,
                           .clock = clock,
                           .state = state,
                           .timers = timers,
                           .power = power,
                           .sound = sound,
                           .endProgram = [] {},
                           .paths = paths,
                           .skinLibraryPath = locateSkinLibrary(paths, {})});
        if (window.settingsPage().skinLibraryPath.empty()) {
            std::fprintf(stderr, "no skin library beside the program\n");
            return 1;
        }
        window.updateClockLine();
        window.showPage(static_cast<Page>(page));
        ShowWindow(window.handle(), SW_SHOW);
        // Opaque, so the picture holds the window's own colours only.
        setWindowAlpha(window.handle(), 255);
        window.settingsPage().schemeButtons[i].click();
        UpdateWindow(window.handle());
        RedrawWindow(window.handle(), nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        for (int round = 0; round < 20; ++round) {
            pumpPending();
            Sleep(25); // the X server draws what Wine sent it
        }
        const std::string name = kSkinSchemes[i].blobName;
        const std::string base =
            name.substr(name.find('/') + 1, name.rfind('.') - name.find('/') - 1);
        const std::string file = folder + "\\" + base + ".bmp";
        if (!writeWindow(window.handle(), file)) {
            std::fprintf(stderr, "could not write %s\n", file.c_str());
            ++failures;
        }
        ShowWindow(window.handle(), SW_HIDE);
    }
    return failures == 0 ? 0 : 1;
}
