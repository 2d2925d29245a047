// The batch page as the program holds it: page 1 of the main window, its drops coming through
// the main window's page control, its deletions going into the Recycle Bin.

#include "FakeClock.h"
#include "FakeServices.h"
#include "RecordingDialogs.h"
#include "RecordingTimerHost.h"
#include "TestFolder.h"
#include "core/batch/BatchOperations.h"
#include "core/common/ProgramState.h"
#include "win32/app/MainWindow.h"
#include "win32/batch/BatchPage.h"
#include "win32/batch/RecycleBin.h"

#include <shlobj.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The page as the program holds it: page 1 of the main window, with the Recycle Bin.
TEST(BatchPageInMainWindow, dropsOnThePageControlAndDeletionsIntoTheRecycleBin) {
    RecordingDialogs dialogs;
    FakeClock clock;
    ProgramState state;
    RecordingTimerHost timers;
    FakePowerService power;
    FakeSoundPlayer sound;
    RecycleBin recycleBin;
    MainWindow window({.dialogs = dialogs,
                       .clock = clock,
                       .state = state,
                       .timers = timers,
                       .power = power,
                       .sound = sound,
                       .endProgram = [] {},
                       .trash = &recycleBin});
    BatchPage& page = window.batchPage();
    EXPECT_EQ(&window.page(Page::Batch), &page);
    // The creation sequence hid the progress display.
    EXPECT_EQ(GetWindowLongA(page.进度条1.handle(), GWL_STYLE) & WS_VISIBLE, 0);
    window.showPage(Page::Batch);

    const TestFolder folder;
    folder.write("a.txt", "A");
    folder.write("keep.md", "K");
    const std::string name = folder / "a.txt";
    std::string names = name + std::string(2, '\0');
    const HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + names.size());
    auto* header = static_cast<DROPFILES*>(GlobalLock(memory));
    header->pFiles = sizeof(DROPFILES);
    std::memcpy(reinterpret_cast<char*>(header) + sizeof(DROPFILES), names.data(), names.size());
    GlobalUnlock(memory);
    SendMessageA(window.选择夹2.handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0);
    EXPECT_EQ(page.编辑框1.text(), folder.path() + "\\");

    page.组合框1.setCurrent(static_cast<int>(BatchOperation::DeleteFiles));
    page.按钮8.send(BM_CLICK);
    EXPECT_EQ(folder.names(), std::vector<Text>{"keep.md"});
    EXPECT_EQ(page.进度条1.position(), 1000);
    EXPECT_TRUE(dialogs.calls.empty());
}

} // namespace
