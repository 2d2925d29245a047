/*
 * Runs the preparation, when one was given, before passing each request on, and returns the
 * wrapped service's answer.
 */
#include "core/power/PreparingPowerService.h"

PreparingPowerService::PreparingPowerService(PowerService& service, std::function<void()> prepare)
    : service_(service), prepare_(std::move(prepare)) {}

PowerResult PreparingPowerService::performPowerAction(PowerMode mode) {
    if (prepare_) {
        prepare_();
    }
    return service_.performPowerAction(mode);
}
