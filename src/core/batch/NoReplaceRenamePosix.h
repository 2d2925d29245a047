#pragma once
// The POSIX ways of a rename that never replaces, with names looked up in open folders.

// renameat2 with RENAME_NOREPLACE, or, where the file system does not support that flag,
// renameByLinking; each name looked up in the folder open as `fromFolder` or `toFolder`.
bool renameNativeWithoutReplacing(int fromFolder, const char* from, int toFolder, const char* to);

// Gives the file the new name as a hard link (which fails when the name exists) and then
// drops the old name. If the old name cannot be dropped the new one is removed again.
bool renameByLinking(const char* from, const char* to);
bool renameByLinking(int fromFolder, const char* from, int toFolder, const char* to);
