// The chat request and reply texts, and the chatbot settings a user may write: a setting in the
// wrong form never reaches a request; the request URL carries the typed question as one query
// value that decodes to exactly what was typed, beside the key and the secret, each once; and a
// reply decodes to the text that was sent, with or without a byte-order mark in front.

#include "Property.h"
#include "core/chat/ChatText.h"
#include "core/chat/ChatbotSettings.h"
#include "core/chat/Utf8Conversion.h"
#include "core/chat/WebRequest.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool isUnreserved(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

int hexValue(char c) {
    return c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

// The bytes of a query value in which only unreserved characters stand raw.
std::string decodedQueryValue(std::string_view value) {
    std::string bytes;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '%') {
            FUZZ_CHECK(i + 2 < value.size() && hexValue(value[i + 1]) >= 0 &&
                       hexValue(value[i + 2]) >= 0);
            bytes += static_cast<char>(hexValue(value[i + 1]) * 16 + hexValue(value[i + 2]));
            i += 2;
        } else {
            FUZZ_CHECK(isUnreserved(value[i]));
            bytes += value[i];
        }
    }
    return bytes;
}

bool allOf(std::string_view text, bool (*accepted)(char)) {
    for (const char c : text) {
        if (!accepted(c)) {
            return false;
        }
    }
    return !text.empty();
}

// What may stand between "http://" and the path: a name, an address, brackets and a port.
bool isAuthorityCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == ':' || c == '[' || c == ']';
}

void checkSetting(const std::optional<std::string>& given, bool valid, const Text& chosen,
                  const Text& built, std::size_t& refused) {
    if (given && valid) {
        FUZZ_CHECK(chosen == *given);
    } else {
        FUZZ_CHECK(chosen == built);
        refused += given ? 1 : 0;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    ChatbotSettings settings;
    if (input.ConsumeBool()) {
        settings.host = input.ConsumeRandomLengthString(64);
    }
    if (input.ConsumeBool()) {
        settings.apiKey = input.ConsumeRandomLengthString(40);
    }
    if (input.ConsumeBool()) {
        settings.apiSecret = input.ConsumeRandomLengthString(16);
    }
    const Text message = input.ConsumeRandomLengthString(512);
    const std::string body = input.ConsumeRemainingBytesAsString();

    // A setting counts only in its own form; every other one is refused with a word why.
    const ChatbotEndpoint built{"127.0.0.1:18080", "de7622cdfe5c1fa9f8d7328227be4318",
                                "13bucphbl1qn"};
    const ChatbotChoice choice = chooseChatbotEndpoint(built, settings);
    const bool hostValid = settings.host && isChatbotHost(*settings.host);
    const bool keyValid = settings.apiKey && isChatbotApiKey(*settings.apiKey);
    const bool secretValid = settings.apiSecret && isChatbotApiSecret(*settings.apiSecret);
    std::size_t refused = 0;
    checkSetting(settings.host, hostValid, choice.endpoint.host, built.host, refused);
    checkSetting(settings.apiKey, keyValid, choice.endpoint.apiKey, built.apiKey, refused);
    checkSetting(settings.apiSecret, secretValid, choice.endpoint.apiSecret, built.apiSecret,
                 refused);
    FUZZ_CHECK(choice.complaints.size() == refused);
    FUZZ_CHECK(allOf(choice.endpoint.host, isAuthorityCharacter));
    FUZZ_CHECK(choice.endpoint.apiKey.size() == 32 && allOf(choice.endpoint.apiKey, [](char c) {
                   return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
               }));
    FUZZ_CHECK(choice.endpoint.apiSecret.size() == 12 &&
               allOf(choice.endpoint.apiSecret,
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); }));

    // The request: three parameters whatever was typed, the question exactly as typed.
    const Text url = chatRequestUrl(choice.endpoint, message);
    const Text start = "http://" + choice.endpoint.host + "/api.php?";
    FUZZ_CHECK(url.compare(0, start.size(), start) == 0);
    const std::vector<Text> parameters = splitText(std::string_view(url).substr(start.size()), "&");
    FUZZ_CHECK(parameters.size() == 3);
    const char* const names[] = {"question=", "api_key=", "api_secret="};
    std::vector<std::string> values;
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const std::string_view name = names[i];
        FUZZ_CHECK(parameters[i].compare(0, name.size(), name) == 0);
        values.push_back(decodedQueryValue(std::string_view(parameters[i]).substr(name.size())));
    }
    FUZZ_CHECK(values[0] == utf8FromGbk(message));
    FUZZ_CHECK(values[1] == choice.endpoint.apiKey && values[2] == choice.endpoint.apiSecret);
    FUZZ_CHECK(requestLineUrl(url) == url);

    // The reply: what the service sent back as UTF-8 reads as the text that was typed, when GBK
    // has every character of it; a byte-order mark in front changes nothing.
    if (isCanonicalText(message) && onlyGbkCharacters(message) &&
        message.find('\0') == Text::npos) {
        FUZZ_CHECK(chatReplyText(values[0]) == message);
        FUZZ_CHECK(chatReplyText(std::string(kByteOrderMark) + values[0]) == message);
    }
    const ExactText reply(body);
    const Text replied = chatReplyText(reply.view());
    if (body.compare(0, kByteOrderMark.size(), kByteOrderMark) != 0) {
        FUZZ_CHECK(chatReplyText(std::string(kByteOrderMark) + body) == replied);
    }
    FUZZ_CHECK(replied.find('\0') == Text::npos && !endsInLoneLeadByte(replied));
    return 0;
}
