/*
 * Tests parseSkin and skinColour on blobs written with BlobBuilder, and checks the nine blobs the
 * program carries. wellFormed gives a blob with a name, a two-entry palette, a style sheet and a
 * padding record. Each malformed row spoils one part of it and names the SkinFormatError it must
 * give, and the returned scheme must then have no palette and no style sheet. The shipped schemes
 * are read through skinBlob, and their text colours are measured against their backgrounds by
 * contrast ratio.
 */
#include "skinlib/SkinFormat.h"
#include "SkinBlobBuilder.h"
#include "core/settings/SkinBlobs.h"
#include "core/settings/SkinSchemes.h"
#include "skinlib/SkinChecksum.h"
#include "skinlib/SkinPalette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

// One six-byte palette entry: group, role, red, green and blue, then a fixed 0xFF that the palette
// test sees as the fourth SkinRgb field, 255.
std::string paletteEntry(int group, int role, int red, int green, int blue) {
    return {static_cast<char>(group), static_cast<char>(role), static_cast<char>(red),
            static_cast<char>(green), static_cast<char>(blue), static_cast<char>(0xFF)};
}

BlobBuilder wellFormed() {
    BlobBuilder builder;
    // The name is six bytes of UTF-8, so the body comes to 80 bytes: each record adds six bytes of
    // tag and length to payloads of 6, 12, 31 and 7 bytes.
    builder.add(SkinRecord::Name, "试验")
        .add(SkinRecord::Palette, paletteEntry(3, 10, 1, 2, 3) + paletteEntry(1, 0, 4, 5, 6))
        .add(SkinRecord::Style, "QPushButton { color: #010203; }")
        .add(SkinRecord::Padding, std::string(7, '\0'));
    return builder;
}

TEST(SkinFormat, ReadsEveryRecordOfAWellFormedBlob) {
    const SkinParseResult parsed = parseSkin(bytesOf(wellFormed().sealed()));
    ASSERT_EQ(parsed.error, SkinFormatError::None);
    EXPECT_EQ(parsed.scheme.name, "试验");
    ASSERT_EQ(parsed.scheme.palette.size(), 2u);
    EXPECT_EQ(parsed.scheme.palette[0].group, 3);
    EXPECT_EQ(parsed.scheme.palette[0].role, 10);
    EXPECT_EQ(parsed.scheme.palette[0].blue, 3);
    EXPECT_EQ(parsed.scheme.palette[1].group, 1);
    EXPECT_EQ(parsed.scheme.palette[1].red, 4);
    EXPECT_EQ(parsed.scheme.styleSheet, "QPushButton { color: #010203; }");
}

struct MalformedCase {
    const char* name;
    std::function<std::string()> blob;
    SkinFormatError expected;
};

std::ostream& operator<<(std::ostream& out, const MalformedCase& row) {
    return out << row.name;
}

class MalformedBlob : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedBlob, IsRefusedForItsFault) {
    const std::string blob = GetParam().blob();
    const SkinParseResult parsed = parseSkin(bytesOf(blob));
    EXPECT_EQ(parsed.error, GetParam().expected);
    // A refused blob returns no palette and no style sheet.
    EXPECT_TRUE(parsed.scheme.palette.empty());
    EXPECT_TRUE(parsed.scheme.styleSheet.empty());
}

std::string withByte(std::string blob, std::size_t at, char value) {
    // Changes one byte after sealing; at offset 3 that byte is in the header, and the checksum is
    // taken over the body only.
    blob[at] = value;
    return blob;
}

// Every spoiled blob but the checksum case carries a correct checksum, so each check is met
// on its own and not hidden behind the checksum.
const MalformedCase kMalformed[] = {
    {"Empty", [] { return std::string(); }, SkinFormatError::TooShort},
    {"HeaderCutShort", [] { return wellFormed().sealed().substr(0, 15); },
     SkinFormatError::TooShort},
    {"WrongMagic", [] { return withByte(wellFormed().sealed(), 3, 'F'); },
     SkinFormatError::BadMagic},
    {"NewerVersion",
     [] {
         // Version 2 with a correct length and checksum, so only the version is wrong.
         BlobBuilder b = wellFormed();
         b.version = 2;
         return b.sealed();
     },
     SkinFormatError::UnsupportedVersion},
    {"LastByteMissing",
     [] {
         // The length field still counts the lost byte, so the sizes disagree.
         const std::string blob = wellFormed().sealed();
         return blob.substr(0, blob.size() - 1);
     },
     SkinFormatError::LengthMismatch},
    {"ByteAppended", [] { return wellFormed().sealed() + '\0'; }, SkinFormatError::LengthMismatch},
    {"StyleSheetByteChanged",
     [] {
         std::string blob = wellFormed().sealed();
         // Changes a digit of the colour inside the body after sealing, so only the checksum is
         // wrong.
         blob[blob.find("#010203") + 1] = '9';
         return blob;
     },
     SkinFormatError::ChecksumMismatch},
    {"RecordRunsPastTheEnd",
     [] {
         const BlobBuilder b = wellFormed();
         std::string body = b.body();
         // Bytes 0 and 1 of the body are the first record's tag and bytes 2 to 5 its length; a low
         // byte of 0xF0 claims 240 bytes for the name in an 80-byte body.
         body[2] = static_cast<char>(0xF0); // the name's length
         // seal computes the length and checksum over the edited body, so the broken record is the
         // only fault.
         return b.seal(body, static_cast<int>(b.records.size()));
     },
     SkinFormatError::BrokenRecord},
    {"CountTooHigh",
     [] {
         BlobBuilder b = wellFormed();
         // Claims a fifth record where the body holds four.
         b.extraCount = 1;
         return b.sealed();
     },
     SkinFormatError::BrokenRecord},
    {"CountTooLowLeavesBytesOver",
     [] {
         BlobBuilder b = wellFormed();
         // Claims three records, leaving the padding record's 13 bytes unread.
         b.extraCount = -1;
         return b.sealed();
     },
     SkinFormatError::BrokenRecord},
    {"UnknownTag", [] { return wellFormed().add(static_cast<SkinRecord>(9), "x").sealed(); },
     SkinFormatError::UnknownRecord},
    {"SecondName", [] { return wellFormed().add(SkinRecord::Name, "又").sealed(); },
     SkinFormatError::RecordRepeated},
    {"SecondStyleSheet", [] { return wellFormed().add(SkinRecord::Style, "").sealed(); },
     SkinFormatError::RecordRepeated},
    {"NoPalette",
     [] {
         // A name and a style sheet but no palette: a style sheet does not make up for the missing
         // palette.
         BlobBuilder b;
         b.add(SkinRecord::Name, "n").add(SkinRecord::Style, "QLabel {}");
         return b.sealed();
     },
     SkinFormatError::RecordMissing},
    {"NoName",
     [] {
         BlobBuilder b;
         b.add(SkinRecord::Palette, paletteEntry(3, 10, 1, 2, 3));
         return b.sealed();
     },
     SkinFormatError::RecordMissing},
    {"PaletteEntryCutShort",
     [] {
         BlobBuilder b;
         // Seven palette bytes: one whole entry plus one stray byte.
         b.add(SkinRecord::Name, "n").add(SkinRecord::Palette, paletteEntry(3, 10, 1, 2, 3) + "x");
         return b.sealed();
     },
     SkinFormatError::BadPalette},
    {"PaletteWithoutEntries",
     [] {
         BlobBuilder b;
         // An empty palette record is refused as a bad palette, not as a missing one.
         b.add(SkinRecord::Name, "n").add(SkinRecord::Palette, "");
         return b.sealed();
     },
     SkinFormatError::BadPalette},
    {"ColourGroupBeyondAll",
     [] {
         BlobBuilder b;
         // Group 4 is past the groups; the palette test below shows group 3 applying to every
         // group.
         b.add(SkinRecord::Name, "n").add(SkinRecord::Palette, paletteEntry(4, 10, 1, 2, 3));
         return b.sealed();
     },
     SkinFormatError::BadPalette},
    {"NoRole",
     [] {
         BlobBuilder b;
         // Role 17 is refused even though it is below 21, which is named as past the last role.
         b.add(SkinRecord::Name, "n").add(SkinRecord::Palette, paletteEntry(3, 17, 1, 2, 3));
         return b.sealed();
     },
     SkinFormatError::BadPalette},
    {"RoleBeyondTheLast",
     [] {
         BlobBuilder b;
         b.add(SkinRecord::Name, "n").add(SkinRecord::Palette, paletteEntry(3, 21, 1, 2, 3));
         return b.sealed();
     },
     SkinFormatError::BadPalette},
    {"EmptyName",
     [] {
         BlobBuilder b;
         // An empty name is bad text, not a missing record.
         b.add(SkinRecord::Name, "").add(SkinRecord::Palette, paletteEntry(3, 10, 1, 2, 3));
         return b.sealed();
     },
     SkinFormatError::BadText},
    {"NameWithAnOverlongSlash",
     [] {
         BlobBuilder b;
         // These rows give the name a byte sequence that is not valid UTF-8, of the kind the row's
         // name gives, with a correct palette, so the text check alone fails.
         b.add(SkinRecord::Name, "a\xC0\xAF")
             .add(SkinRecord::Palette, paletteEntry(3, 10, 1, 2, 3));
         return b.sealed();
     },
     SkinFormatError::BadText},
    {"NameWithASurrogateHalf",
     [] {
         BlobBuilder b;
         b.add(SkinRecord::Name, "\xED\xA0\x80")
             .add(SkinRecord::Palette, paletteEntry(3, 10, 1, 2, 3));
         return b.sealed();
     },
     SkinFormatError::BadText},
    {"NamePastTheLastCodePoint",
     [] {
         BlobBuilder b;
         b.add(SkinRecord::Name, "\xF4\x90\x80\x80")
             .add(SkinRecord::Palette, paletteEntry(3, 10, 1, 2, 3));
         return b.sealed();
     },
     SkinFormatError::BadText},
    {"NameCutInsideACharacter",
     [] {
         BlobBuilder b;
         b.add(SkinRecord::Name, "\xE8\xAF").add(SkinRecord::Palette, paletteEntry(3, 10, 1, 2, 3));
         return b.sealed();
     },
     SkinFormatError::BadText},
    {"StyleSheetNotUtf8",
     [] {
         // The name and palette are valid and only the style sheet's text is bad, so style sheets
         // get the same text check as names.
         BlobBuilder b;
         b.add(SkinRecord::Name, "n")
             .add(SkinRecord::Palette, paletteEntry(3, 10, 1, 2, 3))
             .add(SkinRecord::Style, "QLabel { color: \xC3; }");
         return b.sealed();
     },
     SkinFormatError::BadText},
};

INSTANTIATE_TEST_SUITE_P(SkinFormat, MalformedBlob, ::testing::ValuesIn(kMalformed),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the colours a scheme gives

TEST(SkinPalette, TheLastEntryForTheGroupOrForAllWins) {
    BlobBuilder builder;
    // Four entries cover two roles in different groups: role 10 for group 3 then group 1, and role
    // 6 for group 0 then group 3.
    builder.add(SkinRecord::Name, "n")
        .add(SkinRecord::Palette, paletteEntry(3, 10, 1, 2, 3) + paletteEntry(1, 10, 4, 5, 6) +
                                      paletteEntry(0, 6, 7, 8, 9) + paletteEntry(3, 6, 10, 11, 12));
    const SkinParseResult parsed = parseSkin(bytesOf(builder.sealed()));
    ASSERT_EQ(parsed.error, SkinFormatError::None);
    const SkinScheme& scheme = parsed.scheme;
    // Active Window matches only the group-3 entry, giving 1, 2, 3; Disabled Window matches both
    // role-10 entries, and the later group-1 entry wins with 4, 5, 6.
    EXPECT_EQ(skinColour(scheme, SkinColourGroup::Active, SkinColourRole::Window),
              (SkinRgb{1, 2, 3, 255}));
    EXPECT_EQ(skinColour(scheme, SkinColourGroup::Disabled, SkinColourRole::Window),
              (SkinRgb{4, 5, 6, 255}));
    // For Active Text the group-0 entry is overridden by the later group-3 one, which also gives
    // Inactive its colour.
    EXPECT_EQ(skinColour(scheme, SkinColourGroup::Active, SkinColourRole::Text),
              (SkinRgb{10, 11, 12, 255}));
    EXPECT_EQ(skinColour(scheme, SkinColourGroup::Inactive, SkinColourRole::Text),
              (SkinRgb{10, 11, 12, 255}));
    // A role that no entry names has no colour.
    EXPECT_FALSE(skinColour(scheme, SkinColourGroup::Active, SkinColourRole::Base).has_value());
}

// ---- the nine blobs the program carries

std::string shippedBlob(const SkinSchemeSpec& scheme) {
    return std::string(skinBlob(scheme.blobName));
}

// The contrast ratio of the web's accessibility guidelines: 4.5 is the least for ordinary text.
double luminance(const SkinRgb& colour) {
    // Linearises one channel: 128 is about 0.502, which gives ((0.502 + 0.055) / 1.055)^2.4, about
    // 0.216.
    const auto channel = [](std::uint8_t value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.red) + 0.7152 * channel(colour.green) +
           0.0722 * channel(colour.blue);
}

double contrast(const SkinRgb& a, const SkinRgb& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    // The ratio is never below 1; white on black gives (1 + 0.05) / (0 + 0.05) = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

class ShippedSchemeColours : public ::testing::TestWithParam<SkinSchemeSpec> {};

TEST_P(ShippedSchemeColours, IsWellFormedAndGivesEveryTextALegibleBackground) {
    const std::string blob = shippedBlob(GetParam());
    // The blob's size must match the length recorded in the scheme's spec.
    ASSERT_EQ(blob.size(), static_cast<std::size_t>(GetParam().blobLength));
    const SkinParseResult parsed = parseSkin(bytesOf(blob));
    ASSERT_EQ(parsed.error, SkinFormatError::None);
    // The blob's name record must equal the scheme's caption.
    EXPECT_EQ(parsed.scheme.name, GetParam().caption);
    using Role = SkinColourRole;
    // Each text role is paired with the background it is drawn on.
    const std::pair<Role, Role> pairs[] = {
        {Role::WindowText, Role::Window},       {Role::Text, Role::Base},
        {Role::ButtonText, Role::Button},       {Role::HighlightedText, Role::Highlight},
        {Role::ToolTipText, Role::ToolTipBase},
    };
    for (const auto& [text, background] : pairs) {
        // Disabled is not checked, so only the Active and Inactive groups must reach 4.5.
        for (const SkinColourGroup group : {SkinColourGroup::Active, SkinColourGroup::Inactive}) {
            const auto fore = skinColour(parsed.scheme, group, text);
            const auto back = skinColour(parsed.scheme, group, background);
            // Both roles need a colour in the group before the ratio can be taken.
            ASSERT_TRUE(fore && back) << "roles " << int(text) << " on " << int(background);
            EXPECT_GE(contrast(*fore, *back), 4.5)
                << "roles " << int(text) << " on " << int(background);
        }
    }
}

// Instances are named by the scheme's radio number.
INSTANTIATE_TEST_SUITE_P(SkinFormat, ShippedSchemeColours, ::testing::ValuesIn(kSkinSchemes),
                         [](const auto& info) { return std::to_string(info.param.radio); });

TEST(SkinFormat, OnlyTheNineBlobNamesHaveBytes) {
    // skinBlob gives an empty result for a name it does not carry and for the empty name.
    EXPECT_TRUE(skinBlob("skins/none.she").empty());
    EXPECT_TRUE(skinBlob("").empty());
}

} // namespace
