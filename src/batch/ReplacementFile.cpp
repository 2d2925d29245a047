#include "batch/ReplacementFile.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A name no other writer picks at the same moment: the process, a counter and the clock.
std::string temporaryNameFor(const std::string& name) {
    static std::atomic<unsigned> counter{0};
    unsigned long long seed = static_cast<unsigned long long>(
                                  std::chrono::steady_clock::now().time_since_epoch().count()) ^
                              (static_cast<unsigned long long>(::getpid()) << 32) ^
                              (counter.fetch_add(1) * 0x9E3779B97F4A7C15ull);
    std::string suffix;
    for (int i = 0; i < 8; ++i) {
        suffix.push_back("abcdefghijklmnopqrstuvwxyz0123456789"[seed % 36]);
        seed /= 36;
    }
    // Hidden, so a folder view does not show it while it is being written.
    return "." + name + "." + suffix;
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
    for (int attempt = 0; attempt < 100 && !file_.isOpen(); ++attempt) {
        temporaryName_ = temporaryNameFor(name_);
        // O_EXCL never opens what is there already, a link included.
        file_ = FileDescriptor(::openat(folder_.descriptor(), temporaryName_.c_str(),
                                        O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (!file_.isOpen() && errno != EEXIST) {
            return;
        }
    }
    created_ = file_.isOpen();
    // The new file keeps the permissions the user gave the old one.
    if (created_ && oldExists) {
        ::fchmod(file_.get(), old.st_mode & 07777);
    }
}

ReplacementFile::~ReplacementFile() {
    if (created_ && !committed_) {
        ::unlinkat(folder_.descriptor(), temporaryName_.c_str(), 0);
    }
}

bool ReplacementFile::commit() {
    // Some file systems report a failed write only when the file is closed.
    if (!file_.isOpen() || !file_.close()) {
        return false;
    }
    // A link put under the old name meanwhile is replaced itself; its target is never touched.
    committed_ = ::renameat(folder_.descriptor(), temporaryName_.c_str(), folder_.descriptor(),
                            name_.c_str()) == 0;
    return committed_;
}
