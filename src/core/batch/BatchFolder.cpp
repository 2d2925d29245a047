/*
 * This is the platform-independent part of the batch folder. The constructor opens only texts that
 * convert to an absolute native path, entryName screens a name in both its GBK and native forms,
 * and writeFile passes the platform's checked open to writeAll.
 */
#include "core/batch/BatchFolder.h"

#include "core/batch/NativeName.h"

#include <filesystem>

namespace {

bool isAbsolutePath(const std::string& native) {
    return std::filesystem::path(std::u8string(native.begin(), native.end())).is_absolute();
}

} // namespace

BatchFolder::BatchFolder(const Text& folder) {
    const auto native = nativeName(folder);
    if (native && isAbsolutePath(*native)) {
        open(*native);
    }
}

std::optional<std::string> BatchFolder::entryName(std::string_view name) {
    const auto leadsElsewhere = [](std::string_view entry) {
        return entry.empty() || entry == "." || entry == ".." || holdsSeparator(entry);
    };
    if (leadsElsewhere(name)) {
        return std::nullopt;
    }
    auto native = nativeName(name);
    // The conversion can change the bytes, so the native form is screened again.
    if (!native || leadsElsewhere(*native)) {
        return std::nullopt;
    }
    return native;
}

bool BatchFolder::writeFile(const std::string& name, WriteMode mode, std::string_view bytes) const {
    const FileDescriptor file = openForWriting(name, mode);
    return file.isOpen() && writeAll(file.get(), bytes);
}
