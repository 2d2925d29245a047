#include "skinlib/win32/ThreadLook.h"

#include "skinlib/SkinPalette.h"

#include <commctrl.h>
#include <uxtheme.h>

#include <cstring>

namespace {

constexpr UINT_PTR kSubclassId = 0x5348454C;
// Window properties that keep a list view's own colours while a scheme is in force.
constexpr const char* kSavedProperty = "SkinH_EL.saved";
constexpr const char* kBackgroundProperty = "SkinH_EL.background";
constexpr const char* kTextProperty = "SkinH_EL.text";
constexpr const char* kTextBackgroundProperty = "SkinH_EL.textBackground";

// The scheme in force, read by the subclass of every window: hook and subclass procedures are
// plain functions, and the library restyles one thread.
struct InForce {
    bool active = false;
    WindowColours colours{};
    HBRUSH window = nullptr;
    HBRUSH base = nullptr;
    HBRUSH button = nullptr;
};
InForce inForce;

COLORREF colourOf(const SkinScheme& scheme, SkinColourRole role, int systemColour) {
    const auto colour = skinColour(scheme, SkinColourGroup::Active, role);
    return colour ? RGB(colour->red, colour->green, colour->blue) : GetSysColor(systemColour);
}

bool hasClass(HWND window, const char* name) {
    char className[64] = {};
    GetClassNameA(window, className, sizeof className);
    return lstrcmpiA(className, name) == 0;
}

// The system's own controls draw their backgrounds themselves, from the brushes their
// parents answer; the program's own windows (and a tab control's empty area) are filled here.
bool fillsOwnBackground(HWND window) {
    char className[64] = {};
    GetClassNameA(window, className, sizeof className);
    if (className[0] == '#') { // dialogs, menus: their colours come from WM_CTLCOLORDLG
        return false;
    }
    for (const char* control :
         {"Button", "Static", "Edit", "ComboBox", "ComboLBox", "ListBox", "ScrollBar", WC_LISTVIEWA,
          WC_HEADERA, PROGRESS_CLASSA, TRACKBAR_CLASSA, TOOLTIPS_CLASSA, UPDOWN_CLASSA,
          "ToolbarWindow32", "msctls_statusbar32", "RichEdit20A", "IME"}) {
        if (lstrcmpiA(className, control) == 0) {
            return false;
        }
    }
    return true;
}

// A group box, check box or radio button drawn by a visual style takes its caption's colour
// from the style, whatever its parent answers: while a scheme is in force it is drawn the
// classic way, which takes the parent's colours.
bool drawsThemedCaption(HWND window) {
    if (!hasClass(window, "Button")) {
        return false;
    }
    switch (GetWindowLongA(window, GWL_STYLE) & BS_TYPEMASK) {
    case BS_GROUPBOX:
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
        return true;
    default:
        return false;
    }
}

// List views and progress bars keep colours of their own instead of asking their parent.
void restyleControl(HWND window) {
    if (drawsThemedCaption(window)) {
        if (inForce.active) {
            // Empty names turn the style off on Windows; Wine refuses empty names, but takes
            // a class list that names no part of any style.
            SetWindowTheme(window, L"", L"");
            if (GetWindowTheme(window)) {
                SetWindowTheme(window, nullptr, L"SkinH_EL");
            }
        } else {
            SetWindowTheme(window, nullptr, nullptr);
        }
    } else if (hasClass(window, WC_LISTVIEWA)) {
        if (inForce.active) {
            if (!GetPropA(window, kSavedProperty)) {
                SetPropA(
                    window, kBackgroundProperty,
                    reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(ListView_GetBkColor(window))));
                SetPropA(
                    window, kTextProperty,
                    reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(ListView_GetTextColor(window))));
                SetPropA(window, kTextBackgroundProperty,
                         reinterpret_cast<HANDLE>(
                             static_cast<UINT_PTR>(ListView_GetTextBkColor(window))));
                SetPropA(window, kSavedProperty, reinterpret_cast<HANDLE>(1));
            }
            ListView_SetBkColor(window, inForce.colours.base);
            ListView_SetTextColor(window, inForce.colours.text);
            ListView_SetTextBkColor(window, inForce.colours.base);
        } else if (GetPropA(window, kSavedProperty)) {
            const auto saved = [window](const char* name) {
                return static_cast<COLORREF>(reinterpret_cast<UINT_PTR>(RemovePropA(window, name)));
            };
            ListView_SetBkColor(window, saved(kBackgroundProperty));
            ListView_SetTextColor(window, saved(kTextProperty));
            ListView_SetTextBkColor(window, saved(kTextBackgroundProperty));
            RemovePropA(window, kSavedProperty);
        }
    } else if (hasClass(window, PROGRESS_CLASSA)) {
        SendMessageA(window, PBM_SETBKCOLOR, 0,
                     static_cast<LPARAM>(inForce.active ? inForce.colours.base : CLR_DEFAULT));
        SendMessageA(window, PBM_SETBARCOLOR, 0,
                     static_cast<LPARAM>(inForce.active ? inForce.colours.highlight : CLR_DEFAULT));
    }
}

LRESULT colourAnswer(HDC dc, COLORREF text, COLORREF background, HBRUSH brush) {
    SetTextColor(dc, text);
    SetBkColor(dc, background);
    SetBkMode(dc, OPAQUE);
    return reinterpret_cast<LRESULT>(brush);
}

LRESULT CALLBACK skinnedWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                               UINT_PTR subclassId, DWORD_PTR) {
    const WindowColours& colours = inForce.colours;
    const auto dc = reinterpret_cast<HDC>(wParam);
    if (inForce.active) {
        switch (message) {
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORDLG:
            return colourAnswer(dc, colours.windowText, colours.window, inForce.window);
        case WM_CTLCOLORBTN:
            return colourAnswer(dc, colours.buttonText, colours.button, inForce.button);
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
            return colourAnswer(dc, colours.text, colours.base, inForce.base);
        case WM_ERASEBKGND:
            if (fillsOwnBackground(window)) {
                RECT area{};
                GetClientRect(window, &area);
                FillRect(dc, &area, inForce.window);
                return 1;
            }
            break;
        default:
            break;
        }
    }
    switch (message) {
    case WM_CREATE: {
        // A list view takes colours only once it exists.
        const LRESULT created = DefSubclassProc(window, message, wParam, lParam);
        if (created != -1) {
            restyleControl(window);
        }
        return created;
    }
    case WM_NCDESTROY:
        RemoveWindowSubclass(window, skinnedWindow, subclassId);
        break;
    default:
        break;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

void subclass(HWND window) {
    DWORD_PTR data = 0;
    if (!GetWindowSubclass(window, skinnedWindow, kSubclassId, &data)) {
        SetWindowSubclass(window, skinnedWindow, kSubclassId, 0);
    }
}

BOOL CALLBACK restyleChild(HWND window, LPARAM) {
    subclass(window);
    restyleControl(window);
    return TRUE;
}

BOOL CALLBACK restyleTopLevel(HWND window, LPARAM) {
    subclass(window);
    restyleControl(window);
    EnumChildWindows(window, restyleChild, 0);
    RedrawWindow(window, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    return TRUE;
}

// Every window the thread creates from now on, before it receives its first message.
LRESULT CALLBACK windowCreated(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND) {
        subclass(reinterpret_cast<HWND>(wParam));
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

void deleteBrushes(InForce& state) {
    for (HBRUSH* brush : {&state.window, &state.base, &state.button}) {
        if (*brush) {
            DeleteObject(*brush);
            *brush = nullptr;
        }
    }
}

} // namespace

WindowColours windowColoursOf(const SkinScheme& scheme) {
    return {colourOf(scheme, SkinColourRole::Window, COLOR_BTNFACE),
            colourOf(scheme, SkinColourRole::WindowText, COLOR_WINDOWTEXT),
            colourOf(scheme, SkinColourRole::Base, COLOR_WINDOW),
            colourOf(scheme, SkinColourRole::Text, COLOR_WINDOWTEXT),
            colourOf(scheme, SkinColourRole::Button, COLOR_BTNFACE),
            colourOf(scheme, SkinColourRole::ButtonText, COLOR_BTNTEXT),
            colourOf(scheme, SkinColourRole::Highlight, COLOR_HIGHLIGHT),
            colourOf(scheme, SkinColourRole::HighlightedText, COLOR_HIGHLIGHTTEXT)};
}

ThreadLook::~ThreadLook() {
    if (hook_) {
        UnhookWindowsHookEx(hook_);
    }
}

void ThreadLook::apply(const WindowColours& colours) {
    if (!hook_) {
        hook_ = SetWindowsHookExA(WH_CBT, windowCreated, nullptr, thread_);
    }
    // The brushes of the scheme before stay valid until every window has the new ones.
    InForce before = inForce;
    inForce.active = true;
    inForce.colours = colours;
    inForce.window = CreateSolidBrush(colours.window);
    inForce.base = CreateSolidBrush(colours.base);
    inForce.button = CreateSolidBrush(colours.button);
    restyleAll();
    deleteBrushes(before);
}

void ThreadLook::restoreOwn() {
    if (!inForce.active) {
        return;
    }
    inForce.active = false;
    restyleAll();
    deleteBrushes(inForce);
}

void ThreadLook::restyleAll() const {
    EnumThreadWindows(thread_, restyleTopLevel, 0);
}
