// Whether a file is a whole library of this machine, on the library this build made, copies of
// it cut short at the places a half-copied file ends, and copies with one header field
// changed.

#include "core/settings/LibraryFileCheck.h"

#include "qt/common/Codec.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <elf.h>
#include <functional>
#include <link.h>
#include <string>

namespace {

using Header = ElfW(Ehdr);
using ProgramHeader = ElfW(Phdr);

// Returns an empty string when the built library can't be read, so SetUp's size assertion fails
// instead of the individual cases.
std::string builtLibrary() {
    QFile file(QString::fromUtf8(QUORVELL_TEST_SKIN_LIBRARY));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray bytes = file.readAll();
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

// Copies the first sizeof(Header) bytes, so the string must be at least that long. SetUp asserts
// this, and cutAt reads the header before it cuts.
Header headerOf(const std::string& library) {
    Header header{};
    std::memcpy(&header, library.data(), sizeof header);
    return header;
}

void putHeader(std::string& library, const Header& header) {
    std::memcpy(library.data(), &header, sizeof header);
}

// The offset of the program header of the first loaded segment.
std::size_t firstLoadSegment(const std::string& library) {
    // Walks e_phnum entries of sizeof(ProgramHeader) bytes from e_phoff. It returns the byte
    // offset of the first PT_LOAD entry, or 0 when there is none.
    const Header header = headerOf(library);
    for (std::size_t i = 0; i < header.e_phnum; ++i) {
        ProgramHeader segment{};
        const std::size_t at = header.e_phoff + i * sizeof segment;
        std::memcpy(&segment, library.data() + at, sizeof segment);
        if (segment.p_type == PT_LOAD) {
            return at;
        }
    }
    return 0;
}

struct CheckCase {
    const char* name;
    // Turns the built library into the file to check.
    std::function<std::string(std::string library)> make;
    // What isWholeLibraryFile must return for the file that make produces.
    bool whole;
};

// Lets googletest print a row by its name instead of by its bytes.
std::ostream& operator<<(std::ostream& out, const CheckCase& row) {
    return out << row.name;
}

// The length is computed on the intact library and then used to truncate it, so offsets read from
// its header stay valid.
std::function<std::string(std::string)> cutAt(std::function<std::size_t(const std::string&)> at) {
    return [at](std::string library) { return library.substr(0, at(library)); };
}

// Changes one copy of the header and writes it back, leaving every byte after the header as it
// was.
std::function<std::string(std::string)> withHeader(std::function<void(Header&)> change) {
    return [change](std::string library) {
        Header header = headerOf(library);
        change(header);
        putHeader(library, header);
        return library;
    };
}

class LibraryFileCheck : public ::testing::TestWithParam<CheckCase> {
protected:
    void SetUp() override {
        library = builtLibrary();
        ASSERT_GT(library.size(), sizeof(Header));
        ASSERT_TRUE(dir.isValid());
    }

    // The file's native name, as the check takes it.
    std::string write(const std::string& bytes) const {
        // Every case writes the same non-ASCII name, and Truncate overwrites whatever the previous
        // write left.
        const QString path = dir.path() + "/" + QString::fromUtf8("皮肤库.so");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        // QFile::encodeName gives the local 8-bit form of the path, which is the form the check
        // receives.
        return QFile::encodeName(path).toStdString();
    }

    std::string library;
    QTemporaryDir dir;
};

TEST_P(LibraryFileCheck, takesOnlyAWholeLibraryOfThisMachine) {
    EXPECT_EQ(isWholeLibraryFile(write(GetParam().make(library))), GetParam().whole);
}

const CheckCase kCases[] = {
    {"the_built_library", [](std::string library) { return library; }, true},
    {"empty", [](std::string) { return std::string(); }, false},
    {"cut_inside_the_identification", cutAt([](const std::string&) { return 10; }), false},
    {"cut_inside_the_header", cutAt([](const std::string&) { return sizeof(Header) - 1; }), false},
    {"the_header_alone", cutAt([](const std::string&) { return sizeof(Header); }), false},
    {"cut_inside_the_program_headers", cutAt([](const std::string& library) {
         const Header header = headerOf(library);
         // One byte short of the end of the program header table. For example, e_phoff 64 with 11
         // entries of 56 bytes ends at 680, so the cut keeps 679 bytes.
         return header.e_phoff + header.e_phnum * sizeof(ProgramHeader) - 1;
     }),
     false},
    {"cut_in_the_middle_of_the_code",
     cutAt([](const std::string& library) { return library.size() / 2; }), false},
    {"cut_where_the_section_headers_start",
     cutAt([](const std::string& library) { return headerOf(library).e_shoff; }), false},
    {"one_byte_short", cutAt([](const std::string& library) { return library.size() - 1; }), false},
    {"with_bytes_after_its_end", [](std::string library) { return library + "trailing"; }, true},
    {"not_elf", [](std::string) { return std::string(4096, 'x'); }, false},
    {"a_text_file", [](std::string) { return std::string("not a shared library\n"); }, false},
    {"the_other_class", withHeader([](Header& header) {
         // Swapping 64-bit and 32-bit class leaves the rest of the bytes laid out for this
         // machine's class.
         header.e_ident[EI_CLASS] =
             header.e_ident[EI_CLASS] == ELFCLASS64 ? ELFCLASS32 : ELFCLASS64;
     }),
     false},
    {"the_other_byte_order", withHeader([](Header& header) {
         // Swapping little-endian and big-endian makes every multi-byte field read differently.
         header.e_ident[EI_DATA] =
             header.e_ident[EI_DATA] == ELFDATA2LSB ? ELFDATA2MSB : ELFDATA2LSB;
     }),
     false},
    {"an_executable", withHeader([](Header& header) { header.e_type = ET_EXEC; }), false},
    {"program_headers_past_the_end", withHeader([](Header& header) { header.e_phnum = 0xFFFE; }),
     false},
    {"program_header_offset_overflowing",
     withHeader([](Header& header) { header.e_phoff = ~decltype(header.e_phoff){0}; }), false},
    {"section_header_offset_overflowing",
     withHeader([](Header& header) { header.e_shoff = ~decltype(header.e_shoff){0} - 8; }), false},
    {"no_program_headers", withHeader([](Header& header) { header.e_phnum = 0; }), false},
    {"a_loaded_segment_past_the_end",
     [](std::string library) {
         const std::size_t at = firstLoadSegment(library);
         ProgramHeader segment{};
         std::memcpy(&segment, library.data() + at, sizeof segment);
         // A segment of the file's full size starting at offset 1 ends one byte past the end of
         // the file.
         segment.p_filesz = library.size();
         segment.p_offset = 1;
         std::memcpy(library.data() + at, &segment, sizeof segment);
         return library;
     },
     false},
};

INSTANTIATE_TEST_SUITE_P(Files, LibraryFileCheck, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LibraryFileCheckOfNames, aMissingFileAFolderAndTheEmptyNameAreNoLibrary) {
    QTemporaryDir dir;
    // A directory whose name looks like a library must still be refused.
    ASSERT_TRUE(QDir(dir.path()).mkpath("folder.so"));
    EXPECT_FALSE(isWholeLibraryFile(QFile::encodeName(dir.path() + "/missing.so").toStdString()));
    EXPECT_FALSE(isWholeLibraryFile(QFile::encodeName(dir.path() + "/folder.so").toStdString()));
    // The empty name is refused as well.
    EXPECT_FALSE(isWholeLibraryFile(std::string()));
}

} // namespace
