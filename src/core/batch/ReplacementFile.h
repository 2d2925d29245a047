#pragma once
// A file written in full beside the one it replaces and then put in its place in one step:
// until that step the old file stays as it was, byte for byte, and a write that fails (a full
// disk, the file-size limit) leaves no trace.
//
// Nor does a program that is killed while it writes: the new file has no name until it is
// complete (an unnamed file of the folder, linked in at the end). A file system without
// unnamed files gets a named temporary file instead, held locked while this program writes
// it; one whose writer died is removed by the next replacement in that folder. (On Windows the
// new file is always a named temporary file, held open so that no one else can delete it and
// written through to the disk before it takes the old one's place; one whose writer died is
// removed the same way. ReplacementFilePosix.cpp, ReplacementFileWin32.cpp.)

#include "core/batch/BatchFolder.h"

#include <cstdint>
#include <string>
#include <string_view>

class ReplacementFile {
public:
    // Creates a new, empty file in `folder` to replace the entry `name`. Not open when `name`
    // holds anything but a regular file (a link, a folder), or when the folder takes no new
    // file.
    ReplacementFile(const BatchFolder& folder, std::string name);
    // Removes the new file unless it took the old one's place.
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    bool isOpen() const { return file_.isOpen(); }
    NativeHandle descriptor() const { return file_.get(); }

    // Puts the new file in the place of the old one, with the old one's permissions; false
    // leaves the old one.
    bool commit();

    // True when `entry` is a name this program gives the temporary files that replace
    // `name`: "." + name + ".quorvell-" and eight lowercase letters or digits. Hidden, so a
    // folder view does not show one.
    static bool isTemporaryNameOf(std::string_view entry, std::string_view name);

private:
    // A name no other writer picks at the same moment, by the rule of isTemporaryNameOf.
    static std::string temporaryNameFor(const std::string& name);

    bool openUnnamed();
    bool openNamed();
    bool linkUnderTemporaryName();

    const BatchFolder& folder_;
    std::string name_;
    // The new file's name in the folder; empty while it has none.
    std::string temporaryName_;
    FileDescriptor file_;
    // A second descriptor of the new file: it keeps the file's lock, and the file itself,
    // after `file_` is closed to learn whether every write reached the disk.
    FileDescriptor keeper_;
    bool keepMode_ = false;
    std::uint32_t oldMode_ = 0;
    std::uint32_t creationMode_ = 0600;
    bool committed_ = false;
};
