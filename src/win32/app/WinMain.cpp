// Quorvell for Windows: a small desktop time assistant.

#include "core/chat/BuiltInChatbot.h"
#include "core/chat/ChatbotSettings.h"
#include "core/common/Clock.h"
#include "core/common/GbkCodec.h"
#include "core/common/ProgramPaths.h"
#include "core/common/ProgramState.h"
#include "core/settings/SkinLocation.h"
#include "win32/app/MainWindow.h"
#include "win32/app/ResourceIds.h"
#include "win32/app/SplashWindow.h"
#include "win32/batch/RecycleBin.h"
#include "win32/chat/WinHttpRequest.h"
#include "win32/common/FormTimer.h"
#include "win32/common/MessagePump.h"
#include "win32/common/ProgramFolders.h"
#include "win32/common/Win32Dialogs.h"
#include "win32/controls/Font.h"
#include "win32/power/Win32PowerService.h"
#include "win32/power/Win32SoundPlayer.h"

#include <windows.h>

#include <commctrl.h>

namespace {

// The skin library's preferred path, fixed when the program is built.
constexpr const char* kSkinDefaultPath = "D:\\Quorvell\\SkinH_EL.dll";

// Ends every loop of the program, the innermost first; WinMain then returns 0.
void endProgram() {
    PostQuitMessage(0);
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_TAB_CLASSES |
                                                       ICC_BAR_CLASSES | ICC_LISTVIEW_CLASSES |
                                                       ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);

    ProgramState state;
    const ProgramState::ReleaseAtEnd release(state);
    ProgramPaths paths;
    paths.programDir = programFolder();
    paths.systemLibraryDir = systemFolder();
    paths.skinDefaultPath = kSkinDefaultPath;
    paths.documentsDir = documentsFolder();
    paths.stateDir = localStateFolder();
    // Settled at start-up with no preferred path, and again when the main window is created.
    const Text startUpSkinPath = locateSkinLibrary(paths, Text());
    SystemClock clock;
    const Font dialogFont("微软雅黑"_gbk, 12);
    Win32Dialogs dialogs(dialogFont.handle());
    WindowTimerHost timers;
    // The only real power service of the program: every test uses a recording fake.
    Win32PowerService power;
    Win32SoundPlayer sound(&programClip);
    RecycleBin recycleBin;
    const auto trayIcon = static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(IDI_PROGRAM),
                                                        IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                        GetSystemMetrics(SM_CYSMICON), LR_SHARED));

    SplashWindow splash(dialogs, timers, [&] {
        {
            MainWindow window(
                {.dialogs = dialogs,
                 .clock = clock,
                 .state = state,
                 .timers = timers,
                 .power = power,
                 .sound = sound,
                 .endProgram = &endProgram,
                 .icon = trayIcon,
                 .chatEndpoint = chatbotEndpointWithUserSettings(builtInChatbotEndpoint()),
                 .makeChatRequest = makeWinHttpRequest,
                 .paths = paths,
                 .skinLibraryPath = startUpSkinPath,
                 .trash = &recycleBin});
            window.offerRecoveredNotes();
            window.runModal();
            // However the window's loop ended, notes the user did not give up are kept.
            window.keepUnsavedNotes();
        }
        // The window and its pages are gone first: whatever their ends still dispatch, the
        // quit message below comes after it and reaches every loop.
        // Closing the main window, by Esc or the system's close, ends the program as its exit
        // command does.
        endProgram();
    });

    MSG message{};
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        dispatchProgramMessage(message);
    }
    return 0;
}
