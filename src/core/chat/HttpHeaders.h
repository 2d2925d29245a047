#pragma once
// What every request object lets onto the wire as a header, whichever HTTP library carries it.

#include <string_view>

// A header the wire could not carry as one line is refused, so no text can add a header line
// of its own: a name with no ":", white space, line end or NUL, a value with no line end or NUL.
bool isValidHeader(std::string_view name, std::string_view value);
