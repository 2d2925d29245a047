#pragma once
// The Recycle Bin as the trash of deleted files: the shell moves each file there, without
// asking and without showing anything, so it can be put back from the desktop.

#include "core/batch/Trash.h"

#include <optional>
#include <string>

class RecycleBin final : public Trash {
public:
    bool moveToTrash(const BatchFolder& folder, const std::string& name) override;
};

// The path the shell takes for the entry `name` of the folder at `folderPath` (its extended
// form, "\\?\C:\folder" or "\\?\UNC\server\share"): code page 936, in the plain form the shell
// understands ("C:\folder\name", "\\server\share\name"), followed by the two NUL bytes that end
// the shell's list. Nothing when a character has no form in code page 936: such a file cannot
// be named to the shell.
std::optional<std::string> shellPathOf(const std::string& folderPath, const std::string& name);
