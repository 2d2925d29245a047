#pragma once
// Where deleted files go so that they can be taken back: the desktop's trash. Deleting files
// of a type moves them there where a trash can take them, and deletes them only where none
// can. One implementation per desktop (the freedesktop trash; the Recycle Bin on Windows).

#include <string>

class BatchFolder;

class Trash {
public:
    virtual ~Trash() = default;

    // Moves the entry `name` (a native entry name) of `folder` into the trash, with what the
    // desktop's file manager needs to put it back. The entry itself moves: a symbolic link is
    // moved as a link, never followed. False, with nothing changed, when no trash can take it.
    virtual bool moveToTrash(const BatchFolder& folder, const std::string& name) = 0;
};
