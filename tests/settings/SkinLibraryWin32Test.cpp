// The skin library on Windows: whether a file is a whole DLL of this program's kind, on the
// DLLs this build made, copies of them cut short where a half-copied file ends and copies with
// one header field changed; where the library is found; and that no unusable file is ever
// handed a skin.

#include "core/common/GbkCodec.h"
#include "core/common/NativePath.h"
#include "core/settings/LibraryFileCheck.h"
#include "core/settings/SkinLibrary.h"
#include "core/settings/SkinLocation.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

// A file this build put beside the test program.
fs::path besideTest(const char* name) {
    // Zero-filled buffer of MAX_PATH wide characters; GetModuleFileNameW with a null module gives
    // the running test program's own path.
    wchar_t program[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    return fs::path(program).parent_path() / name;
}

std::string readAll(const fs::path& path) {
    // Opened in binary so no bytes are translated; a missing file gives an empty string, since the
    // iterator range is then empty.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeAll(const fs::path& path, const std::string& bytes) {
    // trunc drops earlier contents, so a shorter file written over a longer one keeps none of the
    // old tail.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string nativeOf(const fs::path& path) {
    // u8string holds UTF-8; its char8_t units are copied byte for byte into the std::string native
    // name that isWholeLibraryFile takes.
    const std::u8string name = path.u8string();
    return {name.begin(), name.end()};
}

// A GBK path of the program for a file name.
Text gbkOf(const fs::path& path) {
    // The UTF-8 bytes from nativeOf go through gbkFromUtf8 to form the Text that the skin-location
    // functions and SkinLibrary take.
    return gbkFromUtf8(nativeOf(path));
}

// A folder of the test's own, removed with everything in it at the end.
class TempFolder {
public:
    TempFolder() {
        // The process id keeps parallel test processes apart, and the counter keeps several
        // folders in one process apart, e.g. quorvell-skin-4120-0 then quorvell-skin-4120-1.
        path_ =
            fs::temp_directory_path() / ("quorvell-skin-" + std::to_string(GetCurrentProcessId()) +
                                         "-" + std::to_string(counter_++));
        // A folder left by an earlier process with the same id is cleared first, so each test
        // starts empty.
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code error;
        // The error_code overload reports failure in error instead of throwing, so a file still
        // held open cannot make the destructor throw.
        fs::remove_all(path_, error);
    }
    // Not copyable, so each folder has one owner and is removed once.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const fs::path& path() const { return path_; }

private:
    // Shared by every TempFolder in the process; inline allows it to be defined inside the class.
    static inline int counter_ = 0;
    fs::path path_;
};

// ---- the check of a DLL file

IMAGE_DOS_HEADER dosOf(const std::string& library) {
    // Copies the first sizeof(IMAGE_DOS_HEADER) bytes, so the string must be at least that long;
    // PeFileCheck's SetUp asserts more than 1024 bytes.
    IMAGE_DOS_HEADER dos{};
    std::memcpy(&dos, library.data(), sizeof dos);
    return dos;
}

std::size_t fileHeaderAt(const std::string& library) {
    // e_lfanew is the file offset of the PE signature, and the file header follows its four bytes:
    // an e_lfanew of 0x80 puts the file header at 0x84.
    return static_cast<std::size_t>(dosOf(library).e_lfanew) + 4;
}

IMAGE_FILE_HEADER fileHeaderOf(const std::string& library) {
    IMAGE_FILE_HEADER header{};
    // memcpy reads the header without needing the string's bytes to be aligned.
    std::memcpy(&header, library.data() + fileHeaderAt(library), sizeof header);
    return header;
}

std::size_t optionalHeaderAt(const std::string& library) {
    // The optional header follows the 20-byte IMAGE_FILE_HEADER, so 0x84 gives 0x98.
    return fileHeaderAt(library) + sizeof(IMAGE_FILE_HEADER);
}

std::size_t sectionTableAt(const std::string& library) {
    // SizeOfOptionalHeader places the section table; with a value of 0xE0 the example gives 0x178.
    return optionalHeaderAt(library) + fileHeaderOf(library).SizeOfOptionalHeader;
}

// The section whose raw data ends last in the file.
std::size_t lastSectionAt(const std::string& library) {
    // Starts at the table's first entry, which is returned if no section ends past offset 0.
    std::size_t best = sectionTableAt(library);
    DWORD bestEnd = 0;
    // Entry i lies i * sizeof(IMAGE_SECTION_HEADER) bytes into the table; that size is 40.
    for (std::size_t i = 0; i < fileHeaderOf(library).NumberOfSections; ++i) {
        const std::size_t at = sectionTableAt(library) + i * sizeof(IMAGE_SECTION_HEADER);
        IMAGE_SECTION_HEADER section{};
        std::memcpy(&section, library.data() + at, sizeof section);
        // Strictly greater, so among sections ending at the same offset the first one found is
        // kept.
        if (section.PointerToRawData + section.SizeOfRawData > bestEnd) {
            bestEnd = section.PointerToRawData + section.SizeOfRawData;
            best = at;
        }
    }
    return best;
}

// Makes a case that edits one field of type T: at gives the field's offset in the library, change
// alters a local copy, and the copy is written back in place.
template <typename T>
std::function<std::string(std::string)> changed(std::size_t (*at)(const std::string&),
                                                std::function<void(T&)> change) {
    // The library is taken by value, so each case edits its own copy and the fixture's bytes stay
    // as read.
    return [at, change](std::string library) {
        T value{};
        const std::size_t offset = at(library);
        std::memcpy(&value, library.data() + offset, sizeof value);
        change(value);
        std::memcpy(library.data() + offset, &value, sizeof value);
        return library;
    };
}

// Keeps only the first at(library) bytes, as a copy cut off at that offset would.
std::function<std::string(std::string)> cutAt(std::function<std::size_t(const std::string&)> at) {
    return [at](std::string library) { return library.substr(0, at(library)); };
}

// The DOS header starts the file, and its first field is the two-byte magic that no_mz changes.
std::size_t atZero(const std::string&) {
    return 0;
}

struct CheckCase {
    const char* name;
    // Turns the built library into the file to check.
    std::function<std::string(std::string library)> make;
    // The result isWholeLibraryFile must give for the made file.
    bool whole;
};

std::ostream& operator<<(std::ostream& out, const CheckCase& row) {
    return out << row.name;
}

class PeFileCheck : public ::testing::TestWithParam<CheckCase> {
protected:
    void SetUp() override {
        // Here QUORVELL_TEST_SKIN_LIBRARY is a file name beside the test program; the size assert
        // also covers the header helpers, which read fixed-size structures from the start of the
        // string.
        library = readAll(besideTest(QUORVELL_TEST_SKIN_LIBRARY));
        ASSERT_GT(library.size(), 1024u);
    }

    std::string library;
    TempFolder folder;
};

TEST_P(PeFileCheck, takesOnlyAWholeDllOfThisProgramsKind) {
    // A name beyond the ANSI code page, as the check gets every native name.
    const fs::path path = folder.path() / fs::path(u8"皮肤库.dll");
    // The row's maker gets the fixture's bytes by value and returns the file to check.
    writeAll(path, GetParam().make(library));
    EXPECT_EQ(isWholeLibraryFile(nativeOf(path)), GetParam().whole);
}

// Rows either cut the built DLL or change one header field. Cuts use the offset helpers:
// cut_before_the_pe_signature keeps two of the signature's four bytes, and
// cut_inside_the_section_table stops ten bytes into the first section header.
// with_bytes_after_its_end still counts as whole. no_pe_signature XORs the signature with
// 0x00FF0000, which flips every bit of its third byte. a_section_offset_overflowing sets
// PointerToRawData so that a raw size of 0x200 brings the 32-bit sum to exactly 2^32, which wraps
// to 0.
const CheckCase kCases[] = {
    {"the_built_library", [](std::string library) { return library; }, true},
    {"empty", [](std::string) { return std::string(); }, false},
    {"cut_inside_the_dos_header", cutAt([](const std::string&) { return 40; }), false},
    {"cut_before_the_pe_signature",
     cutAt([](const std::string& library) { return fileHeaderAt(library) - 2; }), false},
    {"cut_inside_the_optional_header",
     cutAt([](const std::string& library) { return optionalHeaderAt(library) + 20; }), false},
    {"cut_inside_the_section_table",
     cutAt([](const std::string& library) { return sectionTableAt(library) + 10; }), false},
    {"cut_in_the_middle_of_the_code",
     cutAt([](const std::string& library) { return library.size() / 2; }), false},
    {"one_byte_short", cutAt([](const std::string& library) { return library.size() - 1; }), false},
    {"with_bytes_after_its_end", [](std::string library) { return library + "trailing"; }, true},
    {"not_pe", [](std::string) { return std::string(4096, 'x'); }, false},
    {"a_text_file", [](std::string) { return std::string("not a library\r\n"); }, false},
    {"no_mz", changed<WORD>(atZero, [](WORD& magic) { magic = 0x5A4E; }), false},
    {"pe_pointer_past_the_end",
     changed<LONG>([](const std::string&) { return std::size_t{0x3C}; },
                   [](LONG& at) { at = 0x7FFFFFF0; }),
     false},
    {"pe_pointer_negative",
     changed<LONG>([](const std::string&) { return std::size_t{0x3C}; }, [](LONG& at) { at = -8; }),
     false},
    {"no_pe_signature",
     changed<DWORD>([](const std::string& library) { return fileHeaderAt(library) - 4; },
                    [](DWORD& signature) { signature = 0x00004550 ^ 0x00FF0000; }),
     false},
    {"another_machine",
     changed<IMAGE_FILE_HEADER>(
         fileHeaderAt,
         [](IMAGE_FILE_HEADER& header) { header.Machine = IMAGE_FILE_MACHINE_AMD64; }),
     false},
    {"a_program_not_a_dll",
     changed<IMAGE_FILE_HEADER>(
         fileHeaderAt,
         [](IMAGE_FILE_HEADER& header) { header.Characteristics &= ~IMAGE_FILE_DLL; }),
     false},
    {"no_sections",
     changed<IMAGE_FILE_HEADER>(fileHeaderAt,
                                [](IMAGE_FILE_HEADER& header) { header.NumberOfSections = 0; }),
     false},
    {"more_sections_than_the_file_holds",
     changed<IMAGE_FILE_HEADER>(
         fileHeaderAt, [](IMAGE_FILE_HEADER& header) { header.NumberOfSections = 0xFFFF; }),
     false},
    {"an_optional_header_too_small",
     changed<IMAGE_FILE_HEADER>(
         fileHeaderAt, [](IMAGE_FILE_HEADER& header) { header.SizeOfOptionalHeader = 64; }),
     false},
    {"a_64_bit_optional_header",
     changed<WORD>(optionalHeaderAt, [](WORD& magic) { magic = IMAGE_NT_OPTIONAL_HDR64_MAGIC; }),
     false},
    {"a_section_past_the_end",
     [](std::string library) {
         // Works on the section whose data ends last, so no later section covers the change.
         const std::size_t at = lastSectionAt(library);
         IMAGE_SECTION_HEADER section{};
         std::memcpy(&section, library.data() + at, sizeof section);
         // The section is grown to end one byte past the file: in a 50000-byte file with
         // PointerToRawData 49000, the new size is 1001 and the data ends at 50001.
         section.SizeOfRawData = static_cast<DWORD>(library.size()) - section.PointerToRawData + 1;
         std::memcpy(library.data() + at, &section, sizeof section);
         return library;
     },
     false},
    {"a_section_offset_overflowing",
     changed<IMAGE_SECTION_HEADER>(
         lastSectionAt,
         [](IMAGE_SECTION_HEADER& section) { section.PointerToRawData = 0xFFFFFE00; }),
     false},
};

// Instances are named by row, e.g. Files/PeFileCheck.takesOnlyAWholeDllOfThisProgramsKind/no_mz.
INSTANTIATE_TEST_SUITE_P(Files, PeFileCheck, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The check takes a name and must refuse a path with no file, a folder even when its name ends in
// .dll, and the empty name.
TEST(PeFileCheckOfNames, aMissingFileAFolderAndTheEmptyNameAreNoLibrary) {
    TempFolder folder;
    fs::create_directories(folder.path() / "folder.dll");
    EXPECT_FALSE(isWholeLibraryFile(nativeOf(folder.path() / "missing.dll")));
    EXPECT_FALSE(isWholeLibraryFile(nativeOf(folder.path() / "folder.dll")));
    EXPECT_FALSE(isWholeLibraryFile(std::string()));
}

// ---- where the library is found

struct LocateCase {
    const char* name;
    const char* preferred; // with {dir} for the temporary folder
    bool atPreferred, besideProgram, inSystemDirectory;
    const char* expected; // with {dir}
    bool preferredCutShort = false;
};

std::ostream& operator<<(std::ostream& out, const LocateCase& row) {
    return out << row.name;
}

class LocateSkinLibrary : public ::testing::TestWithParam<LocateCase> {
protected:
    // Makes the three folders; program and system enter paths as GBK Text through gbkOf, and the
    // preferred folder is reached only through the row's pattern.
    void SetUp() override {
        for (const char* name : {"preferred", "program", "system"}) {
            fs::create_directories(folder.path() / name);
        }
        paths.programDir = gbkOf(folder.path() / "program");
        paths.systemLibraryDir = gbkOf(folder.path() / "system");
    }
    Text expand(const char* pattern) const {
        // "{dir}\\program\\SkinH_EL.dll" becomes the temporary folder's GBK path followed by
        // \program\SkinH_EL.dll.
        return replaceAll(gbkFromUtf8(pattern), "{dir}", gbkOf(folder.path()));
    }
    void place(const char* name, bool cutShort = false) const {
        // Reads a fresh copy each time, halves it for a cut-short row, and writes it under the
        // given folder with the library's file name.
        std::string library = readAll(besideTest(QUORVELL_TEST_SKIN_LIBRARY));
        if (cutShort) {
            library.resize(library.size() / 2);
        }
        writeAll(folder.path() / name / kSkinLibraryFileName, library);
    }

    TempFolder folder;
    ProgramPaths paths;
};

TEST_P(LocateSkinLibrary, settlesThePathByTheRule) {
    const LocateCase& row = GetParam();
    if (row.atPreferred) {
        place("preferred", row.preferredCutShort);
    }
    if (row.besideProgram) {
        place("program");
    }
    if (row.inSystemDirectory) {
        place("system");
    }
    // The rows fix the order: a whole library at the trimmed preferred path wins, then the system
    // directory, then the program's folder. When none is found, the trimmed preferred text comes
    // back, including the empty text at start-up.
    EXPECT_EQ(locateSkinLibrary(paths, expand(row.preferred)), expand(row.expected));
}

// "　" is the full-width space, trimmed like the ASCII one.
const LocateCase kLocateCases[] = {
    {"PreferredWithBlanksIsTrimmedAndWins", "  {dir}\\preferred\\SkinH_EL.dll　 ", true, true, true,
     "{dir}\\preferred\\SkinH_EL.dll"},
    {"BesideTheProgramOnly", "{dir}\\preferred\\SkinH_EL.dll", false, true, false,
     "{dir}\\program\\SkinH_EL.dll"},
    {"SystemDirectoryOnly", "{dir}\\preferred\\SkinH_EL.dll", false, false, true,
     "{dir}\\system\\SkinH_EL.dll"},
    {"BothAndTheSystemDirectoryWins", "{dir}\\preferred\\SkinH_EL.dll", false, true, true,
     "{dir}\\system\\SkinH_EL.dll"},
    {"NoneKeepsTheTrimmedDefault", "　 D:\\Quorvell\\SkinH_EL.dll ", false, false, false,
     "D:\\Quorvell\\SkinH_EL.dll"},
    {"StartUpWithNoneStaysEmpty", "", false, false, false, ""},
    {"StartUpFindsTheCopyBesideTheProgram", "", false, true, false, "{dir}\\program\\SkinH_EL.dll"},
    {"AFolderAtThePreferredPathIsNoLibrary", "{dir}\\preferred", false, true, false,
     "{dir}\\program\\SkinH_EL.dll"},
    {"ACutShortPreferredCopyIsPassedOver", "{dir}\\preferred\\SkinH_EL.dll", true, true, false,
     "{dir}\\program\\SkinH_EL.dll", true},
};

INSTANTIATE_TEST_SUITE_P(SkinLocation, LocateSkinLibrary, ::testing::ValuesIn(kLocateCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SkinLocation, systemDirectoryGetsOneBackslashAtItsEnd) {
    ProgramPaths paths;
    // The backslash is added only when missing, so both spellings give the same text.
    paths.systemLibraryDir = "C:\\windows\\system32";
    EXPECT_EQ(systemDirectoryWithSlash(paths), "C:\\windows\\system32\\");
    paths.systemLibraryDir = "C:\\windows\\system32\\";
    EXPECT_EQ(systemDirectoryWithSlash(paths), "C:\\windows\\system32\\");
}

// ---- no unusable file is ever handed a skin

struct UnusableCase {
    const char* name;
    // Builds the unusable file at the given path inside the test's folder; Missing builds nothing.
    void (*make)(const fs::path& path);
};

std::ostream& operator<<(std::ostream& out, const UnusableCase& row) {
    return out << row.name;
}

class UnusableLibrary : public ::testing::TestWithParam<UnusableCase> {};

TEST_P(UnusableLibrary, applySkinReturnsFalseSilently) {
    TempFolder folder;
    // The file carries the library's own name, so only its contents make it unusable.
    const fs::path path = folder.path() / kSkinLibraryFileName;
    GetParam().make(path);
    SkinLibrary library;
    EXPECT_FALSE(library.skinEntryAvailable(gbkOf(path)));
    // A blob that is no skin and the empty blob must both be refused when the file is unusable.
    EXPECT_FALSE(library.applySkin(gbkOf(path), std::string(".SHE and nothing of a skin"), nullptr,
                                   0, 0, 0));
    EXPECT_FALSE(library.applySkin(gbkOf(path), std::string(), nullptr, 0, 0, 0));
}

const UnusableCase kUnusable[] = {
    {"Missing", [](const fs::path&) {}},
    {"NotALibrary", [](const fs::path& path) { writeAll(path, "not a library\r\n"); }},
    {"AFolder", [](const fs::path& path) { fs::create_directories(path); }},
    // A copy cut short is never loaded.
    {"CutShortInItsCode",
     [](const fs::path& path) {
         // Half the built DLL, so the file ends inside its code.
         const std::string library = readAll(besideTest(QUORVELL_TEST_SKIN_LIBRARY));
         writeAll(path, library.substr(0, library.size() / 2));
     }},
    {"CutShortByOneByte",
     [](const fs::path& path) {
         const std::string library = readAll(besideTest(QUORVELL_TEST_SKIN_LIBRARY));
         // One byte short of the built DLL, the same file that the PeFileCheck row one_byte_short
         // refuses.
         writeAll(path, library.substr(0, library.size() - 1));
     }},
    {"LacksTheExport",
     [](const fs::path& path) {
         // A DLL this build made without the export, copied whole; skinEntryAvailable must still
         // refuse it.
         writeAll(path, readAll(besideTest(QUORVELL_TEST_NO_EXPORT_LIBRARY)));
     }},
};

INSTANTIATE_TEST_SUITE_P(SkinLibrary, UnusableLibrary, ::testing::ValuesIn(kUnusable),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
