/*
 * Maps each typed key to the form name of the calculator button it presses.
 */
#include "core/calc/CalcKeyboard.h"

const std::vector<CalcKeyBinding>& calcKeyBindings() {
    // Built on the first call; '=' and Enter both press the equals button.
    static const std::vector<CalcKeyBinding> bindings = {
        {'0', "数字0"},
        {'1', "数字1"},
        {'2', "数字2"},
        {'3', "数字3"},
        {'4', "数字4"},
        {'5', "数字5"},
        {'6', "数字6"},
        {'7', "数字7"},
        {'8', "数字8"},
        {'9', "数字9"},
        {'.', "数字点"},
        {'+', "按钮加"},
        {'-', "按钮减"},
        {'*', "按钮乘"},
        {'/', "按钮除"},
        {'^', "数字次方"},
        {'=', "按钮等于"},
        {kCalcEnterKey, "按钮等于"},
        {kCalcDeleteKey, "按钮删除"},
    };
    return bindings;
}
