#pragma once
// A shared library loaded at run time by its full path (dlopen here, LoadLibrary on Windows;
// one implementation file per platform). A loaded library is never unloaded: objects it made
// may live until the program ends.

#include <string>

class SharedLibrary {
public:
    using Function = void (*)();

    SharedLibrary() = default;
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // Loads the library file at the absolute native path `path`; false when it does not load
    // (missing, not a library of this platform, a library it needs missing).
    bool load(const std::string& path);
    bool isLoaded() const { return handle_ != nullptr; }

    // The exported function `symbol`, or null when the library is not loaded or lacks it.
    Function resolve(const char* symbol) const;

private:
    void* handle_ = nullptr;
};
