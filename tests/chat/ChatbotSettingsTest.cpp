/*
 * Checks how the chatbot host, API key and API secret are validated, how each valid setting
 * replaces its built-in value, and how settings are read from a user file. Row suites feed the
 * three form checks one value each. chooseChatbotEndpoint turns every wrong value into one line of
 * complaint and keeps the built value. chatbotEndpointFromFile reads the [chatbot] group and
 * writes those complaints to a stream. The file fixture writes raw bytes into a temporary folder
 * and captures that stream, and the last test checks where the settings file is looked for.
 */
#include "core/chat/ChatbotSettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sstream>
#include <sys/stat.h>

namespace {

// The name field labels the row, value is tested exactly as given including embedded NUL bytes,
// and accepted is the expected verdict.
struct FormCase {
    const char* name;
    std::string value;
    bool accepted;
};

// All three form suites use this to name their tests; gtest accepts only letters, digits and
// underscores there, which is why the row names use underscores.
std::string rowName(const ::testing::TestParamInfo<FormCase>& info) {
    return info.param.name;
}

class ChatbotHostForm : public ::testing::TestWithParam<FormCase> {};

TEST_P(ChatbotHostForm, AcceptsOnlyAHostWithAnOptionalPort) {
    EXPECT_EQ(isChatbotHost(GetParam().value), GetParam().accepted);
}

// Accepted forms are a DNS name, a dotted four-part IPv4 address, or an IPv6 address in brackets.
// Each may be followed by a port from 1 to 65535 with no sign or leading zero. Anything that could
// reshape the URL or a header line is refused: user part, path, query, fragment, scheme, space,
// control byte, percent escape. A label may have 63 characters and a whole name 253, so the 254
// case is 63+1+63+1+63+1+62.
INSTANTIATE_TEST_SUITE_P(
    ChatbotSettings, ChatbotHostForm,
    ::testing::Values(
        FormCase{"name", "chat.example.org", true},
        FormCase{"name_with_port", "chat.example.org:8080", true},
        FormCase{"single_label", "localhost", true},
        FormCase{"capitals_and_hyphen", "Chat-1.Example.ORG", true},
        FormCase{"ipv4_with_port", "127.0.0.1:18080", true},
        FormCase{"highest_port", "host:65535", true}, FormCase{"ipv6_in_brackets", "[::1]", true},
        FormCase{"ipv6_with_port", "[2001:db8::7]:8080", true}, FormCase{"empty", "", false},
        FormCase{"port_zero", "host:0", false}, FormCase{"port_too_high", "host:65536", false},
        FormCase{"port_far_too_high", "host:99999999999999999999", false},
        FormCase{"port_with_leading_zero", "host:080", false},
        FormCase{"port_with_sign", "host:+80", false},
        FormCase{"colon_without_port", "host:", false}, FormCase{"two_ports", "host:80:81", false},
        FormCase{"user_part", "user@evil.example", false},
        FormCase{"user_and_password", "user:pw@evil.example", false},
        FormCase{"path", "chat.example.org/other", false},
        FormCase{"query", "chat.example.org?x=1", false},
        FormCase{"fragment", "chat.example.org#x", false},
        FormCase{"scheme", "http://chat.example.org", false},
        FormCase{"inner_space", "chat example.org", false},
        FormCase{"leading_space", " chat.example.org", false},
        FormCase{"cr_lf_header", "chat.example.org\r\nX-Injected: 1", false},
        FormCase{"nul_byte", std::string("host\0.example", 13), false},
        FormCase{"non_ascii", "\xe8\x81\x8a\xe5\xa4\xa9.example", false},
        FormCase{"percent_escape", "chat%2eexample.org", false},
        FormCase{"underscore", "chat_1.example.org", false},
        FormCase{"empty_label", "chat..example.org", false},
        FormCase{"trailing_dot", "chat.example.org.", false},
        FormCase{"hyphen_at_label_start", "-chat.example.org", false},
        FormCase{"label_of_64", std::string(64, 'a') + ".example", false},
        FormCase{"name_of_254",
                 std::string(63, 'a') + "." + std::string(63, 'b') + "." + std::string(63, 'c') +
                     "." + std::string(62, 'd'),
                 false},
        FormCase{"short_ipv4", "127.1", false}, FormCase{"ipv4_octet_too_high", "256.0.0.1", false},
        FormCase{"bare_ipv6", "::1", false}, FormCase{"ipv6_unclosed", "[::1", false},
        FormCase{"ipv6_zone", "[fe80::1%eth0]", false},
        FormCase{"ipv6_nul_inside", std::string("[::1\0zz]", 8), false},
        FormCase{"ipv6_junk_after", "[::1]x", false},
        FormCase{"ipv6_name_inside", "[localhost]", false}),
    rowName);

class ChatbotApiKeyForm : public ::testing::TestWithParam<FormCase> {};

// The key must be exactly 32 lowercase hex digits. It follows the escaped question in the request
// URL as it is, so a trailing newline or an ampersand must fail here.
TEST_P(ChatbotApiKeyForm, AcceptsOnly32LowercaseHexDigits) {
    EXPECT_EQ(isChatbotApiKey(GetParam().value), GetParam().accepted);
}

INSTANTIATE_TEST_SUITE_P(
    ChatbotSettings, ChatbotApiKeyForm,
    ::testing::Values(FormCase{"right", "0123456789abcdef0123456789abcdef", true},
                      FormCase{"uppercase", "0123456789ABCDEF0123456789abcdef", false},
                      FormCase{"31_digits", "0123456789abcdef0123456789abcde", false},
                      FormCase{"33_digits", "0123456789abcdef0123456789abcdef0", false},
                      FormCase{"not_hex", "0123456789abcdeg0123456789abcdef", false},
                      FormCase{"trailing_line_break", "0123456789abcdef0123456789abcde\n", false},
                      FormCase{"query_breaker", "0123456789abcdef0123456789abc&x=", false},
                      FormCase{"empty", "", false}),
    rowName);

class ChatbotApiSecretForm : public ::testing::TestWithParam<FormCase> {};

// The secret is exactly 12 characters from a to z and 0 to 9, and an all-letter secret is still
// accepted.
TEST_P(ChatbotApiSecretForm, AcceptsOnly12LowercaseLettersAndDigits) {
    EXPECT_EQ(isChatbotApiSecret(GetParam().value), GetParam().accepted);
}

INSTANTIATE_TEST_SUITE_P(ChatbotSettings, ChatbotApiSecretForm,
                         ::testing::Values(FormCase{"right", "abc123xyz789", true},
                                           FormCase{"all_letters", "abcdefghijkl", true},
                                           FormCase{"uppercase", "Abc123xyz789", false},
                                           FormCase{"11_characters", "abc123xyz78", false},
                                           FormCase{"13_characters", "abc123xyz7890", false},
                                           FormCase{"space", "abc123 xyz78", false},
                                           FormCase{"ampersand", "abc123&xyz78", false},
                                           FormCase{"empty", "", false}),
                         rowName);

// Stands for the built-in endpoint passed to every choice and file read below.
const ChatbotEndpoint kBuilt{"127.0.0.1:18080", "de7622cdfe5c1fa9f8d7328227be4318", "13bucphbl1qn"};

TEST(ChatbotChoice, EachRightSettingReplacesItsBuiltValueAlone) {
    // Settings given as {} are unset and draw no complaint, while the empty secret in the next
    // test is a wrong value.
    const ChatbotChoice hostOnly = chooseChatbotEndpoint(kBuilt, {"chat.example.org:81", {}, {}});
    EXPECT_EQ(hostOnly.endpoint.host, "chat.example.org:81");
    EXPECT_EQ(hostOnly.endpoint.apiKey, kBuilt.apiKey);
    EXPECT_EQ(hostOnly.endpoint.apiSecret, kBuilt.apiSecret);
    EXPECT_TRUE(hostOnly.complaints.empty());

    const ChatbotChoice all = chooseChatbotEndpoint(
        kBuilt, {"[::1]:9000", "0123456789abcdef0123456789abcdef", "abc123xyz789"});
    EXPECT_EQ(all.endpoint.host, "[::1]:9000");
    EXPECT_EQ(all.endpoint.apiKey, "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(all.endpoint.apiSecret, "abc123xyz789");
    EXPECT_TRUE(all.complaints.empty());
}

TEST(ChatbotChoice, AWrongSettingKeepsTheBuiltValueAndSaysWhichOne) {
    const ChatbotChoice choice =
        chooseChatbotEndpoint(kBuilt, {"evil.example\r\nX: 1", "SECRET-LOOKING-KEY", ""});
    EXPECT_EQ(choice.endpoint.host, kBuilt.host);
    EXPECT_EQ(choice.endpoint.apiKey, kBuilt.apiKey);
    EXPECT_EQ(choice.endpoint.apiSecret, kBuilt.apiSecret);
    // Complaints come in host, key, secret order, one per wrong setting.
    ASSERT_EQ(choice.complaints.size(), 3u);
    // The host is shown with its control bytes escaped, so the line stays one line.
    EXPECT_EQ(choice.complaints[0].rfind("chatbot/host \"evil.example\\x0d\\x0aX: 1\" ", 0), 0u)
        << choice.complaints[0];
    EXPECT_EQ(choice.complaints[1].rfind("chatbot/api_key ", 0), 0u);
    // A key or secret is never echoed: a near miss may be the real one.
    EXPECT_EQ(choice.complaints[1].find("SECRET"), std::string::npos);
    EXPECT_EQ(choice.complaints[2].rfind("chatbot/api_secret ", 0), 0u);
    // No complaint contains CR or LF, whatever the value held.
    for (const std::string& line : choice.complaints) {
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
    }
}

// Settings files in a temporary configuration folder.
class ChatbotSettingsFile : public ::testing::Test {
protected:
    // Creates or truncates the settings file with these bytes. If the file cannot be opened, only
    // a test failure is recorded and the path is still returned. The data reaches the file when
    // QFile closes on leaving scope.
    QString write(const QByteArray& bytes) {
        QFile file(path_);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path_;
    }

    // The stream is emptied first so errors() holds only this call's lines. The path is passed in
    // the local file-name encoding.
    ChatbotEndpoint endpointFrom(const QString& path) {
        errors_.str({});
        return chatbotEndpointFromFile(kBuilt, QFile::encodeName(path).toStdString(), errors_);
    }

    std::string errors() const { return errors_.str(); }

    // path_ is built from folder_, so folder_ must stay declared first; members are initialised in
    // declaration order.
    QTemporaryDir folder_;
    QString path_ = folder_.filePath(QStringLiteral("quorvell.conf"));
    std::ostringstream errors_;
};

// Only the [chatbot] group counts, so the comment line and the host under [other] are ignored.
// Spaces around the equals sign are not part of the value.
TEST_F(ChatbotSettingsFile, ReadsTheChatbotGroup) {
    const QString path = write("; chosen by hand\n"
                               "[other]\nhost=wrong.example\n"
                               "[chatbot]\n"
                               "host = chat.example.org:8080\n"
                               "api_key=0123456789abcdef0123456789abcdef\n"
                               "api_secret=abc123xyz789\n");
    const ChatbotEndpoint endpoint = endpointFrom(path);
    EXPECT_EQ(endpoint.host, "chat.example.org:8080");
    EXPECT_EQ(endpoint.apiKey, "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(endpoint.apiSecret, "abc123xyz789");
    EXPECT_EQ(errors(), "");
}

// A missing file and a missing key both stay silent, and the one key present still replaces only
// its own value.
TEST_F(ChatbotSettingsFile, AMissingFileOrSettingKeepsTheBuiltValuesSilently) {
    const ChatbotEndpoint none = endpointFrom(path_);
    EXPECT_EQ(none.host, kBuilt.host);
    EXPECT_EQ(errors(), "");

    const ChatbotEndpoint keyOnly =
        endpointFrom(write("[chatbot]\napi_key=0123456789abcdef0123456789abcdef\n"));
    EXPECT_EQ(keyOnly.host, kBuilt.host);
    EXPECT_EQ(keyOnly.apiKey, "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(keyOnly.apiSecret, kBuilt.apiSecret);
    EXPECT_EQ(errors(), "");
}

TEST_F(ChatbotSettingsFile, HostileValuesAreRefusedOneLineEach) {
    // A quoted INI value may spell a line break; a comma makes a list; @Variant a number.
    const QString path = write("[chatbot]\n"
                               "host=\"chat.example.org\\r\\nX-Injected: 1\"\n"
                               "api_key=0123456789abcdef,0123456789abcdef\n"
                               "api_secret=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x7)\n");
    // After INI decoding, each of the three values fails its form check, so all built values
    // remain and exactly three complaint lines are written.
    const ChatbotEndpoint endpoint = endpointFrom(path);
    EXPECT_EQ(endpoint.host, kBuilt.host);
    EXPECT_EQ(endpoint.apiKey, kBuilt.apiKey);
    EXPECT_EQ(endpoint.apiSecret, kBuilt.apiSecret);
    const std::string lines = errors();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 3) << lines;
    EXPECT_NE(lines.find("chat.example.org\\x0d\\x0aX-Injected: 1"), std::string::npos) << lines;
    // Each line starts with the program name and the file path, so the host complaint comes first.
    EXPECT_EQ(lines.rfind("quorvell: " + path.toStdString() + ": chatbot/host ", 0), 0u) << lines;
}

TEST_F(ChatbotSettingsFile, AFileThatCannotServeIsSkippedWithoutWaiting) {
    // A named pipe would block the start for ever if it were opened.
    ASSERT_EQ(mkfifo(QFile::encodeName(path_).constData(), 0600), 0);
    EXPECT_EQ(endpointFrom(path_).host, kBuilt.host);
    EXPECT_NE(errors().find("is not a regular file; ignored"), std::string::npos) << errors();
    QFile::remove(path_);

    // A directory with the file's name is refused with the same message.
    ASSERT_TRUE(QDir(folder_.path()).mkdir(QStringLiteral("quorvell.conf")));
    EXPECT_EQ(endpointFrom(path_).host, kBuilt.host);
    EXPECT_NE(errors().find("is not a regular file; ignored"), std::string::npos) << errors();
    QDir(folder_.path()).rmdir(QStringLiteral("quorvell.conf"));

    // Many GiB of nothing (a sparse file costs no disk) are never read.
    write("[chatbot]\nhost=chat.example.org\n");
    // qint64(8) << 30 is 8589934592 bytes, far past the 1 MiB limit. The size is judged before
    // reading, so the valid host inside is never taken.
    ASSERT_TRUE(QFile(path_).resize(qint64(8) << 30));
    EXPECT_EQ(endpointFrom(path_).host, kBuilt.host);
    EXPECT_NE(errors().find("is larger than 1 MiB; ignored"), std::string::npos) << errors();
}

// The path is XDG_CONFIG_HOME with quorvell/quorvell.conf appended. The variable is restored or
// unset afterwards, even when the expectation fails, so later tests see the original environment.
TEST(ChatbotSettingsPlace, IsQuorvellConfInTheUsersConfigurationFolder) {
    const bool wasSet = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", "/tmp/somewhere/config");
    EXPECT_EQ(userSettingsPath(), "/tmp/somewhere/config/quorvell/quorvell.conf");
    if (wasSet) {
        qputenv("XDG_CONFIG_HOME", saved);
    } else {
        qunsetenv("XDG_CONFIG_HOME");
    }
}

} // namespace
