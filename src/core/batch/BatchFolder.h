#pragma once
// The folder a batch run works in, held open. Every file the run creates, writes, renames or
// deletes is named by one entry name inside that very folder, so no name can lead out of it,
// and no write ever goes through a symbolic link or into anything but a regular file: the test
// and the use are one system call, so nothing can be slipped in between them. (Here the folder
// is held as a descriptor and entries are looked up in it; on Windows the held handle keeps the
// folder from being moved or replaced, and entries are named by their full path.)

#include "core/batch/FileDescriptor.h"
#include "core/common/Text.h"

#include <functional>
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
    NativeHandle descriptor() const { return folder_.get(); }
    // The folder's native path as it was opened (on Windows in its extended form,
    // "\\?\C:\folder"), for services that take full paths.
    const std::string& nativePath() const { return path_; }

    // The native name of the entry `name` (GBK) directly inside a folder, or nothing when
    // `name` would name anything else: empty, "." or "..", or holding a separator (or, on
    // Windows, a ":" that names a stream) or a NUL byte, in its GBK or its native form.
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
    // folder could otherwise copy any file this user may read into the folder's summary. (On
    // Windows a link is not followed.)
    OpenFile openForReading(const std::string& name) const;

    // Gives the entry `from` the name `to`; false, changing nothing, when `to` exists.
    bool renameWithoutReplacing(const std::string& from, const std::string& to) const;

    // Removes the entry `name`; a symbolic link is removed itself, its target stays.
    bool remove(const std::string& name) const;

    // Calls `found` with the native name of every entry that is a regular file, in the order
    // the file system lists them. A link counts as what it points to and a broken link as a
    // file; folders and special files (pipes, devices, sockets) are left out. False when the
    // folder cannot be listed.
    bool listFiles(const std::function<void(const std::string&)>& found) const;

    // What an entry is, a link taken as itself.
    enum class EntryKind {
        Missing,
        RegularFile,
        Other, // a link, a folder, a special file, or an entry that cannot be looked at
    };
    EntryKind entryKind(const std::string& name) const;

    // A new regular file `name`, open for writing; closed (errno EEXIST) when anything holds
    // that name already, a dangling link included.
    FileDescriptor createNew(const std::string& name) const;

    // Puts the entry `from` in the place of `to` in one step: until then `to` stays as it was,
    // and whatever held the name `to` (a link is replaced itself) is gone afterwards. Where the
    // platform can, the new file takes the old one's permissions.
    bool replace(const std::string& from, const std::string& to) const;

private:
    // The platform's parts (BatchFolderPosix.cpp, BatchFolderWin32.cpp).
    void open(const std::string& native);
    static bool holdsSeparator(std::string_view native);

    FileDescriptor folder_;
    std::string path_; // the folder's native path, as it was opened
};
