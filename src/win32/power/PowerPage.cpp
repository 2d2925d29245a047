#include "win32/power/PowerPage.h"

#include "common/GbkCodec.h"
#include "win32/app/FormPictures.h"

namespace {

constexpr int kPowerPageIndex = 0;

} // namespace

PowerPage::PowerPage(HWND pageControl, HFONT font)
    : FormPage(pageControl, kPowerPageIndex, kPageColour) {
    分组框2 = GroupBox::create({}, {0, 0, 500, 260}, handle(), 300);
    标签5导航 = Label::create("当前："_gbk, {2, 10, 435, 24}, handle(), 301);
    分组框2.setFont(font);
    标签5导航.setFont(font);
}
