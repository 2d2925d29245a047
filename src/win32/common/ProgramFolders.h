#pragma once
// The program's own folder and the system directory, in the system's code page (GBK), each
// without a separator at its end.

#include "core/common/Text.h"

// The folder of the program file.
Text programFolder();
// The system directory (GetSystemDirectoryA).
Text systemFolder();

// The user's documents folder (the shell's personal folder), without a trailing separator;
// empty when the system names none.
Text documentsFolder();

// "Quorvell" in the user's local application data, where the recovery copy of unsaved notes
// is kept between runs; empty when the system names no such folder. The folder is made when
// something is first written into it.
Text localStateFolder();
