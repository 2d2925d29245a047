/*
 * Loads the module once, on the first resolve: under the mutex, tried_ is set before load runs, so
 * a failed load is never retried and later calls only look up the symbol.
 */
#include "core/common/ProgramModule.h"

#include <filesystem>
#include <system_error>
#include <utility>

namespace {

std::filesystem::path pathOf(const std::string& native) {
    return std::filesystem::path(std::u8string(native.begin(), native.end()));
}

} // namespace

ProgramModule::ProgramModule(std::string fileName, std::vector<std::string> folders)
    : fileName_(std::move(fileName)), folders_(std::move(folders)) {}

SharedLibrary::Function ProgramModule::resolve(const char* symbol) {
    const std::lock_guard lock(mutex_);
    if (!tried_) {
        tried_ = true;
        load();
    }
    return library_.resolve(symbol);
}

bool ProgramModule::isLoaded() const {
    const std::lock_guard lock(mutex_);
    return library_.isLoaded();
}

void ProgramModule::load() {
    for (const std::string& folder : folders_) {
        // Only a full path is ever handed to the loader: the module never comes from a search
        // of the library path.
        const std::string path = folder + '/' + fileName_;
        std::error_code error;
        // An empty or relative folder, or a path that is no regular file, is skipped; a file that
        // fails to load passes to the next folder.
        if (folder.empty() || !pathOf(path).is_absolute() ||
            !std::filesystem::is_regular_file(pathOf(path), error)) {
            continue;
        }
        if (library_.load(path)) {
            return;
        }
    }
}
