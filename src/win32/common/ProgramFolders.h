#pragma once
// The program's own folder and the system directory, in the system's code page (GBK), each
// without a separator at its end.

#include "common/Text.h"

// The folder of the program file.
Text programFolder();
// The system directory (GetSystemDirectoryA).
Text systemFolder();
