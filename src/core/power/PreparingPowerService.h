#pragma once
// A power service that runs a preparation before it passes each request on. An accepted
// request may end the program with the session, so whatever must outlive it is done first.

#include "core/power/PowerService.h"

#include <functional>

class PreparingPowerService final : public PowerService {
public:
    PreparingPowerService(PowerService& service, std::function<void()> prepare);

    PowerResult performPowerAction(PowerMode mode) override;

private:
    PowerService& service_;
    std::function<void()> prepare_;
};
