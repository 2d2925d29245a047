#pragma once
// The chatbot service a user can choose without building: the group [chatbot] of the per-user
// settings file names a host, an API key and an API secret, each replacing the value the
// program was built with. A value in the wrong form never reaches a request: it is skipped
// with one line that says why, and the built value stays.

#include "core/chat/ChatbotEndpoint.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A host name or IPv4 address, or an IPv6 address in brackets, with an optional ":port" of 1
// to 65535. Nothing else may stand between "http://" and "/api.php": no user part ("@"), no
// path, query or fragment, no blank or control character.
bool isChatbotHost(std::string_view host);

// 32 lowercase hexadecimal digits.
bool isChatbotApiKey(std::string_view key);

// 12 lowercase letters and digits.
bool isChatbotApiSecret(std::string_view secret);

// The three settings as the file gives them; a setting the file does not name is empty.
struct ChatbotSettings {
    std::optional<std::string> host;
    std::optional<std::string> apiKey;
    std::optional<std::string> apiSecret;
};

struct ChatbotChoice {
    ChatbotEndpoint endpoint;
    // One line per setting that was skipped, saying which and why.
    std::vector<std::string> complaints;
};

// `built` with every setting in the right form put in its place.
ChatbotChoice chooseChatbotEndpoint(const ChatbotEndpoint& built, const ChatbotSettings& settings);

// Reads the group [chatbot] (keys host, api_key, api_secret) of the INI file at the native path
// `path` (IniFile). A missing file names nothing. A file that cannot serve (not a regular file,
// too large to be settings, unreadable, malformed) names nothing either, and adds a complaint.
ChatbotSettings readChatbotSettings(const std::string& path, std::vector<std::string>& complaints);

// `built` overridden by the settings file at the native path `path`; each complaint is written
// to `errors` as one line that names the file.
ChatbotEndpoint chatbotEndpointFromFile(const ChatbotEndpoint& built, const std::string& path,
                                        std::ostream& errors);

// Given by the front end (ChatbotSettingsQt.cpp on Linux, ChatbotSettingsWin32.cpp on Windows):

// The native path of the per-user settings file: quorvell/quorvell.conf in the user's
// configuration folder (~/.config unless XDG_CONFIG_HOME says otherwise; the roaming
// application-data folder on Windows); empty when there is none.
std::string userSettingsPath();

// What the program asks: `built` overridden by the user's settings file, complaints on stderr.
ChatbotEndpoint chatbotEndpointWithUserSettings(const ChatbotEndpoint& built);
