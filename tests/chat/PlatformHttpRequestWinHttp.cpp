#include "PlatformHttpRequest.h"

#include "win32/chat/WinHttpRequest.h"

#include <windows.h>

const std::size_t kPlatformBodyCap = WinHttpRequest::kBodyCap;

std::unique_ptr<HttpRequest> makePlatformRequest(const std::atomic<bool>* stop,
                                                 std::chrono::milliseconds transferLimit) {
    return WinHttpRequest::create(stop, transferLimit);
}

bool runningUnderWine() {
    const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}
