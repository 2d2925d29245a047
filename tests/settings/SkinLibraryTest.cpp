/*
 * Tests the skin library as the program uses it. locateSkinLibrary gets a preferred path and a
 * ProgramPaths whose folders may hold a copy of the built library, and each row states which path
 * must come back. The UnusableLibrary rows build a file that is missing, not a library, a folder,
 * cut short, or lacking the export; a SkinLibrary must then refuse skinEntryAvailable and
 * applySkin, and the ApplicationLookGuard must report no change. BuiltSkinLibrary applies shipped
 * blobs to the real library, checks the application palette and style sheet, and checks that
 * malformed blobs leave the scheme in force.
 */
#include "core/settings/SkinLibrary.h"
#include "ApplicationLookGuard.h"
#include "core/settings/SkinLocation.h"
#include "core/settings/SkinSchemes.h"
#include "qt/assets/Assets.h"
#include "qt/common/Codec.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>

namespace {

// ---- where the skin library is found

struct LocateCase {
    // Also the instance name, through the naming lambda of INSTANTIATE_TEST_SUITE_P, so each row's
    // name must be unique and made only of letters, digits and underscores.
    const char* name;
    const char* preferred; // with {dir} for the temporary folder
    // Says which of the three folders get a copy of the built library before the lookup; the
    // preferred copy is cut short when preferredCutShort is set.
    bool atPreferred, besideProgram, inSystemDirectory;
    const char* expected; // with {dir}
    // The copy at the preferred path is cut short, as a half-copied file is.
    bool preferredCutShort = false;
};

// Lets gtest print a failing row by its name rather than as raw bytes.
std::ostream& operator<<(std::ostream& out, const LocateCase& row) {
    return out << row.name;
}

class LocateSkinLibrary : public ::testing::TestWithParam<LocateCase> {
protected:
    // Makes the three folders under one fresh temporary directory; only program and system go into
    // paths_, while the preferred folder is reached only through the row's pattern.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        for (const char* folder : {"preferred", "program", "system"}) {
            QDir(dir_.path()).mkpath(folder);
        }
        paths_.programDir = fromQt(dir_.path() + "/program");
        paths_.systemLibraryDir = fromQt(dir_.path() + "/system");
    }
    // Turns a row pattern into the Text the lookup takes: the UTF-8 literal goes through
    // gbkFromUtf8 first, then {dir} is replaced, so "{dir}/program/x" becomes the temporary
    // directory followed by /program/x.
    Text expand(const char* pattern) const {
        return replaceAll(gbkFromUtf8(pattern), "{dir}", fromQt(dir_.path()));
    }
    // A copy of the library this build made, or its first half.
    void place(const QString& folder, bool cutShort = false) const {
        const QString path = dir_.path() + "/" + folder + "/" + kSkinLibraryFileName;
        // QUORVELL_TEST_SKIN_LIBRARY names the library file this build produced; a failed copy
        // stops the test at once.
        ASSERT_TRUE(QFile::copy(QString::fromUtf8(QUORVELL_TEST_SKIN_LIBRARY), path));
        if (cutShort) {
            QFile file(path);
            // Halving keeps the start of the file, as an interrupted copy would: 200000 bytes
            // become 100000.
            ASSERT_TRUE(file.resize(file.size() / 2));
        }
    }

    QTemporaryDir dir_;
    ProgramPaths paths_;
};

TEST_P(LocateSkinLibrary, SettlesThePathByTheRule) {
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
    // The expected path is expanded the same way, so both sides carry the same directory text.
    EXPECT_EQ(locateSkinLibrary(paths_, expand(row.preferred)), expand(row.expected));
}

// "　" is the full-width space, trimmed like the ASCII one.
const LocateCase kLocateCases[] = {
    {"PreferredWithBlanksIsTrimmedAndWins", "  {dir}/preferred/libSkinH_EL.so　 ", true, true, true,
     "{dir}/preferred/libSkinH_EL.so"},
    {"BesideTheProgramOnly", "{dir}/preferred/libSkinH_EL.so", false, true, false,
     "{dir}/program/libSkinH_EL.so"},
    {"SystemDirectoryOnly", "{dir}/preferred/libSkinH_EL.so", false, false, true,
     "{dir}/system/libSkinH_EL.so"},
    {"BothAndTheSystemDirectoryWins", "{dir}/preferred/libSkinH_EL.so", false, true, true,
     "{dir}/system/libSkinH_EL.so"},
    {"NoneKeepsTheTrimmedDefault", "　 {dir}/preferred/libSkinH_EL.so ", false, false, false,
     "{dir}/preferred/libSkinH_EL.so"},
    {"StartUpWithNoneStaysEmpty", "", false, false, false, ""},
    {"StartUpFindsTheCopyBesideTheProgram", "", false, true, false, "{dir}/program/libSkinH_EL.so"},
    {"AFolderAtThePreferredPathIsNoLibrary", "{dir}/preferred", false, true, false,
     "{dir}/program/libSkinH_EL.so"},
    {"ACutShortPreferredCopyIsPassedOver", "{dir}/preferred/libSkinH_EL.so", true, true, false,
     "{dir}/program/libSkinH_EL.so", true},
    {"ACutShortPreferredCopyAloneKeepsTheTrimmedDefault", "{dir}/preferred/libSkinH_EL.so", true,
     false, false, "{dir}/preferred/libSkinH_EL.so", true},
};

// Names each instance after its row, e.g.
// SkinLocation/LocateSkinLibrary.SettlesThePathByTheRule/BesideTheProgramOnly.
INSTANTIATE_TEST_SUITE_P(SkinLocation, LocateSkinLibrary, ::testing::ValuesIn(kLocateCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The slash is added only when the directory lacks one, so both spellings give the same result.
TEST(SkinLocation, SystemDirectoryGetsOneSeparatorAtItsEnd) {
    ProgramPaths paths;
    paths.systemLibraryDir = "/usr/lib";
    EXPECT_EQ(systemDirectoryWithSlash(paths), "/usr/lib/");
    paths.systemLibraryDir = "/usr/lib/";
    EXPECT_EQ(systemDirectoryWithSlash(paths), "/usr/lib/");
}

// ---- handing a skin to the library

std::string shippedBlob(int radio) {
    // radio counts from 1, so radio 2 reads the blob named by kSkinSchemes[1].
    const QByteArray bytes = assetBytes(QString::fromUtf8(kSkinSchemes[radio - 1].blobName));
    // The length is passed explicitly, so zero bytes inside the blob are kept.
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

struct UnusableCase {
    const char* name;
    // Builds the unusable file at the path it is given; the Missing row leaves no file there.
    void (*make)(const QString& path);
};

std::ostream& operator<<(std::ostream& out, const UnusableCase& row) {
    return out << row.name;
}

class UnusableLibrary : public ::testing::TestWithParam<UnusableCase> {};

TEST_P(UnusableLibrary, ApplySkinReturnsFalseAndChangesNothing) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/" + kSkinLibraryFileName;
    // Each row gets its own temporary directory, and the file keeps the real library's name, so
    // only its contents differ.
    GetParam().make(path);
    // Created before the first applySkin call, so the unchanged() check at the end covers every
    // call in this test.
    const ApplicationLookGuard look;
    SkinLibrary library;
    EXPECT_FALSE(library.skinEntryAvailable(fromQt(path)));
    // With an unusable file, applySkin must return false both for a real shipped blob and for the
    // empty blob.
    EXPECT_FALSE(library.applySkin(fromQt(path), shippedBlob(2), nullptr, 0, 0, 0));
    EXPECT_FALSE(library.applySkin(fromQt(path), std::string(), nullptr, 0, 0, 0));
    EXPECT_TRUE(look.unchanged());
}

const UnusableCase kUnusable[] = {
    {"Missing", [](const QString&) {}},
    {"NotALibrary",
     [](const QString& path) {
         QFile file(path);
         ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         file.write("not a shared library\n");
     }},
    {"AFolder", [](const QString& path) { ASSERT_TRUE(QDir().mkpath(path)); }},
    // A copy cut short is never loaded: loading the first would end the program with a bus
    // error.
    {"CutShortInItsCode",
     [](const QString& path) {
         ASSERT_TRUE(QFile::copy(QString::fromUtf8(QUORVELL_TEST_SKIN_LIBRARY), path));
         QFile file(path);
         ASSERT_TRUE(file.resize(file.size() / 2));
     }},
    {"CutShortByOneByte",
     [](const QString& path) {
         ASSERT_TRUE(QFile::copy(QString::fromUtf8(QUORVELL_TEST_SKIN_LIBRARY), path));
         QFile file(path);
         ASSERT_TRUE(file.resize(file.size() - 1));
     }},
    {"LacksTheExport",
     [](const QString& path) {
         // The build makes this second library without the export, so a real shared library must
         // still be refused.
         ASSERT_TRUE(QFile::copy(QString::fromUtf8(QUORVELL_TEST_NO_EXPORT_LIBRARY), path));
     }},
};

INSTANTIATE_TEST_SUITE_P(SkinLibrary, UnusableLibrary, ::testing::ValuesIn(kUnusable),
                         [](const auto& info) { return std::string(info.param.name); });

// The skin library this build made.
class BuiltSkinLibrary : public ::testing::Test {
protected:
    // Members are built in declaration order, so look exists before library and before any skin is
    // applied.
    const Text path = fromQt(QString::fromUtf8(QUORVELL_TEST_SKIN_LIBRARY));
    ApplicationLookGuard look;
    SkinLibrary library;
};

TEST_F(BuiltSkinLibrary, RestylesTheApplicationAndTheEmptySkinBringsTheOwnLookBack) {
    ASSERT_TRUE(library.skinEntryAvailable(path));
    // The empty blob is accepted and keeps the program's own look.
    EXPECT_TRUE(library.applySkin(path, std::string(), nullptr, 0, 0, 0));
    EXPECT_TRUE(look.unchanged()) << "the empty skin keeps the program's own look";

    ASSERT_TRUE(library.applySkin(path, shippedBlob(2), nullptr, 0, 0, 0));
    // Scheme 2 is expected to set this window colour and a style sheet that mentions PageButton.
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor("#1D1D1F"));
    EXPECT_TRUE(qApp->styleSheet().contains("PageButton"));

    // The empty blob applied after a scheme must bring back the look the guard first saw.
    EXPECT_TRUE(library.applySkin(path, std::string(), nullptr, 0, 0, 0));
    EXPECT_TRUE(look.unchanged());
}

TEST_F(BuiltSkinLibrary, RefusesMalformedBlobsAndKeepsTheSchemeInForce) {
    // Scheme 5 is put in force first, so each refused blob can be checked against a known palette
    // and style sheet.
    ASSERT_TRUE(library.applySkin(path, shippedBlob(5), nullptr, 0, 0, 0));
    const QPalette inForce = QApplication::palette();
    const QString sheetInForce = qApp->styleSheet();

    std::string flipped = shippedBlob(8);
    // Flips bit 6 of the middle byte and leaves the blob's length as shipped.
    flipped[flipped.size() / 2] ^= 0x40;
    const std::string malformed[] = {
        shippedBlob(8).substr(0, 100),
        flipped,
        "\x2E\x53\x48\x45 and nothing of a skin after the magic",
    };
    // After each refusal the palette and style sheet must still be scheme 5's.
    for (const std::string& blob : malformed) {
        EXPECT_FALSE(library.applySkin(path, blob, nullptr, 0, 0, 0));
        EXPECT_EQ(QApplication::palette(), inForce);
        EXPECT_EQ(qApp->styleSheet(), sheetInForce);
    }
}

} // namespace
