#pragma once
// A settings file in the INI format, read as Qt's QSettings reads its INI files on Linux, so a
// file a user wrote for one reads the same with the other: "[section]" lines, "key=value"
// lines, ";" comments, quoted values with C escapes, a comma making a list, "%XX" and "\" in
// section and key names, and the "@" forms of values. Keys are case-sensitive.

#include <map>
#include <optional>
#include <string>
#include <string_view>

class IniFile {
public:
    explicit IniFile(std::string_view bytes);

    // False when a section line lacks its "]": QSettings then reports a format error.
    bool wellFormed() const { return wellFormed_; }

    // The value of `key` (section and key name joined by "/", as "chatbot/host") as UTF-8 text:
    // a list joined again by ",", a value of a form with no text (as "@Invalid()") empty. None
    // when the file does not hold it. As in QSettings, a section is read by the first lookup
    // for which it is the last section name at or before the key: a section named between
    // another one and its key (as "[chatbot/h]" between "[chatbot]" and "chatbot/host") hides
    // that key.
    std::optional<std::string> value(const std::string& key);

private:
    bool wellFormed_ = true;
    // The unread sections by their names ending in "/" ("" for the general section), each
    // with its lines; and the keys of the sections read so far.
    std::map<std::u16string, std::string> unread_;
    std::map<std::u16string, std::u16string> values_;
};
