#pragma once
// The program's look as the settings page keeps it: where the skin library lies (settled at
// start-up and again when the main window is created), the scheme last chosen, and the
// opacity last set from the slider. It lives as long as the program; its texts are freed with
// the program-wide state when the program ends.

#include "core/common/ProgramState.h"
#include "core/common/Text.h"

#include <string>

class Appearance {
public:
    explicit Appearance(ProgramState& state) {
        state.addCleanUp([this] {
            Text().swap(skinLibraryPath);
            std::string().swap(skinData);
        });
    }
    Appearance(const Appearance&) = delete;
    Appearance& operator=(const Appearance&) = delete;

    Text skinLibraryPath;
    std::string skinData;
    int windowAlpha = 0;
};
