// The Windows dialogs on real boxes, driven from a timer of the test while each box runs its
// own loop: the answers, the texts, the box that ends itself, and the waits.

#include "BoxDriver.h"
#include "core/common/GbkCodec.h"
#include "win32/common/InputBoxDialog.h"
#include "win32/common/TimedMessageBox.h"
#include "win32/common/Win32Dialogs.h"
#include "win32/controls/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// One row: the message box style bits, the id of the button the driver presses, and the answer
// `messageBox` must return.
struct MessageCase {
    const char* name;
    int style;
    int pressed; // the button id the user presses
    int answer;  // what messageBox answers
};

class MessageBoxAnswers : public ::testing::TestWithParam<MessageCase> {};

} // namespace

TEST_P(MessageBoxAnswers, AnswerIsThePressedButtonAsTheProgramNumbersIt) {
    const MessageCase& row = GetParam();
    Win32Dialogs dialogs;
    Text title;
    // The driver's callback gets the box's handle while `messageBox` blocks in the box's own loop;
    // it reads the title and then presses the button.
    const BoxDriver driver([&](HWND box) {
        title = Window(box).text();
        clickChild(box, row.pressed);
    });
    // The answer is compared with MessageAnswer values, not with the pressed control id, so the
    // mapping from button ids to answers is checked for each style.
    EXPECT_EQ(dialogs.messageBox("是否要设置定时铃声？"_gbk, "提示："_gbk, row.style), row.answer);
    EXPECT_TRUE(driver.acted());
    EXPECT_EQ(title, "提示："_gbk);
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, MessageBoxAnswers,
    ::testing::Values(
        MessageCase{"ok_only", MessageStyle::Ok, IDOK, MessageAnswer::Ok},
        MessageCase{"ok_of_ok_cancel", MessageStyle::OkCancel, IDOK, MessageAnswer::Ok},
        MessageCase{"cancel", MessageStyle::OkCancel, IDCANCEL, MessageAnswer::Cancel},
        MessageCase{"retry", MessageStyle::AbortRetryIgnore, IDRETRY, MessageAnswer::Retry},
        MessageCase{"yes", MessageStyle::YesNo, IDYES, MessageAnswer::Yes},
        MessageCase{"no_with_warning_icon", MessageStyle::YesNo | MessageStyle::IconWarning, IDNO,
                    MessageAnswer::No}),
    [](const ::testing::TestParamInfo<MessageCase>& info) { return info.param.name; });

TEST(DialogsTest, MessageBoxWithoutTitleIsTitledInformationAndShowsItsText) {
    Win32Dialogs dialogs;
    Text title;
    HWND textControl = nullptr;
    const BoxDriver driver([&](HWND box) {
        title = Window(box).text();
        // `childWithText` finds a child whose text equals these bytes exactly, so a null result
        // means the text was altered or missing.
        textControl = childWithText(box, "真的要退出吗？"_gbk);
        clickChild(box, IDOK);
    });
    // An empty title is passed, and the box must show the default title "信息：".
    dialogs.messageBox("真的要退出吗？"_gbk, {}, MessageStyle::Ok);
    EXPECT_EQ(title, "信息："_gbk);
    EXPECT_NE(textControl, nullptr) << "the text stands in the box byte for byte";
}

// The question before closing with unsaved notes: three buttons of the caller's own captions,
// answered by their index; closing the box answers the last.
TEST(DialogsTest, ChoiceBoxShowsTheCallersButtonsAndAnswersTheIndexPressed) {
    const std::vector<Text> buttons{"保存并退出"_gbk, "不保存退出"_gbk, "取消"_gbk};
    // Each round builds a new dialogs object and a new driver, so one round's box or captures
    // cannot leak into the next.
    for (const int pressed : {IDYES, IDNO, IDCANCEL}) {
        Win32Dialogs dialogs;
        std::vector<Text> shown;
        Text title;
        const BoxDriver driver([&](HWND box) {
            title = Window(box).text();
            for (const int id : {IDYES, IDNO, IDCANCEL}) {
                shown.push_back(childText(box, id));
            }
            clickChild(box, pressed);
        });
        const int answer = dialogs.choiceBox("笔记已修改，尚未保存。退出前要保存吗？"_gbk,
                                             "提示信息："_gbk, buttons);
        // IDYES gives 0, IDNO gives 1 and IDCANCEL gives 2, the index of the caller's caption on
        // that button.
        EXPECT_EQ(answer, pressed == IDYES ? 0 : pressed == IDNO ? 1 : 2) << pressed;
        EXPECT_EQ(shown, buttons);
        EXPECT_EQ(title, "提示信息："_gbk);
    }
    Win32Dialogs dialogs;
    // Posting WM_CLOSE dismisses the box without pressing any button, which must answer the last
    // index, 2.
    const BoxDriver closer([](HWND box) { PostMessageA(box, WM_CLOSE, 0, 0); });
    EXPECT_EQ(dialogs.choiceBox("x", "y", buttons), 2) << "closing answers the last button";
}

TEST(DialogsTest, MessageBoxIsModalToEveryWindowOfTheProgram) {
    Win32Dialogs dialogs;
    // A second top-level window of this thread, which the box must disable while it is open.
    const HWND other = CreateWindowExA(0, "STATIC", "other", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 100,
                                       100, nullptr, nullptr, nullptr, nullptr);
    bool otherEnabledMeanwhile = true;
    const BoxDriver driver([&](HWND box) {
        // This is sampled inside the driver, while the box is still up.
        otherEnabledMeanwhile = IsWindowEnabled(other) != FALSE;
        clickChild(box, IDOK);
    });
    dialogs.messageBox("x", "y", MessageStyle::Ok);
    EXPECT_FALSE(otherEnabledMeanwhile);
    // The window must be enabled again once the box closes.
    EXPECT_TRUE(IsWindowEnabled(other)) << "enabled again once the box closed";
    DestroyWindow(other);
}

TEST(DialogsTest, InputBoxOkStoresTheEnteredText) {
    Win32Dialogs dialogs;
    Text title, prompt, okCaption, cancelCaption;
    const BoxDriver driver([&](HWND box) {
        title = Window(box).text();
        prompt = childText(box, InputBoxIds::Prompt);
        okCaption = childText(box, InputBoxIds::Ok);
        cancelCaption = childText(box, InputBoxIds::Cancel);
        // The field's text is checked from inside the driver, before the driver types into it.
        EXPECT_EQ(childText(box, InputBoxIds::Entry), "") << "the field starts empty";
        // The text is set through the edit control directly, as typing would leave it, before OK
        // is pressed.
        Window(GetDlgItem(box, InputBoxIds::Entry)).setText("起床"_gbk);
        clickChild(box, InputBoxIds::Ok);
    });
    // The value starts as "old" so the test can see that OK overwrites it.
    Text value = "old";
    EXPECT_TRUE(dialogs.inputBox("请输入提醒内容"_gbk, "提示闹钟"_gbk, value));
    EXPECT_EQ(value, "起床"_gbk);
    EXPECT_EQ(title, "提示闹钟"_gbk);
    EXPECT_EQ(prompt, "请输入提醒内容"_gbk);
    EXPECT_EQ(okCaption, "确认输入(&O)"_gbk);
    EXPECT_EQ(cancelCaption, "取消(&C)"_gbk);
}

TEST(DialogsTest, InputBoxOkWithAnEmptyFieldStoresTheEmptyText) {
    Win32Dialogs dialogs;
    Text shownInitial;
    const BoxDriver driver([&](HWND box) {
        shownInitial = childText(box, InputBoxIds::Entry);
        Window(GetDlgItem(box, InputBoxIds::Entry)).setText({});
        clickChild(box, InputBoxIds::Ok);
    });
    Text value = "old";
    // The fourth argument is the text the field starts with; clearing it and pressing OK must
    // store the empty text and still return true.
    EXPECT_TRUE(dialogs.inputBox("p", "t", value, "初始"_gbk));
    EXPECT_EQ(shownInitial, "初始"_gbk);
    EXPECT_EQ(value, "");
}

// `close` is a plain function pointer, so the captureless lambdas in the rows below convert to it.
struct InputCloseCase {
    const char* name;
    void (*close)(HWND box);
};

class InputBoxClosing : public ::testing::TestWithParam<InputCloseCase> {};

TEST_P(InputBoxClosing, StoresNothingAndAnswersFalse) {
    Win32Dialogs dialogs;
    Text title;
    const BoxDriver driver([&](HWND box) {
        title = Window(box).text();
        Window(GetDlgItem(box, InputBoxIds::Entry)).setText("typed");
        GetParam().close(box);
    });
    Text value = "kept";
    // Both ways of closing must return false and leave `value` as "kept", even though the field
    // held "typed".
    EXPECT_FALSE(dialogs.inputBox("p", {}, value));
    EXPECT_EQ(value, "kept");
    EXPECT_EQ(title, "请输入："_gbk) << "an empty title shows as the default";
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, InputBoxClosing,
    ::testing::Values(
        InputCloseCase{"cancel_button", [](HWND box) { clickChild(box, InputBoxIds::Cancel); }},
        InputCloseCase{"close_box", [](HWND box) { PostMessageA(box, WM_CLOSE, 0, 0); }}),
    [](const ::testing::TestParamInfo<InputCloseCase>& info) { return info.param.name; });

TEST(TimedMessageBoxTest, EndsItselfAtItsTimeAndAnswersTimedOut) {
    const DWORD start = GetTickCount();
    // No owner is passed, and the box must end by itself after 120 ms.
    const int answer = showTimedMessageBox(nullptr, "设置铃声成功"_gbk, "设置提醒："_gbk,
                                           MessageStyle::IconInformation, 120);
    const DWORD elapsed = GetTickCount() - start;
    EXPECT_EQ(answer, TimedAnswer::TimedOut);
    // `elapsed` must be at least 120 ms; the upper bound allows a full second of slack for timer
    // and scheduling delays.
    EXPECT_GE(elapsed, 120u) << "never before its time";
    EXPECT_LT(elapsed, 120u + 1000u);
    // No dialog of this thread may remain after the call returns.
    EXPECT_EQ(findThreadDialog(), nullptr);
}

TEST(TimedMessageBoxTest, PressedButtonAnswersItsCode) {
    const BoxDriver driver([](HWND box) { clickChild(box, IDCANCEL); });
    // With a 60-second limit only the click can end the box, and the answer is the raw IDCANCEL
    // code.
    EXPECT_EQ(showTimedMessageBox(nullptr, "x", "y", MessageStyle::OkCancel, 60'000), IDCANCEL);
}

TEST(TimedMessageBoxTest, BoxShownWhileAnotherIsOpenEndsItselfAndOnlyItself) {
    int innerAnswer = 0;
    bool outerOpenAfterInner = false;
    // A second timed box is opened from inside the first. Its 50 ms timeout must end only that
    // inner box, after which the outer box is closed with OK.
    const BoxDriver driver([&](HWND outer) {
        innerAnswer =
            showTimedMessageBox(nullptr, "取消铃声成功"_gbk, "取消提醒"_gbk, MessageStyle::Ok, 50);
        // The outer box must still exist and be visible after the inner one has timed out.
        outerOpenAfterInner = IsWindow(outer) && IsWindowVisible(outer);
        clickChild(outer, IDOK);
    });
    EXPECT_EQ(showTimedMessageBox(nullptr, "outer", "outer", MessageStyle::Ok, 60'000), IDOK);
    EXPECT_EQ(innerAnswer, TimedAnswer::TimedOut);
    EXPECT_TRUE(outerOpenAfterInner);
}

namespace {

// A window that counts the messages it was sent through the queue.
struct CountingWindow {
    // The window procedure is a plain function, so the count lives in the static `received`, where
    // the procedure can reach it.
    static LRESULT CALLBACK count(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_APP + 3) {
            ++received;
            return 0;
        }
        return DefWindowProcA(window, message, wParam, lParam);
    }
    CountingWindow() {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = &CountingWindow::count;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "QuorvellCounting";
        // A later fixture's registration of the same class fails while the class is still
        // registered, and its window is then created from the earlier registration.
        RegisterClassA(&windowClass);
        // A message-only window has no display but still receives posted messages.
        window = CreateWindowExA(0, "QuorvellCounting", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                 nullptr, nullptr);
        // `received` is static and outlives each fixture, so it is reset for every test.
        received = 0;
    }
    ~CountingWindow() { DestroyWindow(window); }
    HWND window;
    static inline int received = 0;
};

double threadCpuMs() {
    FILETIME created, exited, kernel, user;
    GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user);
    const auto ms = [](const FILETIME& time) {
        // FILETIME counts 100 ns units, so dividing by 10,000 gives milliseconds; for example,
        // 50,000,000 units come to 5000 ms.
        return ((static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime) /
               10'000.0;
    };
    return ms(kernel) + ms(user);
}

} // namespace

TEST(WaitWithEventsTest, DispatchesWhileWaitingAndSleepsBetweenMessages) {
    Win32Dialogs dialogs;
    const CountingWindow counter;
    // The processor time a wait costs, the least of three: a spinning wait costs about its whole
    // length every time, while a sleeping one costs little but for what a loaded machine adds
    // now and then.
    double leastCpu = 1e9;
    for (int round = 1; round <= 3; ++round) {
        // One message is posted per round, so after round n the window must have received n in
        // total.
        PostMessageA(counter.window, WM_APP + 3, 0, 0);
        const double cpuBefore = threadCpuMs();
        const DWORD start = GetTickCount();
        dialogs.waitWithEvents(200);
        const DWORD elapsed = GetTickCount() - start;
        // Only the cheapest of the three rounds counts, which keeps one round slowed by a loaded
        // machine from failing the test.
        leastCpu = std::min(leastCpu, threadCpuMs() - cpuBefore);
        EXPECT_EQ(CountingWindow::received, round);
        // The elapsed time must be strictly above 200 ms.
        EXPECT_GT(elapsed, 200u) << "returns once the counter has passed the call's value plus 200";
    }
    // A wait that spins would use about 200 ms of processor time per round, so under 60 ms shows
    // that it sleeps between messages.
    EXPECT_LT(leastCpu, 60.0) << "a wait sleeps between messages instead of spinning";
}

TEST(WaitWithEventsTest, ZeroOrLessReturnsAtOnceWithoutDispatching) {
    Win32Dialogs dialogs;
    const CountingWindow counter;
    PostMessageA(counter.window, WM_APP + 3, 0, 0);
    // Zero and a negative length both return at once without dispatching, so the posted message
    // stays queued until `pumpPendingMessages` handles it.
    dialogs.waitWithEvents(0);
    dialogs.waitWithEvents(-5);
    EXPECT_EQ(CountingWindow::received, 0);
    dialogs.pumpPendingMessages();
    EXPECT_EQ(CountingWindow::received, 1);
}

TEST(WaitWithEventsTest, QuitMessageEndsTheWaitAndStaysForTheOuterLoop) {
    Win32Dialogs dialogs;
    // The quit request is already queued before the wait starts, so a 5-second wait must end well
    // inside 2 seconds and leave WM_QUIT for the outer loop.
    PostQuitMessage(7);
    const DWORD start = GetTickCount();
    dialogs.waitWithEvents(5000);
    EXPECT_LT(GetTickCount() - start, 2000u);
    MSG message{};
    ASSERT_TRUE(PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(message.wParam, 7u);
}

// The choice box: the caller's captions on the buttons, left to right, and the index of the
// one pressed; closing answers the last.
struct ChoiceCase {
    // Captions are UTF-8 and are converted to GBK by the test. A `pressed` value of IDCLOSE means
    // the box is closed instead of clicked.
    const char* name;
    std::vector<const char*> buttons;
    int pressed; // the button id the user presses
    int answer;
};

class ChoiceBoxAnswers : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(ChoiceBoxAnswers, ButtonsCarryTheCaptionsAndAnswerTheirIndex) {
    const ChoiceCase& row = GetParam();
    std::vector<Text> buttons;
    for (const char* caption : row.buttons) {
        buttons.push_back(gbkFromUtf8(caption));
    }
    Win32Dialogs dialogs;
    Text title;
    std::vector<bool> captionShown;
    const BoxDriver driver([&](HWND box) {
        title = Window(box).text();
        for (const Text& caption : buttons) {
            captionShown.push_back(childWithText(box, caption) != nullptr);
        }
        // IDCLOSE is used here only as a marker for closing with WM_CLOSE rather than pressing a
        // button.
        if (row.pressed == IDCLOSE) {
            PostMessageA(box, WM_CLOSE, 0, 0);
        } else {
            clickChild(box, row.pressed);
        }
    });
    EXPECT_EQ(
        dialogs.choiceBox("笔记已修改，尚未保存。退出前要保存吗？"_gbk, "提示信息："_gbk, buttons),
        row.answer);
    EXPECT_TRUE(driver.acted());
    EXPECT_EQ(title, "提示信息："_gbk);
    // Every caption must appear on some child of the box.
    EXPECT_EQ(captionShown, std::vector<bool>(buttons.size(), true));
}

// With three buttons, IDYES, IDNO and IDCANCEL answer 0, 1 and 2; with two, IDOK answers 0;
// closing answers the last index (2 or 1); a lone button pressed with IDOK answers 0.
INSTANTIATE_TEST_SUITE_P(
    Dialogs, ChoiceBoxAnswers,
    ::testing::Values(ChoiceCase{"first_of_three", {"保存", "不保存", "取消"}, IDYES, 0},
                      ChoiceCase{"second_of_three", {"保存", "不保存", "取消"}, IDNO, 1},
                      ChoiceCase{"last_of_three", {"保存", "不保存", "取消"}, IDCANCEL, 2},
                      ChoiceCase{"closed_three", {"保存", "不保存", "取消"}, IDCLOSE, 2},
                      ChoiceCase{"first_of_two", {"继续", "放弃"}, IDOK, 0},
                      ChoiceCase{"closed_two", {"继续", "放弃"}, IDCLOSE, 1},
                      ChoiceCase{"only_one", {"知道了"}, IDOK, 0}),
    [](const ::testing::TestParamInfo<ChoiceCase>& info) { return info.param.name; });

TEST(DialogsTest, ChoiceBoxWithoutButtonsShowsNothing) {
    // An empty button list returns -1 without showing a box, which is why no driver is set up.
    EXPECT_EQ(Win32Dialogs().choiceBox("x", "y", {}), -1);
}

TEST(DialogsTest, OpenFileDialogCancelledGivesTheCurrentNameBack) {
    Win32Dialogs dialogs;
    char folder[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, folder);
    const BoxDriver driver([](HWND box) { PostMessageA(box, WM_COMMAND, IDCANCEL, 0); }, 15000);
    // Cancelling must give back exactly the name the dialog was opened with.
    EXPECT_EQ(dialogs.openFileDialog("C:\\notes\\笔记.txt"_gbk), "C:\\notes\\笔记.txt"_gbk);
    EXPECT_TRUE(driver.acted());
    char after[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, after);
    // An open-file dialog can change the process's current folder while browsing, so the folder is
    // compared before and after the call.
    EXPECT_STREQ(after, folder) << "the working folder stays";
}
