#include "core/batch/BatchFolder.h"

#include "core/batch/NoReplaceRenamePosix.h"

#include <cerrno>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Opening without blocking makes a pipe with no partner fail at once instead of waiting.
constexpr int kOpenFlags = O_NONBLOCK | O_CLOEXEC | O_NOCTTY;

// Folders, and the special files a folder of documents never holds (pipes, devices,
// sockets), are not listed. A link counts as what it points to; a broken link is a file.
bool isListedFile(int folderFd, const dirent& entry) {
    if (entry.d_type == DT_REG) {
        return true;
    }
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) {
        return false;
    }
    struct stat status {};
    if (::fstatat(folderFd, entry.d_name, &status, 0) != 0) {
        return entry.d_type == DT_LNK;
    }
    return S_ISREG(status.st_mode);
}

// The entries of an open folder, read through a descriptor of its own.
class Directory {
public:
    explicit Directory(int folderFd) {
        const int fd = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0 && !(handle_ = ::fdopendir(fd))) {
            ::close(fd);
        }
    }
    ~Directory() {
        if (handle_) {
            ::closedir(handle_);
        }
    }
    Directory(const Directory&) = delete;
    Directory& operator=(const Directory&) = delete;
    DIR* get() const { return handle_; }

private:
    DIR* handle_ = nullptr;
};

} // namespace

void BatchFolder::open(const std::string& native) {
    // A descriptor for naming entries only: a folder the user may write to but not list still
    // takes new files.
    folder_ = FileDescriptor(::open(native.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    path_ = native;
}

bool BatchFolder::holdsSeparator(std::string_view native) {
    return native.find('/') != std::string_view::npos;
}

FileDescriptor BatchFolder::openForWriting(const std::string& name, WriteMode mode) const {
    // O_NOFOLLOW fails on a link even together with O_CREAT, which would otherwise create
    // the missing target of a dangling link. O_TRUNC waits until the file is known to be a
    // regular one.
    const int flags =
        O_WRONLY | O_CREAT | O_NOFOLLOW | kOpenFlags | (mode == WriteMode::Append ? O_APPEND : 0);
    OpenFile file =
        keepRegularFile(::openat(static_cast<int>(folder_.get()), name.c_str(), flags, 0666));
    if (file.isOpen() && mode == WriteMode::Replace &&
        ::ftruncate(static_cast<int>(file.descriptor.get()), 0) != 0) {
        return {};
    }
    return std::move(file.descriptor);
}

OpenFile BatchFolder::openForReading(const std::string& name) const {
    const int folder = static_cast<int>(folder_.get());
    const int fd = ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | kOpenFlags);
    if (fd >= 0 || errno != ELOOP) {
        return keepRegularFile(fd);
    }
    // The link itself, held open, is the one whose owner is checked and whose target is
    // followed: swapping the entry in between changes nothing.
    const FileDescriptor link(::openat(folder, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat status {};
    if (!link.isOpen() || ::fstat(static_cast<int>(link.get()), &status) != 0 ||
        !S_ISLNK(status.st_mode) || status.st_uid != ::geteuid()) {
        errno = ELOOP;
        return {};
    }
    std::string target(PATH_MAX, '\0');
    const ssize_t length =
        ::readlinkat(static_cast<int>(link.get()), "", target.data(), target.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) {
        return {};
    }
    target.resize(static_cast<std::size_t>(length));
    // A relative target is relative to the folder that holds the link.
    return keepRegularFile(::openat(folder, target.c_str(), O_RDONLY | kOpenFlags));
}

bool BatchFolder::renameWithoutReplacing(const std::string& from, const std::string& to) const {
    const int folder = static_cast<int>(folder_.get());
    return renameNativeWithoutReplacing(folder, from.c_str(), folder, to.c_str());
}

bool BatchFolder::remove(const std::string& name) const {
    return ::unlinkat(static_cast<int>(folder_.get()), name.c_str(), 0) == 0;
}

bool BatchFolder::listFiles(const std::function<void(const std::string&)>& found) const {
    if (!isOpen()) {
        return false;
    }
    const Directory directory(static_cast<int>(folder_.get()));
    if (!directory.get()) {
        return false;
    }
    while (const dirent* entry = ::readdir(directory.get())) {
        const std::string_view native(entry->d_name);
        if (native != "." && native != ".." && isListedFile(::dirfd(directory.get()), *entry)) {
            found(entry->d_name);
        }
    }
    return true;
}

BatchFolder::EntryKind BatchFolder::entryKind(const std::string& name) const {
    struct stat status {};
    if (::fstatat(static_cast<int>(folder_.get()), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) !=
        0) {
        return errno == ENOENT ? EntryKind::Missing : EntryKind::Other;
    }
    return S_ISREG(status.st_mode) ? EntryKind::RegularFile : EntryKind::Other;
}

FileDescriptor BatchFolder::createNew(const std::string& name) const {
    // O_EXCL never opens what is there already, a link included.
    return FileDescriptor(::openat(static_cast<int>(folder_.get()), name.c_str(),
                                   O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
}

bool BatchFolder::replace(const std::string& from, const std::string& to) const {
    const int folder = static_cast<int>(folder_.get());
    struct stat old {};
    const bool oldFile =
        ::fstatat(folder, to.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(old.st_mode);
    if (oldFile) {
        // The new file keeps the permissions the user gave the old one.
        ::fchmodat(folder, from.c_str(), old.st_mode & 07777, 0);
    }
    return ::renameat(folder, from.c_str(), folder, to.c_str()) == 0;
}
