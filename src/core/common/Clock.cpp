#include "core/common/Clock.h"

#include <chrono>

// SystemClock::now() reads the local time in ClockPosix.cpp or ClockWin32.cpp.

std::int64_t SystemClock::uptimeMs() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
