#pragma once
// The chat's request objects from the HTTP module (libcurl, and the TLS and other libraries it
// brings), loaded when the first message is sent: a run that never chats never loads them.
// The module sets libcurl up once, on that first call.

#include "core/chat/HttpRequest.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class ProgramModule;

class HttpModule {
public:
    // The module's file name, and its exports.
    static constexpr char kModuleFileName[] = "libquorvell_http.so";
    // bool(): sets libcurl up, once for the run; false when it cannot be.
    static constexpr char kSetUpSymbol[] = "quorvellHttpSetUp";
    // HttpRequest*(const std::atomic<bool>* stop, long long transferLimitMs), or null.
    static constexpr char kNewRequestSymbol[] = "quorvellNewHttpRequest";

    // The module is looked for in `folders` (native names), in order.
    explicit HttpModule(std::vector<std::string> folders);
    ~HttpModule();
    HttpModule(const HttpModule&) = delete;
    HttpModule& operator=(const HttpModule&) = delete;

    // A request object as ChatRequestFactory makes it; null when the module is missing or
    // libcurl cannot be set up.
    std::unique_ptr<HttpRequest> makeRequest(const std::atomic<bool>* stop,
                                             std::chrono::milliseconds transferLimit);
    bool isLoaded() const;

private:
    using NewRequest = HttpRequest*(const std::atomic<bool>*, long long);

    std::unique_ptr<ProgramModule> module_;
    std::once_flag setUp_;
    NewRequest* newRequest_ = nullptr;
};
