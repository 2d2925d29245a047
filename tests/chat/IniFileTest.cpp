// The settings file read by the program's own INI reader, row by row against QSettings, which
// read it before: every setting a row names must come out the same, and a file QSettings
// refused must be refused.

#include "core/chat/IniFile.h"
#include "core/chat/ChatbotSettings.h"
#include "core/chat/IpAddress.h"

#include <QFile>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>

namespace {

// One file's raw bytes, written as they stand, and a row name that must suit gtest.
struct IniCase {
    const char* name;
    std::string text;
};

// Gives gtest each row's own name as the parameter name.
std::string rowName(const ::testing::TestParamInfo<IniCase>& info) {
    return info.param.name;
}

// What QSettings made of the file, as the program read it before.
struct QtReading {
    // False when QSettings reported any status other than NoError; nothing else is then compared.
    bool valid = true;
    // std::nullopt stands for a key absent from the chatbot group, which is kept apart from a key
    // present with an empty value.
    std::optional<std::string> host, apiKey, apiSecret;
};

// Reads the three keys of group "chatbot". A value that QSettings returned as a string list is
// joined back with ',', so it compares against the single string the program's reader gives.
QtReading readWithQt(const QString& path) {
    QSettings file(path, QSettings::IniFormat);
    // A file QSettings could not parse yields no values, only valid set to false.
    if (file.status() != QSettings::NoError) {
        return {false, {}, {}, {}};
    }
    file.beginGroup(QStringLiteral("chatbot"));
    const auto text = [&file](const QString& key) -> std::optional<std::string> {
        if (!file.contains(key)) {
            return std::nullopt;
        }
        const QVariant value = file.value(key);
        if (value.typeId() == QMetaType::QStringList) {
            return value.toStringList().join(u',').toStdString();
        }
        return value.toString().toStdString();
    };
    QtReading reading;
    reading.host = text(QStringLiteral("host"));
    reading.apiKey = text(QStringLiteral("api_key"));
    reading.apiSecret = text(QStringLiteral("api_secret"));
    return reading;
}

class IniFileAgainstQSettings : public ::testing::TestWithParam<IniCase> {};

// Writes the row's bytes to a temporary file, reads it with QSettings and with
// readChatbotSettings, and compares the results.
TEST_P(IniFileAgainstQSettings, ReadsWhatQSettingsRead) {
    QTemporaryDir folder;
    // The QTemporaryDir deletes the folder and the file when the test ends.
    const QString path = folder.filePath(QStringLiteral("quorvell.conf"));
    {
        // The QFile goes out of scope at the end of this block, which closes it and flushes the
        // bytes before either reader opens the path.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(GetParam().text.data(), static_cast<qint64>(GetParam().text.size()));
    }
    const QtReading expected = readWithQt(path);
    std::vector<std::string> complaints;
    const ChatbotSettings read =
        readChatbotSettings(QFile::encodeName(path).toStdString(), complaints);
    if (!expected.valid) {
        // A refused file must give exactly this one complaint; comparing the whole vector also
        // rules out further complaints.
        ASSERT_EQ(complaints, std::vector<std::string>{"is not a valid INI file; ignored"});
        return;
    }
    EXPECT_TRUE(complaints.empty());
    EXPECT_EQ(read.host, expected.host);
    EXPECT_EQ(read.apiKey, expected.apiKey);
    EXPECT_EQ(read.apiSecret, expected.apiSecret);
}

// Rows cover what steers QSettings: comments, quotes and escapes, lists made by commas, "@" forms,
// continued lines, repeated keys, escaped names, the General section, sub-sections, letter case,
// encodings and broken endings.
INSTANTIATE_TEST_SUITE_P(
    IniFile, IniFileAgainstQSettings,
    ::testing::Values(
        IniCase{"plain", "[chatbot]\nhost=a.example\napi_key=k\napi_secret=s\n"},
        IniCase{"spaces_around", "  [ chatbot ]  \n  host  =  a.example  \n"},
        IniCase{"crlf_and_lone_cr", "[chatbot]\r\nhost=a\r\napi_key=b\rapi_secret=c"},
        IniCase{"comments", "; top\n[chatbot]\n; host=commented\nhost=x ; trailing\n"},
        IniCase{"hash_is_no_comment", "[chatbot]\n#host=x\nhost=y\n"},
        IniCase{"quoted_with_escapes",
                "[chatbot]\nhost=\"a\\tb\\x41\\101\\n\\\\\\\"\" \napi_key=\" padded \"\n"},
        IniCase{"quote_keeps_comma_and_semicolon", "[chatbot]\nhost=\"a,b;c=d\"\n"},
        IniCase{"comma_makes_a_list", "[chatbot]\nhost=a , b,c \napi_key=,\napi_secret=x,\n"},
        IniCase{"list_with_at_forms", "[chatbot]\nhost=@@a,b\napi_key=@a,b\n"},
        IniCase{"at_forms", "[chatbot]\nhost=@String(s.example)\napi_key=@ByteArray(ab\\xe4)\n"
                            "api_secret=@Invalid()\n"},
        IniCase{"at_geometry", "[chatbot]\nhost=@Rect(1 2 3 4)\napi_key=@Size(1)\n"
                               "api_secret=@@x\n"},
        IniCase{"continued_line", "[chatbot]\nhost=a\\\nb\napi_key=\"x\ny\"\n"},
        IniCase{"duplicate_keys_last_wins", "[chatbot]\nhost=a\nhost=b\n[other]\n[chatbot]\n"
                                            "host=c\n"},
        IniCase{"escaped_key_and_section", "[%63hatbot]\nho%73t=a\napi%5Fkey=b\n"},
        IniCase{"general_section_key", "[General]\nchatbot\\host=a\n"},
        IniCase{"slash_key_in_general", "chatbot\\host=a\n[chatbot]\napi_key=b\n"},
        IniCase{"hiding_section", "[chatbot]\nhost=a\napi_key=b\n[chatbot/h]\nx=1\n"},
        IniCase{"hiding_only_the_first", "[chatbot]\nhost=a\napi_key=b\n[chatbot\\apj]\n"},
        IniCase{"upper_case_key", "[chatbot]\nHOST=a\nApi_Key=b\n"},
        IniCase{"upper_case_section", "[Chatbot]\nhost=a\n"},
        IniCase{"byte_order_mark", "\xEF\xBB\xBF[chatbot]\nhost=a\n"},
        IniCase{"utf8_and_broken_bytes", "[chatbot]\nhost=\xE8\x81\x8A\xFF\xE4\n"},
        IniCase{"utf8_cut_by_escape",
                "[chatbot]\nhost=\xE8\\t\x81\x8A\napi_key=\xE8\"\x81\x8A\"\n"},
        IniCase{"unclosed_section", "[chatbot\nhost=a\n"},
        IniCase{"line_without_equals", "[chatbot]\njunk\nhost=a\n"},
        IniCase{"empty_value_and_key", "[chatbot]\nhost=\n=x\napi_key\n"},
        IniCase{"nul_byte", std::string("[chatbot]\nhost=a\0b\n", 19)},
        IniCase{"escape_at_end", "[chatbot]\nhost=abc\\x4"},
        IniCase{"trailing_backslash", "[chatbot]\nhost=abc \\"}, IniCase{"empty", ""}),
    rowName);

// A few random files of the characters that steer the reader.
TEST(IniFile, RandomFilesReadAsQSettingsReadThem) {
    // A fixed seed gives the same 300 files on every run, and each failing assertion prints the
    // file text, so a failure can be repeated.
    std::mt19937 random(99);
    // Characters that steer the reader, plus the letters of the key names, so random tails can
    // also spell keys and sections.
    const std::string alphabet = "[]=;\"\\,@% \t\nhostapi_kyecrb/x0ASG";
    for (int round = 0; round < 300; ++round) {
        // Each file opens the chatbot section and the host key, so the random tail lands in host's
        // value or starts new lines and sections after it.
        std::string text = "[chatbot]\nhost=";
        // Between 0 and 39 random characters.
        const int length = static_cast<int>(random() % 40);
        for (int k = 0; k < length; ++k) {
            text += alphabet[random() % alphabet.size()];
        }
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("f.conf"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.data(), static_cast<qint64>(text.size()));
        file.close();
        const QtReading expected = readWithQt(path);
        std::vector<std::string> complaints;
        const ChatbotSettings read =
            readChatbotSettings(QFile::encodeName(path).toStdString(), complaints);
        // The program's reader must complain exactly when QSettings reported an error.
        ASSERT_EQ(complaints.empty(), expected.valid) << text;
        if (expected.valid) {
            ASSERT_EQ(read.host, expected.host) << text;
            ASSERT_EQ(read.apiKey, expected.apiKey) << text;
            ASSERT_EQ(read.apiSecret, expected.apiSecret) << text;
        }
    }
}

// The address checks against the C library's inet_pton, which they replaced.
TEST(IpAddress, ReadsAsInetPtonReads) {
    // Fixed edge cases first; 20000 random texts are appended below.
    std::vector<std::string> inputs{"127.0.0.1",
                                    "0.0.0.0",
                                    "255.255.255.255",
                                    "256.1.1.1",
                                    "01.2.3.4",
                                    "1.2.3",
                                    "1.2.3.4.",
                                    "1..2.3",
                                    "",
                                    "::",
                                    "::1",
                                    "1::",
                                    "1:2:3:4:5:6:7:8",
                                    "1:2:3:4:5:6:7:8:9",
                                    "1::2::3",
                                    ":1::",
                                    "::ffff:1.2.3.4",
                                    "1:2:3:4:5:6:1.2.3.4",
                                    "1:2:3:4:5:6:7:1.2.3.4",
                                    "::1.2.3",
                                    "fe80::1%eth0",
                                    "12345::",
                                    "1:2:3:4:5:6:7::",
                                    "::1:2:3:4:5:6:7",
                                    ":::",
                                    "1:",
                                    "abcd:ef01::",
                                    "ABCD::",
                                    "g::"};
    // Seed 5 and an alphabet of digits, a few hex letters, ':' and '.' give texts close to both
    // address forms.
    std::mt19937 random(5);
    const std::string alphabet = "0123456789abf:.";
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        // Lengths 0 to 19.
        const int length = static_cast<int>(random() % 20);
        for (int k = 0; k < length; ++k) {
            text += alphabet[random() % alphabet.size()];
        }
        inputs.push_back(text);
    }
    for (const std::string& input : inputs) {
        // 16 bytes hold an IPv6 address, the larger of the two results.
        unsigned char buffer[16];
        // inet_pton returns 1 only on success, so both checks must agree with it on accept and
        // reject.
        EXPECT_EQ(isIpv4Address(input), inet_pton(AF_INET, input.c_str(), buffer) == 1) << input;
        EXPECT_EQ(isIpv6Address(input), inet_pton(AF_INET6, input.c_str(), buffer) == 1) << input;
    }
}

} // namespace
