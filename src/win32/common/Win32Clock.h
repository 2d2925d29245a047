#pragma once
// The local date-time and the millisecond uptime counter of Windows.

#include "common/Clock.h"

class Win32Clock final : public Clock {
public:
    LocalDateTime now() const override;
    std::int64_t uptimeMs() const override;
};
