#include "qt/batch/FreedesktopTrash.h"

#include "core/batch/BatchFolder.h"
#include "core/batch/FileDescriptor.h"
#include "core/batch/NoReplaceRenamePosix.h"
#include "core/common/Clock.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Every folder the trash makes is the user's alone.
constexpr mode_t kPrivateFolder = 0700;
// Numbered names tried in one trash before it counts as unable to take the file.
constexpr int kMostNames = 10'000;
// A longer name is cut for its entry in the trash, so that the info file's name (the entry's
// name, a number and ".trashinfo") stays within the 255 bytes of a name. The info file keeps
// the whole original path.
constexpr std::size_t kLongestEntryBase = 200;

FileDescriptor openFolder(int at, const char* path, bool followLink) {
    return FileDescriptor(
        ::openat(at, path, O_PATH | O_DIRECTORY | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW)));
}

FileDescriptor openOrMakeFolder(int at, const char* name, bool followLink) {
    if (::mkdirat(at, name, kPrivateFolder) != 0 && errno != EEXIST) {
        return {};
    }
    return openFolder(at, name, followLink);
}

// Opens the absolute `path`, making each missing folder on the way. The user's own data
// folder may lead through links the user made.
FileDescriptor openOrMakePath(const std::string& path) {
    if (path.empty() || path.front() != '/') {
        return {};
    }
    FileDescriptor folder = openFolder(AT_FDCWD, "/", true);
    std::size_t start = 1;
    while (folder.isOpen() && start < path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        if (end > start) {
            folder = openOrMakeFolder(folder.get(), path.substr(start, end - start).c_str(), true);
        }
        start = end + 1;
    }
    return folder;
}

// The folder `name` inside `at`, made when missing, provided it is a real folder (no link)
// that belongs to the user: a folder someone else made there in advance would let them read
// what the user throws away.
FileDescriptor ownFolder(int at, const std::string& name) {
    FileDescriptor folder = openOrMakeFolder(at, name.c_str(), false);
    struct stat status {};
    if (!folder.isOpen() || ::fstat(folder.get(), &status) != 0 || !S_ISDIR(status.st_mode) ||
        status.st_uid != ::getuid()) {
        return {};
    }
    return folder;
}

std::optional<dev_t> deviceOf(int fd) {
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        return std::nullopt;
    }
    return status.st_dev;
}

// The file system of `path`, or of the nearest folder above it that exists: the one a folder
// made at `path` would be on.
std::optional<dev_t> deviceOfNearest(std::string path) {
    while (!path.empty() && path.front() == '/') {
        struct stat status {};
        if (::stat(path.c_str(), &status) == 0) {
            return status.st_dev;
        }
        if (errno != ENOENT || path == "/") {
            return std::nullopt;
        }
        const std::size_t slash = path.find_last_of('/');
        path.resize(slash == 0 ? 1 : slash);
    }
    return std::nullopt;
}

// The absolute path of the open folder `fd`, checked to lead to that very folder.
std::optional<std::string> pathOf(int fd) {
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    std::string path(PATH_MAX, '\0');
    const ssize_t length = ::readlink(link.c_str(), path.data(), path.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= path.size()) {
        return std::nullopt;
    }
    path.resize(static_cast<std::size_t>(length));
    struct stat byPath {};
    struct stat byDescriptor {};
    if (path.front() != '/' || ::stat(path.c_str(), &byPath) != 0 ||
        ::fstat(fd, &byDescriptor) != 0 || byPath.st_dev != byDescriptor.st_dev ||
        byPath.st_ino != byDescriptor.st_ino) {
        return std::nullopt;
    }
    return path;
}

// True when the absolute `path` lies in the absolute `folder`, or is it.
bool holds(std::string_view folder, std::string_view path) {
    if (path.empty() || path.front() != '/') {
        return false;
    }
    return folder == "/" || (path.substr(0, folder.size()) == folder &&
                             (path.size() == folder.size() || path[folder.size()] == '/'));
}

std::string deletionDate(const LocalDateTime& time) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", time.year, time.month,
                  time.day, time.hour, time.minute, time.second);
    return text;
}

std::string entryBase(const std::string& name) {
    if (name.size() <= kLongestEntryBase) {
        return name;
    }
    // Cut before a UTF-8 continuation byte, never inside a character.
    std::size_t cut = kLongestEntryBase;
    while (cut > 1 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    return name.substr(0, cut);
}

// Moves the entry `name` of the folder `from` into the trash folder `trash` (the one holding
// "files" and "info"), recording `originalPath`.
bool moveInto(int trash, int from, const std::string& name, const std::string& originalPath,
              const LocalDateTime& now) {
    const FileDescriptor files = openOrMakeFolder(trash, "files", false);
    const FileDescriptor info = openOrMakeFolder(trash, "info", false);
    if (!files.isOpen() || !info.isOpen()) {
        return false;
    }
    const std::string infoText = "[Trash Info]\nPath=" + trashInfoPath(originalPath) +
                                 "\nDeletionDate=" + deletionDate(now) + "\n";
    const std::string base = entryBase(name);
    for (int number = 1; number <= kMostNames; ++number) {
        const std::string entry = numberedTrashName(base, number);
        const std::string infoName = entry + ".trashinfo";
        // The info file is made first, and only where none exists: it claims the name.
        FileDescriptor infoFile(::openat(info.get(), infoName.c_str(),
                                         O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                         0600));
        if (!infoFile.isOpen()) {
            if (errno == EEXIST) {
                continue;
            }
            return false;
        }
        if (!writeAll(infoFile.get(), infoText) || !infoFile.close()) {
            ::unlinkat(info.get(), infoName.c_str(), 0);
            return false;
        }
        if (renameNativeWithoutReplacing(from, name.c_str(), files.get(), entry.c_str())) {
            return true;
        }
        // A file of that name without an info file: the next number.
        const int error = errno;
        ::unlinkat(info.get(), infoName.c_str(), 0);
        if (error != EEXIST) {
            return false;
        }
    }
    return false;
}

// $topdir/.Trash/$uid, when $topdir/.Trash is a real folder with the sticky bit; an
// administrator made it for every user's trash.
FileDescriptor sharedTrashOf(int top) {
    const FileDescriptor shared = openFolder(top, ".Trash", false);
    struct stat status {};
    if (!shared.isOpen() || ::fstat(shared.get(), &status) != 0 || !S_ISDIR(status.st_mode) ||
        (status.st_mode & S_ISVTX) == 0) {
        return {};
    }
    return ownFolder(shared.get(), std::to_string(::getuid()));
}

std::string unescapedMountField(std::string_view field) {
    // The mount table writes space, tab, line feed and backslash as "\" and three octal digits.
    std::string text;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() &&
            std::all_of(field.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                        field.begin() + static_cast<std::ptrdiff_t>(i) + 4,
                        [](char c) { return c >= '0' && c <= '7'; })) {
            text += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                      (field[i + 3] - '0'));
            i += 3;
        } else {
            text += field[i];
        }
    }
    return text;
}

} // namespace

FreedesktopTrash::FreedesktopTrash(std::string dataHome, TopDirectoryOf topDirectoryOf,
                                   const Clock& clock)
    : dataHome_(std::move(dataHome)), topDirectoryOf_(std::move(topDirectoryOf)), clock_(clock) {}

bool FreedesktopTrash::moveToTrash(const BatchFolder& folder, const std::string& name) {
    struct stat entry {};
    if (!folder.isOpen() || name.empty() || name.find('/') != std::string::npos ||
        ::fstatat(folder.descriptor(), name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0) {
        return false;
    }
    const std::optional<std::string> folderPath = pathOf(folder.descriptor());
    if (!folderPath) {
        return false;
    }
    const std::string original = (*folderPath == "/" ? "" : *folderPath) + "/" + name;
    const LocalDateTime now = clock_.now();

    // The home trash takes what lies on the file system of the user's data folder.
    if (deviceOfNearest(dataHome_) == entry.st_dev) {
        const FileDescriptor home = openOrMakePath(dataHome_ + "/Trash");
        if (home.isOpen() && deviceOf(home.get()) == entry.st_dev &&
            moveInto(home.get(), folder.descriptor(), name, original, now)) {
            return true;
        }
    }

    // Elsewhere, the trash at the top of the file's own file system, with the path from there.
    const std::optional<std::string> top =
        topDirectoryOf_ ? topDirectoryOf_(*folderPath) : std::nullopt;
    if (!top || !holds(*top, original) || original.size() <= top->size()) {
        return false;
    }
    const std::string relative = original.substr(*top == "/" ? 1 : top->size() + 1);
    const FileDescriptor topFolder = openFolder(AT_FDCWD, top->c_str(), true);
    if (!topFolder.isOpen() || deviceOf(topFolder.get()) != entry.st_dev) {
        return false;
    }
    if (const FileDescriptor shared = sharedTrashOf(topFolder.get());
        shared.isOpen() && moveInto(shared.get(), folder.descriptor(), name, relative, now)) {
        return true;
    }
    const FileDescriptor own = ownFolder(topFolder.get(), ".Trash-" + std::to_string(::getuid()));
    return own.isOpen() && moveInto(own.get(), folder.descriptor(), name, relative, now);
}

std::optional<std::string> mountPointIn(std::string_view mountInfo, std::string_view path) {
    std::optional<std::string> found;
    std::istringstream lines{std::string(mountInfo)};
    for (std::string line; std::getline(lines, line);) {
        // Mount id, parent id, device, root, mount point, ...
        std::istringstream fields(line);
        std::string field;
        for (int i = 0; i < 5 && fields >> field; ++i) {
        }
        if (!fields) {
            continue;
        }
        const std::string mountPoint = unescapedMountField(field);
        // A later mount at the same place lies over the earlier one.
        if (!mountPoint.empty() && mountPoint.front() == '/' && holds(mountPoint, path) &&
            (!found || mountPoint.size() >= found->size())) {
            found = mountPoint;
        }
    }
    return found;
}

std::optional<std::string> mountPointOf(const std::string& path) {
    std::ifstream table("/proc/self/mountinfo");
    if (!table) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << table.rdbuf();
    return mountPointIn(text.str(), path);
}

std::string trashInfoPath(std::string_view path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
            (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
            byte == '~' || byte == '/') {
            encoded += c;
        } else {
            encoded += '%';
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 0x0F];
        }
    }
    return encoded;
}

std::string numberedTrashName(std::string_view name, int number) {
    if (number <= 1) {
        return std::string(name);
    }
    // The number goes before the first dot that does not start the name: "a.2.tar.gz".
    const std::size_t dot = name.find('.', 1);
    const std::string numberText = "." + std::to_string(number);
    if (dot == std::string_view::npos) {
        return std::string(name) + numberText;
    }
    return std::string(name.substr(0, dot)) + numberText + std::string(name.substr(dot));
}
