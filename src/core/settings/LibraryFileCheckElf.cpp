/*
 * Checks that an ELF file is a shared object of this build's class and byte order, and that its
 * section table and every segment's file bytes fit within its size. isWholeLibraryFile opens the
 * path read-only and takes the size from fstat on that same descriptor. It then runs the header,
 * section and segment checks in that order, and the first one that fails gives false. Every read
 * uses pread at an explicit offset, so no step depends on a file position left by another.
 */
#include "core/settings/LibraryFileCheck.h"

#include <bit>
#include <cstdint>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using Header = ElfW(Ehdr);
using ProgramHeader = ElfW(Phdr);
using SectionHeader = ElfW(Shdr);

// The class and byte order this program was built for; a library of any other kind is refused.
constexpr unsigned char kThisClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
constexpr unsigned char kThisByteOrder =
    std::endian::native == std::endian::little ? ELFDATA2LSB : ELFDATA2MSB;

class ReadOnlyFile {
public:
    // O_NONBLOCK keeps the open from waiting on a FIFO or device, which the regular-file test then
    // refuses; a failed open leaves fd_ at -1.
    explicit ReadOnlyFile(const char* path)
        : fd_(::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)) {}
    ~ReadOnlyFile() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    int get() const { return fd_; }

    // Reads exactly `size` bytes at `offset`.
    bool readAt(void* into, std::uint64_t size, std::uint64_t offset) const {
        auto* bytes = static_cast<char*>(into);
        while (size > 0) {
            // pread may return fewer bytes than asked, so the loop goes on; 0 (end of file before
            // `size` bytes) and -1 (an error) both give false.
            const ssize_t got = ::pread(fd_, bytes, size, static_cast<off_t>(offset));
            if (got <= 0) {
                return false;
            }
            bytes += got;
            size -= static_cast<std::uint64_t>(got);
            offset += static_cast<std::uint64_t>(got);
        }
        return true;
    }

private:
    int fd_;
};

// Whether `count` entries of `entrySize` bytes from `offset` end within `fileSize` bytes.
bool liesInside(std::uint64_t offset, std::uint64_t count, std::uint64_t entrySize,
                std::uint64_t fileSize) {
    // Dividing the room left, rather than multiplying count by entrySize, cannot overflow: offset
    // 100, count 3, entrySize 64 in a 292-byte file gives (292 − 100) / 64 = 3, so the entries
    // fit.
    return offset <= fileSize && (entrySize == 0 || count <= (fileSize - offset) / entrySize);
}

// e_ehsize must equal this build's header size, so the struct's fields are read where the file
// keeps them; only ET_DYN objects pass.
bool headerFitsThisMachine(const Header& header) {
    return header.e_ident[EI_MAG0] == ELFMAG0 && header.e_ident[EI_MAG1] == ELFMAG1 &&
           header.e_ident[EI_MAG2] == ELFMAG2 && header.e_ident[EI_MAG3] == ELFMAG3 &&
           header.e_ident[EI_CLASS] == kThisClass && header.e_ident[EI_DATA] == kThisByteOrder &&
           header.e_ident[EI_VERSION] == EV_CURRENT && header.e_type == ET_DYN &&
           header.e_ehsize == sizeof(Header);
}

// The section header table, which the loader does not map but a loader's tools read.
bool sectionTableLiesInside(const ReadOnlyFile& file, const Header& header,
                            std::uint64_t fileSize) {
    // An offset of 0 means no section table, which is accepted only when the count also says none.
    if (header.e_shoff == 0) {
        return header.e_shnum == 0;
    }
    // The first entry is bounds-checked before it may be read for the extended count.
    if (header.e_shentsize != sizeof(SectionHeader) ||
        !liesInside(header.e_shoff, 1, sizeof(SectionHeader), fileSize)) {
        return false;
    }
    std::uint64_t count = header.e_shnum;
    // A count too large for the header stands in the first section's size.
    if (count == 0) {
        SectionHeader first{};
        if (!file.readAt(&first, sizeof first, header.e_shoff)) {
            return false;
        }
        count = first.sh_size;
    }
    return liesInside(header.e_shoff, count, sizeof(SectionHeader), fileSize);
}

bool segmentsLieInside(const ReadOnlyFile& file, const Header& header, std::uint64_t fileSize) {
    // A count of PN_XNUM would put the real count in section 0, so such files are refused, as is
    // one with no segments.
    if (header.e_phentsize != sizeof(ProgramHeader) || header.e_phnum == 0 ||
        header.e_phnum == PN_XNUM ||
        !liesInside(header.e_phoff, header.e_phnum, sizeof(ProgramHeader), fileSize)) {
        return false;
    }
    // e_phnum is a 16-bit field and the table was just found to fit the file, so this allocation
    // is bounded.
    std::vector<ProgramHeader> segments(header.e_phnum);
    if (!file.readAt(segments.data(), segments.size() * sizeof(ProgramHeader), header.e_phoff)) {
        return false;
    }
    bool loads = false;
    for (const ProgramHeader& segment : segments) {
        // Entry size 1 makes this p_offset + p_filesz ≤ fileSize; segments of every type are
        // checked, not only loadable ones.
        if (!liesInside(segment.p_offset, segment.p_filesz, 1, fileSize)) {
            return false;
        }
        loads = loads || segment.p_type == PT_LOAD;
    }
    // An object with no PT_LOAD segment maps nothing and is refused.
    return loads;
}

} // namespace

bool isWholeLibraryFile(const std::string& nativePath) {
    if (nativePath.empty()) {
        return false;
    }
    const ReadOnlyFile file(nativePath.c_str());
    struct stat status {};
    if (file.get() < 0 || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return false;
    }
    const auto fileSize = static_cast<std::uint64_t>(status.st_size);
    Header header{};
    // The header must fit in the file before it is read, and && stops at the first failure, so
    // each later check can rely on the header's fields.
    return fileSize >= sizeof header && file.readAt(&header, sizeof header, 0) &&
           headerFitsThisMachine(header) && sectionTableLiesInside(file, header, fileSize) &&
           segmentsLieInside(file, header, fileSize);
}
