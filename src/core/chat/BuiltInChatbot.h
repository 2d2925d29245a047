#pragma once
// The chatbot service the program is built to ask (host, API key, API secret).

#include "core/chat/ChatbotEndpoint.h"

ChatbotEndpoint builtInChatbotEndpoint();
