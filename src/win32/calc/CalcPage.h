#pragma once
// Page 3, "简单计算": the button calculator bound to the calculator engine of the core. Every
// click hands its button to the engine and shows the three displays it left; the calculator's
// keys press its buttons while the page is shown.

#include "core/calc/Calculator.h"
#include "win32/common/Win32Dialogs.h"
#include "win32/controls/Button.h"
#include "win32/controls/Edit.h"
#include "win32/controls/FormPage.h"

#include <string_view>

class Win32Dialogs;

class CalcPage : public FormPage {
public:
    CalcPage(HWND pageControl, HFONT font, Win32Dialogs& dialogs);
    ~CalcPage() override;

    // Duty of the main window's creation: digits go to the first operand.
    void startWithFirstOperand();

    // A key message of the program's loops: when it is one of the calculator's keys, typed in
    // this page's window while the page is shown, it presses its button and true is returned,
    // so the message goes no further.
    bool pressKeyOf(const MSG& message);

    // The button of a form's name (UTF-8), or nullptr.
    const Button* buttonNamed(std::string_view name) const;

    Edit 编辑框符号;
    Edit 编辑框5;
    Button 数字1, 数字2, 数字3, 数字4, 数字5, 数字6, 数字7, 数字8, 数字9, 数字0;
    Button 按钮加, 按钮减, 按钮乘, 按钮除, 数字正负;
    Button 数字点, 数字次方, 按钮正弦, 按钮余弦, 按钮删除;
    Button 按钮等于;
    Edit 编辑框结果;

protected:
    bool handleControl(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    static LRESULT CALLBACK keyHook(int code, WPARAM wParam, LPARAM lParam);
    void press(int id);
    // Writes the engine's three display texts into the read-only edit boxes.
    void showDisplays() const;

    Win32Dialogs& dialogs_;
    Calculator calculator_;
    HHOOK keyHook_ = nullptr;
};
