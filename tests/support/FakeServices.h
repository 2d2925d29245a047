#pragma once
// Recording fakes of the power and sound services. No test ever asks the real system to shut
// down, restart or log off.

#include "core/power/PowerService.h"
#include "core/power/SoundPlayer.h"

#include <functional>
#include <string>
#include <vector>

class FakePowerService final : public PowerService {
public:
    PowerResult performPowerAction(PowerMode mode) override {
        requests.push_back(mode);
        if (duringRequest) {
            duringRequest(); // as events do while the real service awaits the system's answer
        }
        return result;
    }
    std::vector<PowerMode> requests;
    PowerResult result = PowerResult::Accepted; // what every request answers
    std::function<void()> duringRequest;
};

class FakeSoundPlayer final : public SoundPlayer {
public:
    void playLooped(std::string_view wavBytes) override {
        playing = true;
        lastClip.assign(wavBytes);
        ++starts;
    }
    void stop() override {
        playing = false;
        ++stops;
    }
    bool playing = false;
    int starts = 0;
    int stops = 0;
    std::string lastClip;
};
