#include "core/batch/ReplacementFile.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kNameAttempts = 100;

// The path through which the process reaches its own open descriptor `fd`.
std::string descriptorPath(int fd) {
    return "/proc/self/fd/" + std::to_string(fd);
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A writer holds its temporary file locked from before the file has a name until it is gone,
// so a temporary file that can be locked is one whose writer died.
bool lockWithoutWaiting(int fd) {
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0;
}

std::vector<std::string> temporaryFilesIn(int folder, const std::string& name) {
    std::vector<std::string> found;
    const int listingFd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listingFd < 0) {
        return found;
    }
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(::fdopendir(listingFd), ::closedir);
    if (!listing) {
        ::close(listingFd);
        return found;
    }
    while (const dirent* entry = ::readdir(listing.get())) {
        if (ReplacementFile::isTemporaryNameOf(entry->d_name, name)) {
            found.emplace_back(entry->d_name);
        }
    }
    return found;
}

// Removes the temporary files an earlier run left beside `name` when it was killed while it
// wrote on a file system without unnamed files. Only regular files of this user whose writer
// is gone are removed; a folder that cannot be listed keeps them.
void removeStaleTemporaries(int folder, const std::string& name) {
    for (const std::string& entry : temporaryFilesIn(folder, name)) {
        struct stat named {};
        if (::fstatat(folder, entry.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(named.st_mode) || named.st_uid != ::geteuid()) {
            continue;
        }
        constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
        FileDescriptor file(::openat(folder, entry.c_str(), O_RDONLY | kFlags));
        if (!file.isOpen()) {
            file = FileDescriptor(::openat(folder, entry.c_str(), O_WRONLY | kFlags));
        }
        struct stat opened {};
        if (!file.isOpen() || ::fstat(file.get(), &opened) != 0 || !sameFile(named, opened) ||
            !lockWithoutWaiting(file.get())) {
            continue;
        }
        // The name must still lead to the file that was found unlocked.
        if (::fstatat(folder, entry.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            sameFile(named, opened)) {
            ::unlinkat(folder, entry.c_str(), 0);
        }
    }
}

} // namespace

ReplacementFile::ReplacementFile(const BatchFolder& folder, std::string name)
    : folder_(folder), name_(std::move(name)) {
    struct stat old {};
    const bool oldExists =
        ::fstatat(folder_.descriptor(), name_.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    if (oldExists ? !S_ISREG(old.st_mode) : errno != ENOENT) {
        return;
    }
    // The new file keeps the permissions the user gave the old one, from the moment it takes
    // the old one's place; until then it is this user's alone. A new summary gets what any
    // new file gets.
    keepMode_ = oldExists;
    oldMode_ = old.st_mode & 07777;
    creationMode_ = oldExists ? 0600 : 0666;
    removeStaleTemporaries(folder_.descriptor(), name_);
    if (!openUnnamed() && !openNamed()) {
        file_ = FileDescriptor();
        keeper_ = FileDescriptor();
    }
}

bool ReplacementFile::openUnnamed() {
    file_ = FileDescriptor(
        ::openat(folder_.descriptor(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, creationMode_));
    if (!file_.isOpen() || !lockWithoutWaiting(file_.get())) {
        return false;
    }
    keeper_ = FileDescriptor(::fcntl(file_.get(), F_DUPFD_CLOEXEC, 0));
    // The file is linked in through the process's view of its own descriptors; without that
    // view (no /proc) it could never be linked, and a named temporary file serves instead.
    struct stat opened {};
    struct stat seen {};
    return keeper_.isOpen() && ::fstat(keeper_.get(), &opened) == 0 &&
           ::stat(descriptorPath(keeper_.get()).c_str(), &seen) == 0 && sameFile(opened, seen);
}

bool ReplacementFile::openNamed() {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::string temporary = temporaryNameFor(name_);
        // O_EXCL never opens what is there already, a link included.
        file_ = FileDescriptor(::openat(folder_.descriptor(), temporary.c_str(),
                                        O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, creationMode_));
        if (!file_.isOpen()) {
            if (errno == EEXIST) {
                continue;
            }
            return false;
        }
        // Locked before another run can take the new file for a stale one; if one did
        // already, the file has lost its name and another is tried.
        struct stat opened {};
        if (!lockWithoutWaiting(file_.get()) || ::fstat(file_.get(), &opened) != 0 ||
            opened.st_nlink == 0) {
            continue;
        }
        temporaryName_ = temporary;
        keeper_ = FileDescriptor(::fcntl(file_.get(), F_DUPFD_CLOEXEC, 0));
        return keeper_.isOpen();
    }
    return false;
}

ReplacementFile::~ReplacementFile() {
    if (!temporaryName_.empty() && !committed_) {
        ::unlinkat(folder_.descriptor(), temporaryName_.c_str(), 0);
    }
}

bool ReplacementFile::linkUnderTemporaryName() {
    const std::string source = descriptorPath(keeper_.get());
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::string temporary = temporaryNameFor(name_);
        if (::linkat(AT_FDCWD, source.c_str(), folder_.descriptor(), temporary.c_str(),
                     AT_SYMLINK_FOLLOW) == 0) {
            temporaryName_ = temporary;
            return true;
        }
        if (errno != EEXIST) {
            return false;
        }
    }
    return false;
}

bool ReplacementFile::commit() {
    // Some file systems report a failed write only when the file is closed.
    if (!file_.isOpen() || !file_.close()) {
        return false;
    }
    if (keepMode_) {
        ::fchmod(keeper_.get(), oldMode_);
    }
    // No name can take the old one's place directly while the old one is there: the
    // unnamed file gets a temporary name of its own first, and keeps its lock while it has
    // it.
    if (temporaryName_.empty() && !linkUnderTemporaryName()) {
        return false;
    }
    // A link put under the old name meanwhile is replaced itself; its target is never touched.
    committed_ = ::renameat(folder_.descriptor(), temporaryName_.c_str(), folder_.descriptor(),
                            name_.c_str()) == 0;
    return committed_;
}
