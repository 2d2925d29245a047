/*
 * Checks a header name and value before they go onto the wire, refusing any pair that would break
 * its header line or start another one.
 */
#include "core/chat/HttpHeaders.h"

bool isValidHeader(std::string_view name, std::string_view value) {
    if (name.empty() || name.find_first_of(":\r\n\t ", 0) != std::string_view::npos ||
        name.find('\0') != std::string_view::npos) {
        return false;
    }
    return value.find_first_of("\r\n") == std::string_view::npos &&
           value.find('\0') == std::string_view::npos;
}
