#pragma once
// The program's input box: a dialog of its own with one prompt line, one entry field and the
// buttons "确认输入(&O)" and "取消(&C)".

#include "core/common/Text.h"

#include <windows.h>

#include <optional>

// Control ids of the input box, for whoever drives it by its messages.
namespace InputBoxIds {
constexpr int Prompt = 100;
constexpr int Entry = 101;
constexpr int Ok = IDOK;
constexpr int Cancel = IDCANCEL;
} // namespace InputBoxIds

// Runs the box modally, owned by no window and modal to all of the program's windows. Returns
// the entered text on OK (possibly empty), nothing on Cancel or close.
std::optional<Text> runInputBox(const Text& prompt, const Text& title, const Text& initial,
                                HFONT font);
