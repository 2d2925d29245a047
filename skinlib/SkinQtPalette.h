#pragma once
// The palette a scheme gives on Qt: its colours set, in order, on top of a palette it starts
// from.

#include "skinlib/SkinFormat.h"

#include <QPalette>

QPalette skinPalette(QPalette base, const SkinScheme& scheme);
