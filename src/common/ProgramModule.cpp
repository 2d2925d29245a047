#include "common/ProgramModule.h"

#include <QFileInfo>

#include <utility>

ProgramModule::ProgramModule(QString fileName, QStringList folders)
    : fileName_(std::move(fileName)), folders_(std::move(folders)) {}

QFunctionPointer ProgramModule::resolve(const char* symbol) {
    const std::lock_guard lock(mutex_);
    if (!tried_) {
        tried_ = true;
        load();
    }
    return library_.isLoaded() ? library_.resolve(symbol) : nullptr;
}

bool ProgramModule::isLoaded() const {
    const std::lock_guard lock(mutex_);
    return library_.isLoaded();
}

void ProgramModule::load() {
    for (const QString& folder : folders_) {
        // Only a full path is ever handed to the loader: the module never comes from a search
        // of the library path.
        const QString path = folder + '/' + fileName_;
        if (folder.isEmpty() || !QFileInfo(path).isAbsolute() || !QFileInfo(path).isFile()) {
            continue;
        }
        library_.setFileName(path);
        // Objects made by the module live until the program ends, so it is never unloaded.
        library_.setLoadHints(QLibrary::PreventUnloadHint);
        if (library_.load()) {
            return;
        }
    }
}
