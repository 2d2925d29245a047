#pragma once
// The first window: a "LOVE YOU" title fading from red to white, five moving dots, and a
// status line stepping through five texts before the main window opens.

#include "core/app/SplashMotion.h"
#include "win32/common/FormTimer.h"
#include "win32/controls/Font.h"
#include "win32/controls/Label.h"
#include "win32/controls/ProgramWindow.h"

#include <array>
#include <functional>

class Win32Dialogs;

class SplashWindow : public ProgramWindow {
public:
    // Loads the window hidden, with both timers running. `openMainWindow` opens the main window
    // modally and returns when it has been closed.
    SplashWindow(Win32Dialogs& dialogs, FormTimerHost& timers,
                 std::function<void()> openMainWindow);

    // Tick of _初始化时钟: the fade routine. Nested runs share the fade level, so whether or
    // not a tick enters it again during its waits the end state is the same.
    void fadeTitle();
    // Tick of 时钟1: the dot step.
    void stepDotsOnce();
    // First activation: the status routine.
    void showStatusTexts();

    DotLefts dotLefts() const;
    COLORREF titleColour() const { return titleColour_; }

    std::array<Window, 5> 外形框{}; // 外形框1 … 外形框5
    Label 透明标签2;                // status line
    Label 透明标签1;                // title
    Win32FormTimer 时钟1;
    Win32FormTimer _初始化时钟;

    // Progress of the title's colour fade: 0 not started, kFadeEnd or more finished.
    int fadeLevel = 0;

protected:
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void setTitleColour(COLORREF colour);
    void makeVisible();
    void firstActivated();
    void close();

    Win32Dialogs& dialogs_;
    std::function<void()> openMainWindow_;
    Font statusFont_;
    Font titleFont_;
    HBRUSH black_;
    COLORREF titleColour_;
    bool activated_ = false;
    bool steppingStatus_ = false;
    bool handedOver_ = false;
};
