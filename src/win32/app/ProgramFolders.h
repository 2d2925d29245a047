#pragma once
// The folders the program keeps the user's work in, as Windows names them for the user who
// runs it. WinMain settles them once into ProgramPaths; tests hand temporary folders instead.

#include "common/Text.h"

// The user's documents folder (the shell's personal folder), without a trailing separator;
// empty when the system names none.
Text documentsFolder();

// "Quorvell" in the user's local application data, where the recovery copy of unsaved notes
// is kept between runs; empty when the system names no such folder. The folder is made when
// something is first written into it.
Text localStateFolder();
