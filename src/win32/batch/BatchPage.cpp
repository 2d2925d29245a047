#include "win32/batch/BatchPage.h"

#include "core/batch/BatchOperations.h"
#include "core/batch/BatchPageRules.h"
#include "core/batch/PumpThrottle.h"
#include "core/common/Dialogs.h"
#include "core/common/GbkCodec.h"
#include "win32/app/FormPictures.h"

#include <commctrl.h>
#include <shellapi.h>

#include <array>

namespace {

constexpr int kBatchPageIndex = 1;
constexpr UINT_PTR kSubclassId = 0x42a7;

// 60 pixels wide, not the form's 56: five characters of the program's 12-pixel font, the
// captions' closing "：" included, and the label still ends where its edit box begins.
Label label(HWND page, HFONT font, int id, int left, int top, const char* caption) {
    const Label made = Label::create(gbkFromUtf8(caption), {left, top, 60, 24}, page, id);
    made.setFont(font);
    return made;
}

Edit editBox(HWND page, HFONT font, int id, int left, int top) {
    const Edit made = Edit::create({}, {left, top, 328, 24}, page, id);
    made.setFont(font);
    // A box takes a text of any length, as a run may write one.
    made.setLimit(0);
    return made;
}

} // namespace

// The page's edit boxes as a run reads and writes them. Each box keeps the GBK bytes last
// written to it beside the control, which only displays them: bytes the control cannot hold
// (a NUL, a text beyond its length) come back from a read exactly as written. Once the
// control's text has changed by other means (the user typed), its text is what the box holds.
class BatchPage::Fields final : public BatchFields {
public:
    Fields(const Edit& folder, const Edit& type, const Edit& parameter, const Edit& content)
        : boxes_{{{folder, false, {}, {}},
                  {type, false, {}, {}},
                  {parameter, false, {}, {}},
                  {content, false, {}, {}}}} {}

    Text read(BatchField field) override {
        Box& target = box(field);
        const Text current = target.control.text();
        if (target.holdsBytes && current == target.shown) {
            return target.bytes;
        }
        target.holdsBytes = false;
        return current;
    }

    void write(BatchField field, const Text& text) override {
        Box& target = box(field);
        target.control.setText(text);
        target.bytes = text;
        target.shown = target.control.text();
        target.holdsBytes = true;
    }

private:
    struct Box {
        Edit control;
        bool holdsBytes = false;
        Text bytes;
        Text shown; // the control's text right after the bytes were written
    };
    Box& box(BatchField field) { return boxes_[static_cast<std::size_t>(field)]; }
    std::array<Box, 4> boxes_;
};

BatchPage::BatchPage(HWND pageControl, HFONT font, Dialogs& dialogs, const Clock& clock,
                     Trash* trash, FormTimerHost& timers)
    : FormPage(pageControl, kBatchPageIndex, kPageColour), 时钟5(timers, 1000), 时钟8(timers, 0),
      dialogs_(dialogs), clock_(clock), trash_(trash) {
    const HWND page = handle();
    组合框1 = ComboBox::create({12, 16, 416, 20}, page, BatchPageIds::组合框1);
    组合框1.setFont(font);
    for (const char* item :
         {"批量更改文件名", "批量更改扩展名", "批量生成文件", "批量删除文件", "txt合并（汇总.txt）",
          "每行拆分新TXT（1空格换行，第一行为文档标题）"}) {
        组合框1.addItem(gbkFromUtf8(item));
    }
    组合框1.setCurrent(0);
    标签1 = label(page, font, BatchPageIds::标签1, 30, 55, "文件目录：");
    编辑框1 = editBox(page, font, BatchPageIds::编辑框1, 90, 56);
    标签2 = label(page, font, BatchPageIds::标签2, 30, 90, "文件类型：");
    编辑框2 = editBox(page, font, BatchPageIds::编辑框2, 90, 88);
    编辑框2.setText("txt");
    标签3 = label(page, font, BatchPageIds::标签3, 30, 120, "取前缀名：");
    编辑框3 = editBox(page, font, BatchPageIds::编辑框3, 90, 120);
    标签4 = label(page, font, BatchPageIds::标签4, 30, 150, "生成内容：");
    编辑框4 = editBox(page, font, BatchPageIds::编辑框4, 90, 152);
    按钮8 = Button::create("确认"_gbk, {340, 200, 72, 24}, page, BatchPageIds::按钮8);
    按钮8.setFont(font);
    标签进度条 = Label::create("处理进度："_gbk, {28, 232, 56, 16}, page, BatchPageIds::标签进度条);
    标签进度条.setFont(font);
    进度条1 = ProgressBar::create({92, 232, 328, 20}, page, BatchPageIds::进度条1);
    进度条1.setRange(0, 1000);
    进度条1.setPosition(0);

    fields_ = std::make_unique<Fields>(编辑框1, 编辑框2, 编辑框3, 编辑框4);
    时钟5.setHandler([this] { relabel(); });
    时钟8.setHandler([this] { hideProgressDisplay(); });
    SetWindowSubclass(编辑框1.handle(), folderBoxMessage, kSubclassId,
                      reinterpret_cast<DWORD_PTR>(this));
}

BatchPage::~BatchPage() {
    // The windows outlive this object by a moment: their handlers must not reach it.
    RemoveWindowSubclass(编辑框1.handle(), folderBoxMessage, kSubclassId);
    if (dropArea_) {
        RemoveWindowSubclass(dropArea_, pageControlMessage, kSubclassId);
        DragAcceptFiles(dropArea_, FALSE);
    }
}

void BatchPage::registerDropTarget(HWND pageControl) {
    // A drop lands on the nearest window that takes files: the page control holds every page,
    // so whatever control the files are dropped on, the page control receives them.
    dropArea_ = pageControl;
    DragAcceptFiles(pageControl, TRUE);
    SetWindowSubclass(pageControl, pageControlMessage, kSubclassId,
                      reinterpret_cast<DWORD_PTR>(this));
}

void BatchPage::resetProgressDisplay() {
    时钟8.setPeriod(0);
    进度条1.setPosition(0);
    进度条1.show(false);
    标签进度条.show(false);
}

LRESULT CALLBACK BatchPage::folderBoxMessage(HWND box, UINT message, WPARAM wParam, LPARAM lParam,
                                             UINT_PTR subclassId, DWORD_PTR data) {
    switch (message) {
    case WM_LBUTTONDBLCLK:
        reinterpret_cast<BatchPage*>(data)->chooseFolderByDialog();
        return 0;
    case WM_NCDESTROY:
        RemoveWindowSubclass(box, folderBoxMessage, subclassId);
        break;
    default:
        break;
    }
    return DefSubclassProc(box, message, wParam, lParam);
}

LRESULT CALLBACK BatchPage::pageControlMessage(HWND control, UINT message, WPARAM wParam,
                                               LPARAM lParam, UINT_PTR subclassId, DWORD_PTR data) {
    switch (message) {
    case WM_DROPFILES: {
        const auto drop = reinterpret_cast<HDROP>(wParam);
        const UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
        std::vector<Text> paths;
        paths.reserve(count);
        for (UINT k = 0; k < count; ++k) {
            const UINT length = DragQueryFileA(drop, k, nullptr, 0);
            Text path(length + 1, '\0');
            path.resize(DragQueryFileA(drop, k, path.data(), length + 1));
            paths.push_back(std::move(path));
        }
        DragFinish(drop);
        if (!paths.empty()) {
            reinterpret_cast<BatchPage*>(data)->fillFolderFromDrop(paths);
        }
        return 0;
    }
    case WM_NCDESTROY:
        RemoveWindowSubclass(control, pageControlMessage, subclassId);
        break;
    default:
        break;
    }
    return DefSubclassProc(control, message, wParam, lParam);
}

bool BatchPage::handleControl(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && LOWORD(wParam) == BatchPageIds::按钮8 &&
        HIWORD(wParam) == BN_CLICKED) {
        runChosenOperation();
        return true;
    }
    return FormPage::handleControl(message, wParam, lParam);
}

std::optional<BatchOperation> BatchPage::chosenOperation() const {
    return batchOperationAt(组合框1.current());
}

void BatchPage::relabel() {
    const int index = 组合框1.current();
    if (labelledIndex_ == index) {
        return;
    }
    labelledIndex_ = index;
    const BatchPageLabels labels = batchPageLabelsFor(batchOperationAt(index));
    if (labels.folderCaption) {
        标签1.setText(*labels.folderCaption);
    }
    if (labels.parameterCaption) {
        标签3.setText(*labels.parameterCaption);
    }
    标签3.show(labels.parameterRowVisible);
    编辑框3.show(labels.parameterRowVisible);
    标签4.show(labels.contentRowVisible);
    编辑框4.show(labels.contentRowVisible);
}

void BatchPage::chooseFolderByDialog() {
    // Whichever button closes the dialog, its file name is the one chosen now or last time.
    dialogFileName_ = dialogs_.openFileDialog(dialogFileName_);
    fields_->write(BatchField::Folder, folderTextFor(chosenOperation(), dialogFileName_));
}

void BatchPage::fillFolderFromDrop(const std::vector<Text>& paths) {
    fields_->write(BatchField::Folder, folderTextFor(chosenOperation(), droppedPathsText(paths)));
}

void BatchPage::runChosenOperation() {
    const std::optional<BatchRunGate::Pass> pass = runGate_.enter();
    if (!pass) {
        return;
    }
    进度条1.show(true);
    标签进度条.show(true);
    时钟8.setPeriod(1000);
    // The operation chosen at the click is the one run, even if the choice changes while a
    // listing lets events through: one click never starts a second operation.
    const std::optional<BatchOperation> operation = chosenOperation();
    if (!operation) {
        return;
    }
    PumpThrottle pump(clock_, [this] { dialogs_.pumpPendingMessages(); });
    runBatchOperation(
        *operation,
        {*fields_, [this](int position) { 进度条1.setPosition(position); }, [&pump] { pump(); },
         [this](const Text& why) {
             dialogs_.messageBox(why, {}, MessageStyle::Ok | MessageStyle::IconWarning);
         },
         trash_});
}

void BatchPage::hideProgressDisplay() {
    // A tick that comes while a run still works (through a listing) leaves the bar up; the
    // next tick after the run hides it.
    if (runGate_.runInProgress()) {
        return;
    }
    进度条1.show(false);
    标签进度条.show(false);
    时钟8.setPeriod(0);
}
