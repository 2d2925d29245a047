#pragma once
// A part of the program kept in a library file of its own and loaded the first time it is
// needed, so that a run which never needs it never loads it, nor the libraries it brings.
// The file is taken from the first of the given folders that holds it (the program's own
// folder, then where the install puts it); once loaded it stays for the rest of the run.

#include "core/common/SharedLibrary.h"

#include <mutex>
#include <string>
#include <vector>

class ProgramModule {
public:
    // `fileName` and `folders` are native names (see common/NativePath.h).
    ProgramModule(std::string fileName, std::vector<std::string> folders);
    ProgramModule(const ProgramModule&) = delete;
    ProgramModule& operator=(const ProgramModule&) = delete;

    // The export `symbol` of the module, loading it on the first call; null when no folder
    // holds a file of that name that loads, or the module does not export it. Any thread.
    SharedLibrary::Function resolve(const char* symbol);
    // The same, as a pointer to the function type `F`.
    template <typename F> F* resolve(const char* symbol) {
        return reinterpret_cast<F*>(resolve(symbol));
    }
    // The module has been loaded.
    bool isLoaded() const;

private:
    void load();

    const std::string fileName_;
    const std::vector<std::string> folders_;
    mutable std::mutex mutex_;
    bool tried_ = false;
    SharedLibrary library_;
};
