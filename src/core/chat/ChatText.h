#pragma once
// The texts of the chat: time stamps, transcript entries, the help text, the request URL and
// the reply.

#include "core/chat/ChatbotEndpoint.h"
#include "core/chat/HttpRequest.h"
#include "core/common/Clock.h"
#include "core/common/Text.h"

#include <string>
#include <string_view>

// Hour, minute and second without leading zeros, joined by the full-width colon: 9：5：7.
Text chatTimeStamp(const LocalDateTime& time);

// The nickname, four spaces, the time stamp, a line break, the text and a line break.
Text transcriptEntry(const Text& nickname, const Text& timeStamp, const Text& text);

// The twelve lines of the service's commands, each ended by a line break, and one more line
// break, so an empty line comes before the first entry.
const Text& chatHelpText();

// The request for one message. The message is one query value: its UTF-8 bytes, each but the
// unreserved A-Z a-z 0-9 - . _ ~ percent-encoded, so the service decodes exactly the typed
// text and no typed "&", "=", "#", "+" or "%" can add, cut or replace a parameter.
Text chatRequestUrl(const ChatbotEndpoint& endpoint, const Text& message);

// The reply text of a response body: the body decoded from UTF-8, without the byte-order mark
// the service puts in front. A reply without one keeps its first character.
Text chatReplyText(std::string_view body);

// What one chat request brought back.
struct ChatAnswer {
    std::string body;
    int status = 0;
    HttpFailure failure = HttpFailure::NotSent;
};

// The robot's text for an answer: the reply text of a response with a success status (2xx),
// an empty one included; otherwise one line saying why there is none (not sent, no
// connection, no answer, or the status of an error, "HTTP 404").
Text chatAnswerText(const ChatAnswer& answer);

// The nicknames a send and a reply take when theirs is empty.
const Text& defaultOwnNickname();
const Text& defaultRobotNickname();
