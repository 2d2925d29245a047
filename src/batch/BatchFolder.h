#pragma once
// The folder a batch run works in, held open by its descriptor. Every file the run creates,
// writes, renames or deletes is named by one entry name inside that very folder, so no name
// can lead out of it, and no write ever goes through a symbolic link or into anything but a
// regular file: the test and the use are one system call, so nothing can be slipped in
// between them.

#include "batch/FileDescriptor.h"
#include "common/Text.h"

#include <optional>
#include <string>
#include <string_view>

class BatchFolder {
public:
    // Opens the folder at the GBK path `folder`. A text that is no absolute path names no
    // folder the user chose (an empty box is not the root, nor the working folder): such a
    // folder, or one that cannot be opened, is not open and every operation on it fails.
    explicit BatchFolder(const Text& folder);

    bool isOpen() const { return folder_.isOpen(); }
    int descriptor() const { return folder_.get(); }

    // The native name of the entry `name` (GBK) directly inside a folder, or nothing when
    // `name` would name anything else: empty, "." or "..", or holding a separator or a NUL
    // byte, in its GBK or its native form.
    static std::optional<std::string> entryName(std::string_view name);

    enum class WriteMode {
        Replace, // empty an existing file first
        Append,  // write after what the file holds
    };

    // The regular file `name` (a native entry name), opened for writing and created when
    // missing. A symbolic link or anything but a regular file under that name is neither
    // opened nor changed: the result is closed, with errno telling why (ELOOP for a link).
    FileDescriptor openForWriting(const std::string& name, WriteMode mode) const;

    // Writes `bytes` to the regular file `name` as openForWriting opens it.
    bool writeFile(const std::string& name, WriteMode mode, std::string_view bytes) const;

    // The regular file `name` opened for reading. A symbolic link is followed only when it
    // belongs to the user running the program: a link that someone else placed in a shared
    // folder could otherwise copy any file this user may read into the folder's summary.
    OpenFile openForReading(const std::string& name) const;

    // Gives the entry `from` the name `to`; false, changing nothing, when `to` exists.
    bool renameWithoutReplacing(const std::string& from, const std::string& to) const;

    // Removes the entry `name`; a symbolic link is removed itself, its target stays.
    bool remove(const std::string& name) const;

private:
    FileDescriptor folder_;
};
