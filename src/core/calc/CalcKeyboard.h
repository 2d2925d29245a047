#pragma once
// The keys that press the calculator's buttons while its page is shown, so that "12+3" and
// Enter can be typed: each digit, ".", the five operator signs, "=" and Enter for "＝", and
// Delete for "C". Every other key, Esc among them, keeps its meaning.

#include <string_view>
#include <vector>

struct CalcKeyBinding {
    // The typed character; kCalcEnterKey and kCalcDeleteKey stand for those keys.
    char key;
    // The form's name of the button the key presses.
    std::string_view button;
};

// Enter, the main key and the keypad's.
inline constexpr char kCalcEnterKey = '\r';
inline constexpr char kCalcDeleteKey = '\x7f';

const std::vector<CalcKeyBinding>& calcKeyBindings();
