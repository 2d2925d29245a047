#pragma once
// What the chat needs from outside to reach its chatbot service: where the service is, and how
// one request object is made (main() makes them with the HTTP module; tests with fakes).

#include "core/common/Text.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

class HttpRequest;

// The chatbot service the chat page asks: its host (with a port when not 80), API key and
// API secret.
struct ChatbotEndpoint {
    Text host;
    Text apiKey;
    Text apiSecret;
};

// Makes the request object of one chat message, on the thread that sends it; null when none
// can be made. While `*stop` is true its exchange ends at once; an exchange still going after
// `transferLimit` ends as a failed one.
using ChatRequestFactory = std::function<std::unique_ptr<HttpRequest>(
    const std::atomic<bool>* stop, std::chrono::milliseconds transferLimit)>;
