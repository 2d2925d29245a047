/*
 * Checks address text character by character, with no parsing library. The IPv4 check counts
 * octets and their values as digits arrive. The IPv6 check counts the bytes each group adds and
 * hands a final dotted quad to the IPv4 check.
 */
#include "core/chat/IpAddress.h"

#include "core/chat/HexDigit.h"

bool isIpv4Address(std::string_view text) {
    int octets = 0;
    int value = 0;
    bool sawDigit = false;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            // A second digit arriving while the value is still 0 means the octet began with 0: "0"
            // passes, while "01" and "00" fail.
            if (sawDigit && value == 0) {
                return false; // a leading zero
            }
            value = value * 10 + (c - '0');
            if (value > 255) {
                return false;
            }
            // An octet is counted at its first digit, so a fifth octet fails here before any dot
            // is needed.
            if (!sawDigit) {
                if (++octets > 4) {
                    return false;
                }
                sawDigit = true;
            }
        } else if (c == '.' && sawDigit) {
            // A dot after the fourth octet is one too many; a dot with no digit before it falls to
            // the last branch.
            if (octets == 4) {
                return false;
            }
            value = 0;
            sawDigit = false;
        } else {
            return false;
        }
    }
    // Empty text, "1.2.3" and a trailing dot all fail here.
    return octets == 4 && sawDigit;
}

bool isIpv6Address(std::string_view text) {
    constexpr int kBytes = 16;
    if (text.empty()) {
        return false;
    }
    std::size_t i = 0;
    // A leading "::" must be whole.
    if (text[0] == ':') {
        if (text.size() < 2 || text[1] != ':') {
            return false;
        }
        // The loop then meets the second colon as an empty group and records the shortening.
        i = 1;
    }
    int bytes = 0;          // bytes of the address written so far
    bool shortened = false; // "::" seen
    std::size_t groupStart = i;
    int digits = 0;
    unsigned value = 0;
    while (i < text.size()) {
        const char c = text[i++];
        if (const int digit = hexDigitValue(static_cast<unsigned char>(c)); digit >= 0) {
            if (digits == 4) {
                return false;
            }
            value = value << 4 | static_cast<unsigned>(digit);
            ++digits;
            continue;
        }
        if (c == ':') {
            groupStart = i;
            if (digits == 0) {
                // A second "::", or ":::", fails.
                if (shortened) {
                    return false;
                }
                shortened = true;
                continue;
            }
            // A colon right after a group needs more text after it: "1:" fails, while "1::" goes
            // on to the shortening.
            if (i == text.size() || bytes + 2 > kBytes) {
                return false;
            }
            bytes += 2;
            digits = 0;
            value = 0;
            continue;
        }
        // The last two groups as a dotted quad: it runs to the end of the text.
        if (c == '.' && bytes + 4 <= kBytes && isIpv4Address(text.substr(groupStart))) {
            bytes += 4;
            digits = 0;
            break;
        }
        return false;
    }
    if (digits > 0) {
        if (bytes + 2 > kBytes) {
            return false;
        }
        bytes += 2;
    }
    // Eight written groups plus "::", as in "1:2:3:4:5:6:7::8", reach 16 bytes and fail.
    if (shortened) {
        // "::" stands for at least one group of zeros.
        return bytes < kBytes;
    }
    return bytes == kBytes;
}
