#pragma once
// The trash of the freedesktop.org desktops, as their file managers keep it. A file on the
// file system of the user's data folder goes to the home trash ($XDG_DATA_HOME/Trash); a file
// on another file system goes to the trash at the top directory of that file system: the
// shared $topdir/.Trash/$uid when $topdir/.Trash is a real folder with the sticky bit, else
// $topdir/.Trash-$uid. A file is only ever renamed into a trash of its own file system, never
// copied. Each gets an info file ("<name>.trashinfo": its original path, percent-encoded, and
// the deletion date) written before the move, under a name no other entry of that trash holds.

#include "core/batch/Trash.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

class Clock;

class FreedesktopTrash final : public Trash {
public:
    // The top directory (mount point) of the file system holding the native path `path`.
    using TopDirectoryOf = std::function<std::optional<std::string>(const std::string& path)>;

    // `dataHome` is the user's data folder ($XDG_DATA_HOME, else ~/.local/share) as a native
    // path; its "Trash" folder is made when first needed. `topDirectoryOf` finds the top
    // directory of other file systems (mountPointOf on a running system). Deletion dates are
    // the local time of `clock`.
    FreedesktopTrash(std::string dataHome, TopDirectoryOf topDirectoryOf, const Clock& clock);

    bool moveToTrash(const BatchFolder& folder, const std::string& name) override;

private:
    std::string dataHome_;
    TopDirectoryOf topDirectoryOf_;
    const Clock& clock_;
};

// The mount point of the file system holding the absolute native path `path`, read from this
// process's mount table; nothing when it cannot be read.
std::optional<std::string> mountPointOf(const std::string& path);

// The same from the text of a mount table in the form of /proc/self/mountinfo: the longest
// mount point that holds `path`.
std::optional<std::string> mountPointIn(std::string_view mountInfo, std::string_view path);

// A native path as the info file's Path key holds it: every byte but A-Z a-z 0-9 - . _ ~ and
// "/" as "%" and two upper-case hexadecimal digits.
std::string trashInfoPath(std::string_view path);

// The name of the `number`-th entry for `name` in a trash (the first is `name` itself):
// "a.txt", "a.2.txt", "a.3.txt"; "notes", "notes.2".
std::string numberedTrashName(std::string_view name, int number);
