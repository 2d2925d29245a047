#include "core/batch/ReplacementFile.h"

#include <cerrno>
#include <vector>
#include <windows.h>

namespace {

constexpr int kNameAttempts = 100;

// Removes the temporary files an earlier run left beside `name` when it was killed while it
// wrote. A writer holds its temporary file open without letting anyone delete it until it
// closes it to commit, so only the files of writers that are gone can be removed here.
void removeStaleTemporaries(const BatchFolder& folder, const std::string& name) {
    std::vector<std::string> found;
    folder.listFiles([&](const std::string& entry) {
        if (ReplacementFile::isTemporaryNameOf(entry, name)) {
            found.push_back(entry);
        }
    });
    for (const std::string& entry : found) {
        if (folder.entryKind(entry) == BatchFolder::EntryKind::RegularFile) {
            folder.remove(entry);
        }
    }
}

} // namespace

ReplacementFile::ReplacementFile(const BatchFolder& folder, std::string name)
    : folder_(folder), name_(std::move(name)) {
    if (folder_.entryKind(name_) == BatchFolder::EntryKind::Other) {
        return;
    }
    removeStaleTemporaries(folder_, name_);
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
    // From here another run in this folder could take the closed file for a gone writer's;
    // the replacement then fails and the old file stays.
    if (!file_.close() || !flushed) {
        return false;
    }
    committed_ = folder_.replace(temporaryName_, name_);
    return committed_;
}
