// quorvell_probe.exe: looks at a running program's windows from another process, for the tests
// that drive the installed or built quorvell.exe from outside (the mouse and keys come from the
// X server). Texts on the command line and in the output are UTF-8; the exit code says whether
// what was asked for was found.
//     quorvell_probe wait-window TITLE MS      a visible top-level window TITLE within MS
//     quorvell_probe close-window TITLE        asks it to close (WM_CLOSE), waits until gone
//     quorvell_probe window-rect TITLE         "left top width height" on the screen
//     quorvell_probe pages TITLE               "current N" (the page control's page), then one
//                                              line per visible control on a visible page:
//                                              "PAGE<TAB>CLASS<TAB>CAPTION"
//     quorvell_probe control-centre TITLE CAPTION   "x y" of a visible control so captioned
//     quorvell_probe popup-menu MS             a popup menu shown within MS: its place on the
//                                              screen, "left top width height"
//     quorvell_probe click-and-watch TITLE CAPTION NOTICE
//                                              clicks the visible control CAPTION with the mouse
//                                              and prints, in milliseconds from the click, when a
//                                              window NOTICE appeared and when it was gone:
//                                              "shown A closed B"

#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string utf8(const std::wstring& text) {
    if (text.empty()) {
        return {};
    }
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), size,
                        nullptr, nullptr);
    return result;
}

std::wstring windowText(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::wstring className(HWND window) {
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return name;
}

struct TopLevelSearch {
    const std::wstring* title;
    const wchar_t* windowClass;
    HWND found;
};

BOOL CALLBACK matchTopLevel(HWND window, LPARAM search) {
    auto& wanted = *reinterpret_cast<TopLevelSearch*>(search);
    if (!IsWindowVisible(window)) {
        return TRUE;
    }
    if (wanted.title && windowText(window) != *wanted.title) {
        return TRUE;
    }
    if (wanted.windowClass && className(window) != wanted.windowClass) {
        return TRUE;
    }
    wanted.found = window;
    return FALSE;
}

// The first visible top-level window with this title (any title when null) and class (any when
// null).
HWND visibleWindow(const std::wstring* title, const wchar_t* windowClass = nullptr) {
    TopLevelSearch search{title, windowClass, nullptr};
    EnumWindows(matchTopLevel, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND waitForWindow(const std::wstring* title, DWORD milliseconds,
                   const wchar_t* windowClass = nullptr) {
    const DWORD start = GetTickCount();
    for (;;) {
        if (const HWND window = visibleWindow(title, windowClass)) {
            return window;
        }
        if (GetTickCount() - start >= milliseconds) {
            return nullptr;
        }
        Sleep(1);
    }
}

BOOL CALLBACK collect(HWND window, LPARAM list) {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
    return TRUE;
}

std::vector<HWND> descendants(HWND parent) {
    std::vector<HWND> windows;
    EnumChildWindows(parent, collect, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

int pages(HWND main) {
    for (const HWND window : descendants(main)) {
        if (className(window) == WC_TABCONTROLW) {
            std::printf("current %d\n",
                        static_cast<int>(SendMessageW(window, TCM_GETCURSEL, 0, 0)));
        }
    }
    for (const HWND page : descendants(main)) {
        if (className(page) != L"QuorvellPage" || !IsWindowVisible(page)) {
            continue;
        }
        const int index = GetDlgCtrlID(page);
        std::printf("%d\t-\t-\n", index);
        for (const HWND control : descendants(page)) {
            if (IsWindowVisible(control)) {
                std::printf("%d\t%s\t%s\n", index, utf8(className(control)).c_str(),
                            utf8(windowText(control)).c_str());
            }
        }
    }
    return 0;
}

int controlCentre(HWND main, const std::wstring& caption) {
    for (const HWND control : descendants(main)) {
        if (IsWindowVisible(control) && windowText(control) == caption) {
            RECT area{};
            GetWindowRect(control, &area);
            std::printf("%ld %ld\n", (area.left + area.right) / 2, (area.top + area.bottom) / 2);
            return 0;
        }
    }
    return 1;
}

LONGLONG millisecondsSince(const LARGE_INTEGER& start) {
    LARGE_INTEGER frequency{}, now{};
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&now);
    return (now.QuadPart - start.QuadPart) * 1000 / frequency.QuadPart;
}

// A real click, through the system's input queue, as the mouse makes it.
void clickAt(int x, int y) {
    SetCursorPos(x, y);
    INPUT clicks[2] = {};
    clicks[0].type = clicks[1].type = INPUT_MOUSE;
    clicks[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    clicks[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, clicks, sizeof(INPUT));
}

int clickAndWatch(HWND main, const std::wstring& caption, const std::wstring& notice) {
    HWND target = nullptr;
    for (const HWND control : descendants(main)) {
        if (IsWindowVisible(control) && windowText(control) == caption) {
            target = control;
            break;
        }
    }
    if (!target) {
        std::fprintf(stderr, "quorvell_probe: no visible control %s\n", utf8(caption).c_str());
        return 1;
    }
    RECT area{};
    GetWindowRect(target, &area);
    LARGE_INTEGER clicked{};
    QueryPerformanceCounter(&clicked);
    clickAt((area.left + area.right) / 2, (area.top + area.bottom) / 2);
    HWND window = nullptr;
    while (!(window = visibleWindow(&notice))) {
        if (millisecondsSince(clicked) > 5000) {
            std::printf("not shown\n");
            return 2;
        }
        Sleep(1);
    }
    const LONGLONG shownAt = millisecondsSince(clicked);
    while (IsWindow(window) && IsWindowVisible(window)) {
        if (millisecondsSince(clicked) > 10000) {
            std::printf("shown %lld closed never\n", shownAt);
            return 2;
        }
        Sleep(1);
    }
    std::printf("shown %lld closed %lld\n", shownAt, millisecondsSince(clicked));
    return 0;
}

int usage() {
    std::fprintf(stderr, "usage: quorvell_probe wait-window|close-window|window-rect|pages|"
                         "control-centre|click-and-watch|popup-menu ...\n");
    return 64;
}

} // namespace

int main() {
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::wstring> args(arguments, arguments + count);
    LocalFree(arguments);
    if (args.size() < 3) {
        return usage();
    }
    const std::wstring& command = args[1];
    if (command == L"popup-menu") {
        // The system's popup menus are windows of the class "#32768".
        const HWND menu =
            waitForWindow(nullptr, std::wcstoul(args[2].c_str(), nullptr, 10), L"#32768");
        if (!menu) {
            return 1;
        }
        RECT area{};
        GetWindowRect(menu, &area);
        std::printf("%ld %ld %ld %ld\n", area.left, area.top, area.right - area.left,
                    area.bottom - area.top);
        return 0;
    }
    const std::wstring& title = args[2];
    if (command == L"wait-window" && args.size() == 4) {
        return waitForWindow(&title, std::wcstoul(args[3].c_str(), nullptr, 10)) ? 0 : 1;
    }
    const HWND main = visibleWindow(&title);
    if (!main) {
        std::fprintf(stderr, "quorvell_probe: no visible window %s\n", utf8(title).c_str());
        return 1;
    }
    if (command == L"close-window") {
        PostMessageW(main, WM_CLOSE, 0, 0);
        for (int i = 0; i < 1000 && IsWindow(main); ++i) {
            Sleep(10);
        }
        return IsWindow(main) ? 1 : 0;
    }
    if (command == L"window-rect") {
        RECT area{};
        GetWindowRect(main, &area);
        std::printf("%ld %ld %ld %ld\n", area.left, area.top, area.right - area.left,
                    area.bottom - area.top);
        return 0;
    }
    if (command == L"pages") {
        return pages(main);
    }
    if (command == L"click-and-watch" && args.size() == 5) {
        return clickAndWatch(main, args[3], args[4]);
    }
    if (command == L"control-centre" && args.size() == 4) {
        return controlCentre(main, args[3]);
    }
    return usage();
}
