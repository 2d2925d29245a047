#pragma once
// A file written in full beside the one it replaces and then put in its place in one step:
// until that step the old file stays as it was, byte for byte, and a write that fails (a full
// disk, the file-size limit) leaves no trace.

#include "batch/BatchFolder.h"

#include <string>

class ReplacementFile {
public:
    // Creates a new, empty file in `folder` under a temporary name of its own, to replace the
    // entry `name`. Not open when `name` holds anything but a regular file (a link, a folder),
    // or when the folder takes no new file.
    ReplacementFile(const BatchFolder& folder, std::string name);
    // Removes the new file unless it took the old one's place.
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    bool isOpen() const { return file_.isOpen(); }
    int descriptor() const { return file_.get(); }

    // Puts the new file in the place of the old one; false leaves the old one.
    bool commit();

private:
    const BatchFolder& folder_;
    std::string name_;
    std::string temporaryName_;
    FileDescriptor file_;
    bool created_ = false;
    bool committed_ = false;
};
