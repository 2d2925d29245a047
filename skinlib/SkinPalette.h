#pragma once
// The colours a scheme gives, in plain numbers: each platform's skin library turns them into
// its own colours where it restyles windows.

#include "skinlib/SkinFormat.h"

#include <cstdint>
#include <optional>

// The colour roles a palette entry names (the numbers of the blob format).
enum class SkinColourRole : std::uint8_t {
    WindowText = 0,
    Button = 1,
    Light = 2,
    Midlight = 3,
    Dark = 4,
    Mid = 5,
    Text = 6,
    BrightText = 7,
    ButtonText = 8,
    Base = 9,
    Window = 10,
    Shadow = 11,
    Highlight = 12,
    HighlightedText = 13,
    Link = 14,
    LinkVisited = 15,
    AlternateBase = 16,
    ToolTipBase = 18,
    ToolTipText = 19,
    PlaceholderText = 20,
};

struct SkinRgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t alpha = 255;
    friend bool operator==(const SkinRgb&, const SkinRgb&) = default;
};

// The colour the scheme gives `role` in `group` (Active, Disabled or Inactive): the last entry
// that names that role for that group or for all three, since entries apply in order; nothing
// when no entry names it.
std::optional<SkinRgb> skinColour(const SkinScheme& scheme, SkinColourGroup group,
                                  SkinColourRole role);
