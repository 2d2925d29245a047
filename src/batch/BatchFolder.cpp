#include "batch/BatchFolder.h"

#include "batch/NativeName.h"
#include "batch/NoReplaceRename.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Opening without blocking makes a pipe with no partner fail at once instead of waiting.
constexpr int kOpenFlags = O_NONBLOCK | O_CLOEXEC | O_NOCTTY;

bool leadsElsewhere(std::string_view name) {
    return name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos;
}

} // namespace

BatchFolder::BatchFolder(const Text& folder) {
    if (folder.empty() || folder.front() != '/') {
        return;
    }
    if (const auto native = nativeName(folder)) {
        // A descriptor for naming entries only: a folder the user may write to but not list
        // still takes new files.
        folder_ = FileDescriptor(::open(native->c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    }
}

std::optional<std::string> BatchFolder::entryName(std::string_view name) {
    if (leadsElsewhere(name)) {
        return std::nullopt;
    }
    auto native = nativeName(name);
    if (!native || leadsElsewhere(*native)) {
        return std::nullopt;
    }
    return native;
}

FileDescriptor BatchFolder::openForWriting(const std::string& name, WriteMode mode) const {
    // O_NOFOLLOW fails on a link even together with O_CREAT, which would otherwise create
    // the missing target of a dangling link. O_TRUNC waits until the file is known to be a
    // regular one.
    const int flags =
        O_WRONLY | O_CREAT | O_NOFOLLOW | kOpenFlags | (mode == WriteMode::Append ? O_APPEND : 0);
    OpenFile file = keepRegularFile(::openat(folder_.get(), name.c_str(), flags, 0666));
    if (file.isOpen() && mode == WriteMode::Replace && ::ftruncate(file.descriptor.get(), 0) != 0) {
        return {};
    }
    return std::move(file.descriptor);
}

bool BatchFolder::writeFile(const std::string& name, WriteMode mode, std::string_view bytes) const {
    const FileDescriptor file = openForWriting(name, mode);
    return file.isOpen() && writeAll(file.get(), bytes);
}

OpenFile BatchFolder::openForReading(const std::string& name) const {
    const int fd = ::openat(folder_.get(), name.c_str(), O_RDONLY | O_NOFOLLOW | kOpenFlags);
    if (fd >= 0 || errno != ELOOP) {
        return keepRegularFile(fd);
    }
    // The link itself, held open, is the one whose owner is checked and whose target is
    // followed: swapping the entry in between changes nothing.
    const FileDescriptor link(
        ::openat(folder_.get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat status {};
    if (!link.isOpen() || ::fstat(link.get(), &status) != 0 || !S_ISLNK(status.st_mode) ||
        status.st_uid != ::geteuid()) {
        errno = ELOOP;
        return {};
    }
    std::string target(PATH_MAX, '\0');
    const ssize_t length = ::readlinkat(link.get(), "", target.data(), target.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) {
        return {};
    }
    target.resize(static_cast<std::size_t>(length));
    // A relative target is relative to the folder that holds the link.
    return keepRegularFile(::openat(folder_.get(), target.c_str(), O_RDONLY | kOpenFlags));
}

bool BatchFolder::renameWithoutReplacing(const std::string& from, const std::string& to) const {
    return renameNativeWithoutReplacing(folder_.get(), from.c_str(), folder_.get(), to.c_str());
}

bool BatchFolder::remove(const std::string& name) const {
    return ::unlinkat(folder_.get(), name.c_str(), 0) == 0;
}
