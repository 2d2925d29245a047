#include "chat/ChatbotSettings.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QVariant>

#include <arpa/inet.h>

#include <algorithm>
#include <cstdio>
#include <iostream>

namespace {

// A settings file is a few lines; anything larger is not one, and is never read into memory.
constexpr qint64 kMaxSettingsFileBytes = 1024 * 1024;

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

bool isAddress(int family, std::string_view address) {
    unsigned char buffer[16];
    return inet_pton(family, std::string(address).c_str(), buffer) == 1;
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
    return !allOf(lastLabel, isDigit) || isAddress(AF_INET, name);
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

// A value as text. A comma makes QSettings read a list; it is joined again so that it is
// judged (and refused) as the text the user wrote.
std::string settingText(const QVariant& value) {
    if (value.typeId() == QMetaType::QStringList) {
        return value.toStringList().join(u',').toStdString();
    }
    return value.toString().toStdString();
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
        // The character check keeps a NUL byte from ending the address early for inet_pton.
        if (!allOf(address, isIpv6Character) || !isAddress(AF_INET6, address)) {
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

ChatbotSettings readChatbotSettings(const QString& path, std::vector<std::string>& complaints) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists()) {
        return {};
    }
    // Opening a named pipe would wait for a writer for ever; a device never ends.
    if (!info.isFile()) {
        complaints.emplace_back("is not a regular file; ignored");
        return {};
    }
    if (info.size() > kMaxSettingsFileBytes) {
        complaints.emplace_back("is larger than 1 MiB; ignored");
        return {};
    }
    if (QFile probe(path); !probe.open(QIODevice::ReadOnly)) {
        complaints.push_back("cannot be read (" + probe.errorString().toStdString() + "); ignored");
        return {};
    }
    QSettings file(path, QSettings::IniFormat);
    if (file.status() != QSettings::NoError) {
        complaints.emplace_back("is not a valid INI file; ignored");
        return {};
    }
    file.beginGroup(QStringLiteral("chatbot"));
    const auto text = [&file](const QString& key) -> std::optional<std::string> {
        if (!file.contains(key)) {
            return std::nullopt;
        }
        return settingText(file.value(key));
    };
    return {text(QStringLiteral("host")), text(QStringLiteral("api_key")),
            text(QStringLiteral("api_secret"))};
}

QString userSettingsPath() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/quorvell/quorvell.conf");
}

ChatbotEndpoint chatbotEndpointFromFile(const ChatbotEndpoint& built, const QString& path,
                                        std::ostream& errors) {
    std::vector<std::string> complaints;
    const ChatbotSettings settings = readChatbotSettings(path, complaints);
    ChatbotChoice choice = chooseChatbotEndpoint(built, settings);
    complaints.insert(complaints.end(), choice.complaints.begin(), choice.complaints.end());
    for (const std::string& complaint : complaints) {
        errors << "quorvell: " << path.toStdString() << ": " << complaint << '\n';
    }
    errors.flush();
    return choice.endpoint;
}

ChatbotEndpoint chatbotEndpointWithUserSettings(const ChatbotEndpoint& built) {
    return chatbotEndpointFromFile(built, userSettingsPath(), std::cerr);
}
