/*
 * Registers each program window class on first use and routes every message of the window to the
 * object that created it. createWindow passes `this` as the creation parameter. dispatch stores it
 * in GWLP_USERDATA at WM_NCCREATE and calls the virtual handleMessage for each message. It
 * detaches the object after WM_NCDESTROY. The destructor clears the pointer first, so the messages
 * of destruction get only the default handling.
 */
#include "win32/controls/ProgramWindow.h"

namespace {

bool registerClassOnce(const char* className, HBRUSH background, WNDPROC procedure) {
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSEXA existing{};
    existing.cbSize = sizeof existing;
    // A name that is already registered is reused as it stands, so the background and procedure of
    // any later call are ignored.
    if (GetClassInfoExA(instance, className, &existing)) {
        return true;
    }
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)); // IDC_ARROW
    windowClass.hbrBackground = background;
    windowClass.lpszClassName = className;
    // The program's icon, where the program carries one (resource 1).
    windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(1));
    return RegisterClassExA(&windowClass) != 0;
}

} // namespace

ProgramWindow::~ProgramWindow() {
    if (window_) {
        // The window outlives nothing it reports to.
        SetWindowLongPtrA(window_.handle(), GWLP_USERDATA, 0);
        DestroyWindow(window_.handle());
    }
}

bool ProgramWindow::createWindow(const char* className, const Text& title, DWORD style,
                                 DWORD exStyle, const FormRect& place, HWND parent, int id,
                                 HBRUSH background) {
    if (!registerClassOnce(className, background, &ProgramWindow::dispatch)) {
        return false;
    }
    // A top-level window's menu argument would be taken as a menu handle, so the id goes there
    // only for a child.
    HMENU childId =
        (style & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)) : nullptr;
    const HWND created = CreateWindowExA(exStyle, className, title.c_str(), style, place.left,
                                         place.top, place.width, place.height, parent, childId,
                                         GetModuleHandleA(nullptr), this);
    return created != nullptr;
}

LRESULT ProgramWindow::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window_.handle(), message, wParam, lParam);
}

LRESULT CALLBACK ProgramWindow::dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // WM_NCCREATE is where the creation parameter first arrives; any message before it finds no
    // pointer and gets the default handling below.
    if (message == WM_NCCREATE) {
        auto* self = static_cast<ProgramWindow*>(
            reinterpret_cast<const CREATESTRUCTA*>(lParam)->lpCreateParams);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        self->window_.attach(window);
    }
    auto* self = reinterpret_cast<ProgramWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (!self) {
        return DefWindowProcA(window, message, wParam, lParam);
    }
    if (message == WM_NCDESTROY) {
        // The object still sees WM_NCDESTROY, then is detached, so window_ holds no handle of a
        // destroyed window.
        const LRESULT result = self->handleMessage(message, wParam, lParam);
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        self->window_.attach(nullptr);
        return result;
    }
    return self->handleMessage(message, wParam, lParam);
}
