#pragma once
// Page 1, "批量操作": batch file operations over one folder, with a progress bar. The page binds
// its controls to the batch engine of the core, as the page of the Linux build does.

#include "core/batch/BatchOperations.h"
#include "core/batch/BatchRunGate.h"
#include "core/common/Text.h"
#include "win32/common/FormTimer.h"
#include "win32/controls/Button.h"
#include "win32/controls/ComboBox.h"
#include "win32/controls/Edit.h"
#include "win32/controls/FormPage.h"
#include "win32/controls/Label.h"
#include "win32/controls/ProgressBar.h"

#include <memory>
#include <optional>
#include <vector>

class Clock;
class Dialogs;
class Trash;

// Control ids of the page, for whoever drives it by its messages.
namespace BatchPageIds {
constexpr int 组合框1 = 401;
constexpr int 标签1 = 402;
constexpr int 编辑框1 = 403;
constexpr int 标签2 = 404;
constexpr int 编辑框2 = 405;
constexpr int 标签3 = 406;
constexpr int 编辑框3 = 407;
constexpr int 标签4 = 408;
constexpr int 编辑框4 = 409;
constexpr int 按钮8 = 410;
constexpr int 标签进度条 = 411;
constexpr int 进度条1 = 412;
} // namespace BatchPageIds

class BatchPage : public FormPage {
public:
    // Deleted files go to `trash`; with none they are deleted for good. The timers tick on
    // `timers`; `clock` paces how often a listing lets events through.
    BatchPage(HWND pageControl, HFONT font, Dialogs& dialogs, const Clock& clock, Trash* trash,
              FormTimerHost& timers);
    ~BatchPage() override;

    // Duties of the main window's creation: files dropped anywhere on `pageControl` (any page,
    // any control on it) arrive here; the progress display starts hidden.
    void registerDropTarget(HWND pageControl);
    void resetProgressDisplay();

    // The paths of a drop, in the order given, as they fill the folder box.
    void fillFolderFromDrop(const std::vector<Text>& paths);

    ComboBox 组合框1;
    Label 标签1;
    Edit 编辑框1;
    Label 标签2;
    Edit 编辑框2;
    Label 标签3;
    Edit 编辑框3;
    Label 标签4;
    Edit 编辑框4;
    Button 按钮8;
    Label 标签进度条;
    ProgressBar 进度条1;

    Win32FormTimer 时钟5; // relabels the page
    Win32FormTimer 时钟8; // hides the progress bar after a run

protected:
    bool handleControl(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    class Fields;

    static LRESULT CALLBACK folderBoxMessage(HWND box, UINT message, WPARAM wParam, LPARAM lParam,
                                             UINT_PTR subclassId, DWORD_PTR data);
    static LRESULT CALLBACK pageControlMessage(HWND control, UINT message, WPARAM wParam,
                                               LPARAM lParam, UINT_PTR subclassId, DWORD_PTR data);

    // The operation the chooser holds now; none when no item is chosen.
    std::optional<BatchOperation> chosenOperation() const;
    void relabel();
    void chooseFolderByDialog();
    void runChosenOperation();
    void hideProgressDisplay();

    Dialogs& dialogs_;
    const Clock& clock_;
    Trash* trash_;
    std::unique_ptr<Fields> fields_;
    HWND dropArea_ = nullptr;
    // 通用对话框1 opens on the file chosen last time.
    Text dialogFileName_;
    // A run's listing lets events run, another click on 确认 among them: it does nothing.
    BatchRunGate runGate_;
    // The chooser's item the captions and rows were last set for: a tick that finds the same
    // one writes nothing.
    std::optional<int> labelledIndex_;
};
