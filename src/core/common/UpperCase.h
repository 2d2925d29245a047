#pragma once
// The upper case of one UTF-16 unit by Unicode's simple case mapping, as the file listing
// orders and matches names: a unit whose upper case lies outside the Basic Multilingual Plane,
// and every surrogate, stays as it is. The table is written by tools/make_text_tables.cpp.

char16_t upperCaseUnit(char16_t unit);
