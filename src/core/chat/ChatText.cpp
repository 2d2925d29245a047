/*
 * Builds the chat's GBK texts: time stamps and transcript entries, the help table, the request
 * URL, and the robot's line for an answer. Query values go from GBK to UTF-8 and are then
 * percent-encoded. A reply body is decoded from UTF-8, or the line names why no reply came.
 */
#include "core/chat/ChatText.h"

#include "core/chat/Utf8Conversion.h"
#include "core/chat/WebRequestText.h"
#include "core/common/GbkCodec.h"

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The unreserved characters of RFC 3986, the only bytes a query value leaves unencoded.
bool isUnreserved(unsigned char byte) {
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
           (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' || byte == '~';
}

// Converts GBK to UTF-8 before encoding, so the service receives the typed text's UTF-8 bytes.
Text queryValue(const Text& text) {
    return percentEncoded(utf8FromGbk(text), isUnreserved);
}

} // namespace

Text chatTimeStamp(const LocalDateTime& time) {
    const Text& colon = "："_gbk;
    return decimal(time.hour) + colon + decimal(time.minute) + colon + decimal(time.second);
}

Text transcriptEntry(const Text& nickname, const Text& timeStamp, const Text& text) {
    return nickname + "    " + timeStamp + "\r\n" + text + "\r\n";
}

const Text& chatHelpText() {
    // Written as UTF-8 in the source and converted to GBK once, on the first call; later calls
    // return that same static text.
    static const Text text = gbkFromUtf8(
        "指令_______示例________说明_______返回格式\r\n"
        "随便发消息正常聊天\r\n"
        "地区天气 上海天气 查询上海的天气预报（市级或县级地区） 普通文本\r\n"
        "天气 天气 根据访问IP自动获取天气预报 普通文本\r\n"
        "@tq您的ip地址 @tq8.8.8.8 查询IP地址为8.8.8.8的天气预报 普通文本\r\n"
        "@ip您的ip地址 @ip8.8.8.8 查询IP地址为8.8.8.8的位置和经纬度 普通文本\r\n"
        "ip ip 查询访问者的IP地址详情 普通文本\r\n"
        "@qq要查询的QQ号码 @qq123456 查询QQ号码123456的信息 普通文本\r\n"
        "@lol英雄联盟大区--角色名称 @lol艾欧尼亚--我要超神 查询艾欧尼亚区我要超神的战绩信息 "
        "普通文本\r\n"
        "@sfz身份证号码 @sfz111111111111111111 查询身份证号码公民所在地、生日和性别 普通文本\r\n"
        "@sjh手机号码 @sjh18888888888 查询手机号码归属地、城市区号和卡的类型 普通文本\r\n"
        "@cy四字成语 @cy一马当先 【一马当先】的成语接龙 普通文本\r\n"
        "\r\n");
    return text;
}

Text chatRequestUrl(const ChatbotEndpoint& endpoint, const Text& message) {
    // The key and the secret are letters and digits, which this leaves as they are; encoding
    // them too keeps the three parameters whatever the settings hold.
    return "http://" + endpoint.host + "/api.php?question=" + queryValue(message) +
           "&api_key=" + queryValue(endpoint.apiKey) +
           "&api_secret=" + queryValue(endpoint.apiSecret);
}

Text chatReplyText(std::string_view body) {
    // substr clamps to the body's length, so a body shorter than the mark is compared whole and
    // kept as it is.
    if (body.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        body.remove_prefix(kByteOrderMark.size());
    }
    return utf8ToGbk(body);
}

Text chatAnswerText(const ChatAnswer& answer) {
    switch (answer.failure) {
    case HttpFailure::None:
        break;
    case HttpFailure::NotSent:
        return "（聊天请求没能发出）"_gbk;
    case HttpFailure::NoConnection:
        return "（连不上聊天服务）"_gbk;
    case HttpFailure::NoAnswer:
        return "（聊天服务没有答复）"_gbk;
    }
    // Reached only for a transfer that did not fail; a status outside 200 to 299, such as 404,
    // gives the error line instead of the body.
    if (answer.status < 200 || answer.status > 299) {
        return "（聊天服务出错：HTTP "_gbk + decimal(answer.status) + "）"_gbk;
    }
    return chatReplyText(answer.body);
}

const Text& defaultOwnNickname() {
    static const Text nickname = "Milvo";
    return nickname;
}

const Text& defaultRobotNickname() {
    return "小小"_gbk;
}
