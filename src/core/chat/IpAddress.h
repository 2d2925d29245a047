#pragma once
// IP addresses in their text forms, read as the C library's inet_pton reads them: the same
// answer on every platform, with no socket library.

#include <string_view>

// A dotted quad: four decimal numbers of 0 to 255 without leading zeros ("127.0.0.1").
bool isIpv4Address(std::string_view text);

// An IPv6 address: eight groups of up to four hexadecimal digits, one run of groups shortened
// to "::", the last two groups optionally written as a dotted quad ("::ffff:127.0.0.1").
bool isIpv6Address(std::string_view text);
