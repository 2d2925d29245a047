#include "core/batch/ReplacementFile.h"

#include <cerrno>
#include <windows.h>

namespace {

constexpr int kNameAttempts = 100;

} // namespace

ReplacementFile::ReplacementFile(const BatchFolder& folder, std::string name)
    : folder_(folder), name_(std::move(name)) {
    if (folder_.entryKind(name_) == BatchFolder::EntryKind::Other) {
        return;
    }
    // A new file under a name nobody holds: CREATE_NEW never opens what is there, a link
    // included. ReplaceFileW gives it the old file's attributes and access rights at the end.
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::string temporary = temporaryNameFor(name_);
        file_ = folder_.createNew(temporary);
        if (file_.isOpen()) {
            temporaryName_ = temporary;
            return;
        }
        if (errno != EEXIST) {
            return;
        }
    }
}

ReplacementFile::~ReplacementFile() {
    // Closed first: a file still open would only be marked for deletion.
    file_ = FileDescriptor();
    if (!temporaryName_.empty() && !committed_) {
        folder_.remove(temporaryName_);
    }
}

bool ReplacementFile::commit() {
    if (!file_.isOpen()) {
        return false;
    }
    // Every byte on the disk before the new file takes the old one's place: a crash right
    // after the replacement must not leave an empty or partial summary.
    const bool flushed = ::FlushFileBuffers(reinterpret_cast<HANDLE>(file_.get())) != 0;
    if (!file_.close() || !flushed) {
        return false;
    }
    committed_ = folder_.replace(temporaryName_, name_);
    return committed_;
}
