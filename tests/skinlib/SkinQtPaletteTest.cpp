// The nine blobs the program carries, as Qt palettes: what the Linux skin library applies.

#include "skinlib/SkinQtPalette.h"
#include "Contrast.h"
#include "SkinBlobBuilder.h"
#include "core/settings/SkinBlobs.h"
#include "core/settings/SkinSchemes.h"
#include "qt/assets/Assets.h"
#include "skinlib/SkinFormat.h"

#include <QColor>
#include <QPalette>
#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// ---- the nine blobs the program carries

std::string shippedBlob(const SkinSchemeSpec& scheme) {
    // Returns the compiled-in bytes for the scheme's blob name as a std::string, so the tests can
    // compare them with ==, slice them with substr and check their size.
    return std::string(skinBlob(scheme.blobName));
}

// On an all-grey palette, so every colour a check reads comes from the scheme.
QPalette paletteOf(const SkinScheme& scheme) {
    return skinPalette(QPalette(Qt::gray), scheme);
}

// Parameterised over each entry of kSkinSchemes by the instantiation below, so every TEST_P in
// this file runs once per shipped scheme.
class ShippedScheme : public ::testing::TestWithParam<SkinSchemeSpec> {};

// The compiled-in table and the asset file must match byte for byte. The QByteArray is converted
// with an explicit size, so any embedded NUL byte is compared too instead of ending the string.
TEST_P(ShippedScheme, TheCompiledInBytesAreTheAssetsBytes) {
    const QByteArray asset = assetBytes(QString::fromUtf8(GetParam().blobName));
    EXPECT_EQ(shippedBlob(GetParam()),
              std::string(asset.constData(), static_cast<std::size_t>(asset.size())));
}

TEST_P(ShippedScheme, IsAWellFormedBlobOfItsFixedLength) {
    const std::string blob = shippedBlob(GetParam());
    // Fatal on a wrong length: with a blob of unexpected size, the signature and parse checks
    // below would not mean anything.
    ASSERT_EQ(blob.size(), static_cast<std::size_t>(GetParam().blobLength));
    // Starts with the fixed four-byte signature that parseSkin expects.
    EXPECT_EQ(blob.substr(0, 4), "\x2E\x53\x48\x45");
    // The blob must parse with no error, and its scheme name must equal the caption listed for
    // that scheme.
    const SkinParseResult parsed = parseSkin(bytesOf(blob));
    ASSERT_EQ(parsed.error, SkinFormatError::None);
    EXPECT_EQ(parsed.scheme.name, GetParam().caption);
    // The page buttons are restyled along with the program's own controls.
    EXPECT_NE(parsed.scheme.styleSheet.find("PageButton"), std::string::npos);
    // find returning npos would mean the style sheet never mentions that selector.
    EXPECT_NE(parsed.scheme.styleSheet.find("QPushButton"), std::string::npos);
}

TEST_P(ShippedScheme, KeepsEveryTextLegibleOnItsBackground) {
    const SkinParseResult parsed = parseSkin(bytesOf(shippedBlob(GetParam())));
    ASSERT_EQ(parsed.error, SkinFormatError::None);
    const QPalette palette = paletteOf(parsed.scheme);
    // Each text role is paired with the background it is drawn on. Both the Active and Inactive
    // groups must reach 4.5, the threshold for ordinary text; black on white would give 21.
    const std::pair<QPalette::ColorRole, QPalette::ColorRole> pairs[] = {
        {QPalette::WindowText, QPalette::Window},
        {QPalette::Text, QPalette::Base},
        {QPalette::Text, QPalette::AlternateBase},
        {QPalette::ButtonText, QPalette::Button},
        {QPalette::HighlightedText, QPalette::Highlight},
        {QPalette::ToolTipText, QPalette::ToolTipBase},
    };
    for (const auto& [text, background] : pairs) {
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            // The streamed roles and group print as enum numbers, which pinpoint the failing pair.
            EXPECT_GE(contrastRatio(palette.color(group, text), palette.color(group, background)),
                      4.5)
                << "roles " << text << " on " << background << " in group " << group;
        }
    }
    // Disabled text is dimmer but still readable.
    EXPECT_GE(contrastRatio(palette.color(QPalette::Disabled, QPalette::WindowText),
                            palette.color(QPalette::Disabled, QPalette::Window)),
              2.5);
}

// Each case is named by the scheme's radio number, so a failure report names the scheme rather
// than its position in the list.
INSTANTIATE_TEST_SUITE_P(SkinQtPalette, ShippedScheme, ::testing::ValuesIn(kSkinSchemes),
                         [](const auto& info) { return std::to_string(info.param.radio); });

// The check passes only when no two schemes share a Window colour and no two share a Button
// colour. With N schemes where two share a window colour, the set holds N-1 entries and the size
// check fails.
TEST(SkinFormat, TheNineSchemesLookClearlyDifferent) {
    std::set<QRgb> windows;
    std::set<QRgb> buttons;
    for (const SkinSchemeSpec& scheme : kSkinSchemes) {
        const SkinParseResult parsed = parseSkin(bytesOf(shippedBlob(scheme)));
        ASSERT_EQ(parsed.error, SkinFormatError::None) << scheme.caption;
        const QPalette palette = paletteOf(parsed.scheme);
        // rgb() forces alpha to opaque, so two colours that differ only in alpha count as the
        // same.
        windows.insert(palette.color(QPalette::Window).rgb());
        buttons.insert(palette.color(QPalette::Button).rgb());
    }
    EXPECT_EQ(windows.size(), kSkinSchemes.size());
    EXPECT_EQ(buttons.size(), kSkinSchemes.size());
}

} // namespace
