#include "core/settings/LibraryFileCheck.h"

#include "core/common/GbkCodec.h"

#include <windows.h>

#include <cstdint>
#include <type_traits>
#include <vector>

namespace {

// A library for this program's own kind of process: 32-bit code for a 32-bit program.
constexpr WORD kThisMachine =
    sizeof(void*) == 4 ? IMAGE_FILE_MACHINE_I386 : IMAGE_FILE_MACHINE_AMD64;
constexpr WORD kThisOptionalMagic =
    sizeof(void*) == 4 ? IMAGE_NT_OPTIONAL_HDR32_MAGIC : IMAGE_NT_OPTIONAL_HDR64_MAGIC;
using OptionalHeader =
    std::conditional_t<sizeof(void*) == 4, IMAGE_OPTIONAL_HEADER32, IMAGE_OPTIONAL_HEADER64>;

class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const std::string& nativePath) {
        const std::u16string wide = utf16FromUtf8(nativePath);
        // Others may go on reading, writing or renaming it; a folder does not open this way.
        handle_ = ::CreateFileW(reinterpret_cast<LPCWSTR>(wide.c_str()), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    ~ReadOnlyFile() {
        if (handle_ != INVALID_HANDLE_VALUE) {
            ::CloseHandle(handle_);
        }
    }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    // The size of a file on a disk; nothing for anything else (a pipe, a device, a folder).
    bool sizeOfDiskFile(std::uint64_t& size) const {
        BY_HANDLE_FILE_INFORMATION information{};
        LARGE_INTEGER length{};
        if (handle_ == INVALID_HANDLE_VALUE || ::GetFileType(handle_) != FILE_TYPE_DISK ||
            !::GetFileInformationByHandle(handle_, &information) ||
            (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ||
            !::GetFileSizeEx(handle_, &length) || length.QuadPart < 0) {
            return false;
        }
        size = static_cast<std::uint64_t>(length.QuadPart);
        return true;
    }

    // Reads exactly `size` bytes at `offset`.
    bool readAt(void* into, std::uint64_t size, std::uint64_t offset) const {
        auto* bytes = static_cast<char*>(into);
        while (size > 0) {
            OVERLAPPED at{};
            at.Offset = static_cast<DWORD>(offset);
            at.OffsetHigh = static_cast<DWORD>(offset >> 32);
            const DWORD chunk = size > 0x10000000u ? 0x10000000u : static_cast<DWORD>(size);
            DWORD got = 0;
            if (!::ReadFile(handle_, bytes, chunk, &got, &at) || got == 0) {
                return false;
            }
            bytes += got;
            size -= got;
            offset += got;
        }
        return true;
    }

private:
    HANDLE handle_ = INVALID_HANDLE_VALUE;
};

// Whether `count` entries of `entrySize` bytes from `offset` end within `fileSize` bytes.
bool liesInside(std::uint64_t offset, std::uint64_t count, std::uint64_t entrySize,
                std::uint64_t fileSize) {
    return offset <= fileSize && (entrySize == 0 || count <= (fileSize - offset) / entrySize);
}

struct Headers {
    IMAGE_FILE_HEADER file{};
    OptionalHeader optional{};
    std::uint64_t sectionTable = 0;
};

// The DOS stub's pointer, the signature, the file header and the optional header as far as
// this machine's kind defines it.
bool readHeaders(const ReadOnlyFile& file, std::uint64_t fileSize, Headers& headers) {
    IMAGE_DOS_HEADER dos{};
    if (fileSize < sizeof dos || !file.readAt(&dos, sizeof dos, 0) ||
        dos.e_magic != IMAGE_DOS_SIGNATURE || dos.e_lfanew < 0) {
        return false;
    }
    const auto ntAt = static_cast<std::uint64_t>(dos.e_lfanew);
    DWORD signature = 0;
    if (!liesInside(ntAt, 1, sizeof signature + sizeof headers.file, fileSize) ||
        !file.readAt(&signature, sizeof signature, ntAt) || signature != IMAGE_NT_SIGNATURE ||
        !file.readAt(&headers.file, sizeof headers.file, ntAt + sizeof signature)) {
        return false;
    }
    const std::uint64_t optionalAt = ntAt + sizeof signature + sizeof headers.file;
    const std::uint64_t optionalSize = headers.file.SizeOfOptionalHeader;
    if (optionalSize < sizeof headers.optional ||
        !liesInside(optionalAt, 1, optionalSize, fileSize) ||
        !file.readAt(&headers.optional, sizeof headers.optional, optionalAt)) {
        return false;
    }
    headers.sectionTable = optionalAt + optionalSize;
    return true;
}

bool headersFitThisMachine(const Headers& headers, std::uint64_t fileSize) {
    const WORD needed = IMAGE_FILE_EXECUTABLE_IMAGE | IMAGE_FILE_DLL;
    return headers.file.Machine == kThisMachine &&
           (headers.file.Characteristics & needed) == needed &&
           headers.optional.Magic == kThisOptionalMagic && headers.file.NumberOfSections > 0 &&
           headers.optional.SizeOfHeaders <= fileSize;
}

// Every section's bytes in the file, which the loader maps; a section with none (zeroed data)
// has nothing to lie anywhere.
bool sectionsLieInside(const ReadOnlyFile& file, const Headers& headers, std::uint64_t fileSize) {
    const std::size_t count = headers.file.NumberOfSections;
    if (!liesInside(headers.sectionTable, count, sizeof(IMAGE_SECTION_HEADER), fileSize)) {
        return false;
    }
    std::vector<IMAGE_SECTION_HEADER> sections(count);
    if (!file.readAt(sections.data(), count * sizeof(IMAGE_SECTION_HEADER), headers.sectionTable)) {
        return false;
    }
    for (const IMAGE_SECTION_HEADER& section : sections) {
        if (section.SizeOfRawData != 0 &&
            !liesInside(section.PointerToRawData, section.SizeOfRawData, 1, fileSize)) {
            return false;
        }
    }
    return true;
}

// The symbol table and the string table after it, which the loader does not map but a
// loader's tools read: a copy cut off inside them was cut short all the same.
bool symbolTableLiesInside(const ReadOnlyFile& file, const Headers& headers,
                           std::uint64_t fileSize) {
    constexpr std::uint64_t kSymbolSize = 18;
    const std::uint64_t at = headers.file.PointerToSymbolTable;
    if (at == 0) {
        return true;
    }
    if (!liesInside(at, headers.file.NumberOfSymbols, kSymbolSize, fileSize)) {
        return false;
    }
    const std::uint64_t stringsAt = at + headers.file.NumberOfSymbols * kSymbolSize;
    std::uint32_t stringsSize = 0;
    return liesInside(stringsAt, 1, sizeof stringsSize, fileSize) &&
           file.readAt(&stringsSize, sizeof stringsSize, stringsAt) &&
           liesInside(stringsAt, 1, stringsSize, fileSize);
}

} // namespace

bool isWholeLibraryFile(const std::string& nativePath) {
    if (nativePath.empty()) {
        return false;
    }
    const ReadOnlyFile file(nativePath);
    std::uint64_t fileSize = 0;
    Headers headers;
    return file.sizeOfDiskFile(fileSize) && readHeaders(file, fileSize, headers) &&
           headersFitThisMachine(headers, fileSize) && sectionsLieInside(file, headers, fileSize) &&
           symbolTableLiesInside(file, headers, fileSize);
}
