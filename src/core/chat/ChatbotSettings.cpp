#include "core/chat/ChatbotSettings.h"

#include "core/chat/IniFile.h"
#include "core/chat/IpAddress.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <system_error>

namespace {

// A settings file is a few lines; anything larger is not one, and is never read into memory.
constexpr std::uintmax_t kMaxSettingsFileBytes = 1024 * 1024;

// How much of a rejected host a complaint shows.
constexpr std::size_t kShownHostBytes = 80;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isLowerHexDigit(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'f');
}

bool isLowerAlnum(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'z');
}

bool isLetterOrDigit(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool allOf(std::string_view text, bool (*accepted)(char)) {
    return std::all_of(text.begin(), text.end(), accepted);
}

// 1 to 65535 in decimal, without a sign or leading zeros.
bool isPort(std::string_view port) {
    if (port.empty() || port.size() > 5 || port.front() == '0' || !allOf(port, isDigit)) {
        return false;
    }
    return std::stoi(std::string(port)) <= 65535;
}

bool isIpv6Character(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ':' || c == '.';
}

// Labels of letters, digits and inner hyphens, 1 to 63 bytes each, joined by single dots. A
// name whose last label is all digits is read as an IPv4 address by resolvers, so it must be a
// whole dotted quad (curl would otherwise take "127.1" for 127.0.0.1).
bool isHostName(std::string_view name) {
    if (name.empty() || name.size() > 253) {
        return false;
    }
    std::string_view lastLabel;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = name.find('.', start);
        const std::string_view label = name.substr(
            start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-' ||
            !std::all_of(label.begin(), label.end(),
                         [](char c) { return isLetterOrDigit(c) || c == '-'; })) {
            return false;
        }
        lastLabel = label;
        if (dot == std::string_view::npos) {
            break;
        }
        start = dot + 1;
    }
    return !allOf(lastLabel, isDigit) || isIpv4Address(name);
}

// The host as a complaint shows it: printable ASCII as it is, every other byte as \xNN, so a
// line break or an escape sequence in the file never reaches the terminal.
std::string shownHost(std::string_view host) {
    std::string shown;
    for (std::size_t i = 0; i < host.size() && i < kShownHostBytes; ++i) {
        const auto byte = static_cast<unsigned char>(host[i]);
        if (byte >= 0x20 && byte < 0x7f && byte != '\\') {
            shown += static_cast<char>(byte);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            shown += escaped;
        }
    }
    if (host.size() > kShownHostBytes) {
        shown += "...";
    }
    return "\"" + shown + "\"";
}

std::filesystem::path pathOf(const std::string& native) {
    return std::filesystem::path(std::u8string(native.begin(), native.end()));
}

} // namespace

bool isChatbotHost(std::string_view host) {
    if (!host.empty() && host.front() == '[') {
        const std::size_t close = host.find(']');
        if (close == std::string_view::npos) {
            return false;
        }
        const std::string_view address = host.substr(1, close - 1);
        const std::string_view rest = host.substr(close + 1);
        if (!allOf(address, isIpv6Character) || !isIpv6Address(address)) {
            return false;
        }
        return rest.empty() || (rest.front() == ':' && isPort(rest.substr(1)));
    }
    const std::size_t colon = host.find(':');
    if (colon != std::string_view::npos && !isPort(host.substr(colon + 1))) {
        return false;
    }
    return isHostName(host.substr(0, colon));
}

bool isChatbotApiKey(std::string_view key) {
    return key.size() == 32 && allOf(key, isLowerHexDigit);
}

bool isChatbotApiSecret(std::string_view secret) {
    return secret.size() == 12 && allOf(secret, isLowerAlnum);
}

ChatbotChoice chooseChatbotEndpoint(const ChatbotEndpoint& built, const ChatbotSettings& settings) {
    ChatbotChoice choice{built, {}};
    const auto take = [&choice](const std::optional<std::string>& value,
                                bool (*rightForm)(std::string_view), Text& field,
                                const std::string& complaint) {
        if (!value) {
            return;
        }
        if (rightForm(*value)) {
            field = *value;
        } else {
            choice.complaints.push_back(complaint);
        }
    };
    take(settings.host, isChatbotHost, choice.endpoint.host,
         "chatbot/host " + shownHost(settings.host.value_or("")) +
             " is not a host name or address with an optional port (1 to 65535); the built-in "
             "host stays");
    take(settings.apiKey, isChatbotApiKey, choice.endpoint.apiKey,
         "chatbot/api_key is not 32 lowercase hexadecimal digits; the built-in key stays");
    take(settings.apiSecret, isChatbotApiSecret, choice.endpoint.apiSecret,
         "chatbot/api_secret is not 12 lowercase letters and digits; the built-in secret stays");
    return choice;
}

ChatbotSettings readChatbotSettings(const std::string& path, std::vector<std::string>& complaints) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(pathOf(path), error);
    if (path.empty() || !std::filesystem::exists(status)) {
        return {};
    }
    // Opening a named pipe would wait for a writer for ever; a device never ends.
    if (!std::filesystem::is_regular_file(status)) {
        complaints.emplace_back("is not a regular file; ignored");
        return {};
    }
    const auto cannotBeRead = [&complaints](int reason) {
        complaints.push_back("cannot be read (" + std::generic_category().message(reason) +
                             "); ignored");
    };
    const std::uintmax_t size = std::filesystem::file_size(pathOf(path), error);
    if (error) {
        cannotBeRead(error.value());
        return {};
    }
    if (size > kMaxSettingsFileBytes) {
        complaints.emplace_back("is larger than 1 MiB; ignored");
        return {};
    }
    errno = 0;
    std::ifstream file(pathOf(path), std::ios::binary);
    if (!file) {
        cannotBeRead(errno != 0 ? errno : EACCES);
        return {};
    }
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    IniFile ini(bytes);
    if (!ini.wellFormed()) {
        complaints.emplace_back("is not a valid INI file; ignored");
        return {};
    }
    // Looked up in this order, which decides what a stray section hides (IniFile::value).
    ChatbotSettings settings;
    settings.host = ini.value("chatbot/host");
    settings.apiKey = ini.value("chatbot/api_key");
    settings.apiSecret = ini.value("chatbot/api_secret");
    return settings;
}

ChatbotEndpoint chatbotEndpointFromFile(const ChatbotEndpoint& built, const std::string& path,
                                        std::ostream& errors) {
    std::vector<std::string> complaints;
    const ChatbotSettings settings = readChatbotSettings(path, complaints);
    ChatbotChoice choice = chooseChatbotEndpoint(built, settings);
    complaints.insert(complaints.end(), choice.complaints.begin(), choice.complaints.end());
    for (const std::string& complaint : complaints) {
        errors << "quorvell: " << path << ": " << complaint << '\n';
    }
    errors.flush();
    return choice.endpoint;
}
