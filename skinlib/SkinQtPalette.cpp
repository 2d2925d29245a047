/*
 * Copies a scheme's palette entries onto a QPalette in blob order, so later entries override
 * earlier ones and roles the scheme leaves out keep the base palette's colours. The static_asserts
 * tie the blob's group and role numbers to Qt's.
 */
#include "skinlib/SkinQtPalette.h"

#include "skinlib/SkinPalette.h"

#include <QColor>

// The blob numbers colour roles as this Qt does; the format must not drift if Qt's does.
static_assert(QPalette::WindowText == static_cast<int>(SkinColourRole::WindowText) &&
              QPalette::Window == static_cast<int>(SkinColourRole::Window) &&
              QPalette::Highlight == static_cast<int>(SkinColourRole::Highlight) &&
              QPalette::AlternateBase == static_cast<int>(SkinColourRole::AlternateBase) &&
              QPalette::NoRole == 17 &&
              QPalette::PlaceholderText == static_cast<int>(SkinColourRole::PlaceholderText));
static_assert(QPalette::Active == 0 && QPalette::Disabled == 1 && QPalette::Inactive == 2);

QPalette skinPalette(QPalette base, const SkinScheme& scheme) {
    for (const SkinColour& entry : scheme.palette) {
        const QColor colour(entry.red, entry.green, entry.blue, entry.alpha);
        // A plain cast is enough because parseSkin accepts only roles 0..20 other than 17, which
        // the asserts above tie to Qt's numbering.
        const auto role = static_cast<QPalette::ColorRole>(entry.role);
        // The two-argument setColor sets the role in every group, which is what All stands for.
        if (entry.group == static_cast<std::uint8_t>(SkinColourGroup::All)) {
            base.setColor(role, colour);
        } else {
            // Groups 0..2 are cast directly; the second assert pins them to Active, Disabled and
            // Inactive.
            base.setColor(static_cast<QPalette::ColorGroup>(entry.group), role, colour);
        }
    }
    return base;
}
