#pragma once
// The request object of the platform the tests run on: libcurl's on Linux, WinHTTP's on
// Windows. Both keep the same bounds, so the same tables run against both.

#include "core/chat/HttpRequest.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>

// The body cap of the platform's request object.
extern const std::size_t kPlatformBodyCap;

std::unique_ptr<HttpRequest>
makePlatformRequest(const std::atomic<bool>* stop = nullptr,
                    std::chrono::milliseconds transferLimit = std::chrono::seconds(60));

// True when the tests run under Wine, whose WinHTTP differs from Windows' in a few points the
// tests name.
bool runningUnderWine();
