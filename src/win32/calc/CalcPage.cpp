/*
 * Builds the calculator page from a table of 21 keys, each giving its button member, form name,
 * caption, place and action. Button ids run from 301 in table order, so an id leads straight back
 * to its entry. A click reaches handleControl, which runs the key's action on the engine and
 * rewrites the three displays from its state. A hook on the thread's fetched messages turns the
 * calculator's keyboard keys into clicks of their bound buttons. The page stored in the
 * thread-local pointer is the one that hook drives.
 */
#include "win32/calc/CalcPage.h"

#include "core/calc/CalcKeyboard.h"
#include "core/common/GbkCodec.h"
#include "win32/app/FormPictures.h"

#include <array>

namespace {

constexpr int kCalcPageIndex = 3;

// The buttons in the order of their ids, each with its form's name and caption.
struct KeySpec {
    // A pointer to member, so one loop can create every button and buttonNamed can find any of
    // them.
    Button CalcPage::*button;
    const char* name;
    const char* caption;
    FormRect place;
    // What a click does, given the caption's first character.
    void (*press)(Calculator&, char);
};

// Only this action reads its character: the caption "7" passes '7'.
void digit(Calculator& c, char d) {
    c.pressDigit(d);
}
// One instance per operator; the caption's character is ignored.
template <CalcOperator op> void operation(Calculator& c, char) {
    c.pressOperator(op);
}
void point(Calculator& c, char) {
    c.pressPoint();
}
void equals(Calculator& c, char) {
    c.pressEquals();
}
void sine(Calculator& c, char) {
    c.pressSine();
}
void cosine(Calculator& c, char) {
    c.pressCosine();
}
void signChange(Calculator& c, char) {
    c.pressSignChange();
}
void clear(Calculator& c, char) {
    c.pressClear();
}

constexpr int kFirstButtonId = 301;
constexpr int kLefts[5] = {10, 75, 140, 205, 270};
constexpr int kTops[4] = {80, 115, 150, 185};

// Columns are 65 apart from x 10 and rows 35 apart from y 80, so keyPlace(2, 3) gives {205, 150,
// 60, 30}.
constexpr FormRect keyPlace(int row, int column) {
    return {kLefts[column], kTops[row], 60, 30};
}

// Five columns, one row per line of the form, then "＝" under them.
const std::array<KeySpec, 21> kKeys = {{
    {&CalcPage::数字1, "数字1", "1", keyPlace(0, 0), digit},
    {&CalcPage::数字2, "数字2", "2", keyPlace(0, 1), digit},
    {&CalcPage::数字3, "数字3", "3", keyPlace(0, 2), digit},
    {&CalcPage::数字4, "数字4", "4", keyPlace(0, 3), digit},
    {&CalcPage::数字5, "数字5", "5", keyPlace(0, 4), digit},
    {&CalcPage::数字6, "数字6", "6", keyPlace(1, 0), digit},
    {&CalcPage::数字7, "数字7", "7", keyPlace(1, 1), digit},
    {&CalcPage::数字8, "数字8", "8", keyPlace(1, 2), digit},
    {&CalcPage::数字9, "数字9", "9", keyPlace(1, 3), digit},
    {&CalcPage::数字0, "数字0", "0", keyPlace(1, 4), digit},
    {&CalcPage::按钮加, "按钮加", "+", keyPlace(2, 0), operation<CalcOperator::Add>},
    {&CalcPage::按钮减, "按钮减", "-", keyPlace(2, 1), operation<CalcOperator::Subtract>},
    {&CalcPage::按钮乘, "按钮乘", "*", keyPlace(2, 2), operation<CalcOperator::Multiply>},
    {&CalcPage::按钮除, "按钮除", "/", keyPlace(2, 3), operation<CalcOperator::Divide>},
    {&CalcPage::数字正负, "数字正负", "+/-", keyPlace(2, 4), signChange},
    {&CalcPage::数字点, "数字点", ".", keyPlace(3, 0), point},
    {&CalcPage::数字次方, "数字次方", "^幂", keyPlace(3, 1), operation<CalcOperator::Power>},
    {&CalcPage::按钮正弦, "按钮正弦", "sinX", keyPlace(3, 2), sine},
    {&CalcPage::按钮余弦, "按钮余弦", "cosX", keyPlace(3, 3), cosine},
    {&CalcPage::按钮删除, "按钮删除", "C", keyPlace(3, 4), clear},
    {&CalcPage::按钮等于, "按钮等于", "＝", {10, 220, 60, 30}, equals},
}};

// The page whose keys the thread's key hook presses; one calculator page per thread.
thread_local CalcPage* keyedPage = nullptr;

Edit display(const FormRect& place, HWND page, int id, DWORD alignment) {
    return Edit::create({}, place, page, id, ES_READONLY | ES_AUTOHSCROLL | alignment);
}

} // namespace

// dialogs_ is declared before calculator_, so it is already bound when the engine is built from
// it.
CalcPage::CalcPage(HWND pageControl, HFONT font, Win32Dialogs& dialogs)
    : FormPage(pageControl, kCalcPageIndex, kPageColour), dialogs_(dialogs), calculator_(dialogs_) {
    const HWND page = handle();
    编辑框符号 = display({10, 30, 190, 35}, page, 290, ES_CENTER);
    编辑框5 = display({200, 30, 130, 35}, page, 291, ES_RIGHT);
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
        const KeySpec& key = kKeys[i];
        // The key at index i gets id 301 + i: "1" gets 301 and "＝" gets 321. The UTF-8 captions
        // are converted with gbkFromUtf8 first.
        this->*key.button = Button::create(gbkFromUtf8(key.caption), key.place, page,
                                           kFirstButtonId + static_cast<int>(i));
        (this->*key.button).setFont(font);
    }
    编辑框结果 = display({75, 220, 255, 30}, page, 292, ES_LEFT);
    for (const Edit* box : {&编辑框符号, &编辑框5, &编辑框结果}) {
        box->setFont(font);
    }
    // The keys reach the program's loops as messages to whichever window has the focus (a
    // page button, a display, the window itself): the hook sees them all on their way.
    keyedPage = this;
    // When the hook cannot be set, keyHook_ stays null, the destructor skips the unhook, and only
    // clicks reach the calculator.
    keyHook_ = SetWindowsHookExA(WH_GETMESSAGE, keyHook, nullptr, GetCurrentThreadId());
}

CalcPage::~CalcPage() {
    if (keyHook_) {
        UnhookWindowsHookEx(keyHook_);
    }
    // Cleared only while it still points here, so a page that registered later keeps its keys.
    if (keyedPage == this) {
        keyedPage = nullptr;
    }
}

void CalcPage::startWithFirstOperand() {
    calculator_.startWithFirstOperand();
}

// A linear search of the 21 table names, compared by content.
const Button* CalcPage::buttonNamed(std::string_view name) const {
    for (const KeySpec& key : kKeys) {
        if (name == key.name) {
            return &(this->*key.button);
        }
    }
    return nullptr;
}

bool CalcPage::handleControl(UINT message, WPARAM wParam, LPARAM) {
    const int id = LOWORD(wParam);
    // Other notifications and ids outside 301..321 (for example 322) return false for the base
    // page to handle. This range check is what makes the index in press valid.
    if (message != WM_COMMAND || HIWORD(wParam) != BN_CLICKED || id < kFirstButtonId ||
        id >= kFirstButtonId + static_cast<int>(kKeys.size())) {
        return false;
    }
    press(id);
    return true;
}

void CalcPage::press(int id) {
    // id 305 gives index 4, the key "5".
    const KeySpec& key = kKeys[static_cast<std::size_t>(id - kFirstButtonId)];
    key.press(calculator_, key.caption[0]);
    showDisplays();
}

void CalcPage::showDisplays() const {
    const CalcState& state = calculator_.state();
    编辑框结果.setText(state.编辑框结果);
    编辑框5.setText(state.编辑框5);
    编辑框符号.setText(state.编辑框符号);
}

bool CalcPage::pressKeyOf(const MSG& message) {
    // Only while the page is shown, and only for keys typed in its own window: a message box
    // or another window of the program keeps its keys.
    if (!message.hwnd || !window().isVisible() ||
        !IsWindowEnabled(GetAncestor(handle(), GA_ROOT)) ||
        GetAncestor(message.hwnd, GA_ROOT) != GetAncestor(handle(), GA_ROOT)) {
        return false;
    }
    char key = 0;
    if (message.message == WM_CHAR) {
        key = static_cast<char>(message.wParam);
        // These two keys are taken only from their WM_KEYDOWN (VK_RETURN, VK_DELETE) below, so a
        // character equal to either value presses nothing.
        if (key == kCalcEnterKey || key == kCalcDeleteKey) {
            return false;
        }
    } else if (message.message == WM_KEYDOWN && message.wParam == VK_RETURN) {
        key = kCalcEnterKey;
    } else if (message.message == WM_KEYDOWN && message.wParam == VK_DELETE) {
        key = kCalcDeleteKey;
    } else {
        return false;
    }
    // The first binding for the key whose button name exists wins. A binding that names no button
    // is skipped, and the search goes on.
    for (const CalcKeyBinding& binding : calcKeyBindings()) {
        if (binding.key == key) {
            if (const Button* button = buttonNamed(binding.button)) {
                button->click();
                return true;
            }
        }
    }
    return false;
}

LRESULT CALLBACK CalcPage::keyHook(int code, WPARAM wParam, LPARAM lParam) {
    auto* message = reinterpret_cast<MSG*>(lParam);
    // Only messages being removed: a message that was merely peeked would otherwise press its
    // button again when it is later removed.
    if (code == HC_ACTION && wParam == PM_REMOVE && keyedPage && keyedPage->pressKeyOf(*message)) {
        // Taken: the loop that fetched it dispatches nothing.
        message->message = WM_NULL;
    }
    // Every message, taken or not, is still passed to the next hook.
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
