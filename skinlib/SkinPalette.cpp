/*
 * Looks up one colour of a parsed scheme for a given group and role.
 */
#include "skinlib/SkinPalette.h"

std::optional<SkinRgb> skinColour(const SkinScheme& scheme, SkinColourGroup group,
                                  SkinColourRole role) {
    std::optional<SkinRgb> found;
    // There is no break: each matching entry overwrites found, so the last one wins. With (All,
    // Window, red) then (Active, Window, blue), Active gives blue and Disabled gives red.
    for (const SkinColour& entry : scheme.palette) {
        const bool forGroup = entry.group == static_cast<std::uint8_t>(group) ||
                              entry.group == static_cast<std::uint8_t>(SkinColourGroup::All);
        if (forGroup && entry.role == static_cast<std::uint8_t>(role)) {
            found = SkinRgb{entry.red, entry.green, entry.blue, entry.alpha};
        }
    }
    return found;
}
