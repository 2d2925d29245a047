/*
 * Parses INI bytes in two stages. The constructor only locates sections: it stores each section's
 * raw lines under its decoded name. value() parses a section on the first lookup that lands in it,
 * moving its keys into values_. readLine yields logical lines, unescapedKey decodes names, and
 * unescapedValue decodes values with escapes, quotes and lists. textOfSingle and textOfList then
 * reduce those values to text, which is kept in UTF-16 and returned as UTF-8.
 */
#include "core/chat/IniFile.h"

#include "core/chat/HexDigit.h"
#include "core/common/GbkCodec.h"

#include <array>
#include <iterator>
#include <utility>
#include <vector>

namespace {

// Used to skip between lines; unlike trimmed's test it does not count "\v" or "\f".
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::string_view trimmed(std::string_view text) {
    const auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// One logical line from `pos`: leading blank lines and whole-line comments skipped; a line goes
// on past a line break inside quotes or after a backslash. `equals` is the position of the
// first "=" outside quotes, or npos.
struct Line {
    std::size_t start = 0;
    std::size_t length = 0;
    std::size_t equals = std::string_view::npos;
};

bool readLine(std::string_view data, std::size_t& pos, Line& line) {
    bool inQuotes = false;
    // The Line is reused across calls, so its "=" position must be reset.
    line.equals = std::string_view::npos;
    line.start = pos;
    while (line.start < data.size() && isSpace(data[line.start])) {
        ++line.start;
    }
    std::size_t i = line.start;
    while (i < data.size()) {
        const char ch = data[i++];
        if (ch == '=') {
            if (!inQuotes && line.equals == std::string_view::npos) {
                // i has already moved past the "=", hence the minus one.
                line.equals = i - 1;
            }
        } else if (ch == '\n' || ch == '\r') {
            if (i == line.start + 1) {
                ++line.start;
            } else if (!inQuotes) {
                // Stepping back leaves the line break outside the line, and the next call skips it
                // as leading blank.
                --i;
                break;
            }
        } else if (ch == '\\') {
            // A backslash takes the next character with it, so an escaped line break continues the
            // line; a "\r\n" or "\n\r" pair after it is consumed as one break.
            if (i < data.size()) {
                const char escaped = data[i++];
                if (i < data.size()) {
                    const char after = data[i];
                    if ((escaped == '\n' && after == '\r') || (escaped == '\r' && after == '\n')) {
                        ++i;
                    }
                }
            }
        } else if (ch == '"') {
            inQuotes = !inQuotes;
        } else if (ch == ';') {
            // A ";" at the line start makes a whole-line comment, skipped with the blanks after
            // it. A ";" later in the line, outside quotes, ends the line, and the next call sees
            // it at its start and skips it as a comment. For "a=1 ;c\nb=2" the first call gives
            // "a=1 " with its "=" at 1, and the second gives "b=2".
            if (i == line.start + 1) {
                while (i < data.size() && data[i] != '\n' && data[i] != '\r') {
                    ++i;
                }
                while (i < data.size() && isSpace(data[i])) {
                    ++i;
                }
                line.start = i;
            } else if (!inQuotes) {
                --i;
                break;
            }
        }
    }
    pos = i;
    line.length = i - line.start;
    // The result is false once only blanks and comments remain, which ends the callers' loops.
    return line.length > 0;
}

// A section or key name: "\" stands for "/", "%XX" and "%UXXXX" for the character of that code.
std::u16string unescapedKey(std::string_view key) {
    // The text is decoded from UTF-8 first, so the percent codes below produce UTF-16 units.
    const std::u16string decoded = utf16FromUtf8(key);
    std::u16string result;
    for (std::size_t i = 0; i < decoded.size();) {
        const char16_t ch = decoded[i];
        if (ch == '\\') {
            result += u'/';
            ++i;
            continue;
        }
        // A "%" as the last character stays literal.
        if (ch != '%' || i == decoded.size() - 1) {
            result += ch;
            ++i;
            continue;
        }
        std::size_t digits = 2;
        std::size_t first = i + 1;
        if (decoded[i + 1] == 'U') {
            ++first;
            digits = 4;
        }
        unsigned code = 0;
        // With too few hex digits, the "%" is kept literally and scanning resumes after it, so
        // "%zz" stays "%zz" while "a%20b" becomes "a b".
        bool ok = first + digits <= decoded.size();
        for (std::size_t k = 0; ok && k < digits; ++k) {
            const int digit = hexDigitValue(decoded[first + k]);
            ok = digit >= 0;
            code = code << 4 | static_cast<unsigned>(digit);
        }
        if (!ok) {
            result += u'%';
            ++i;
            continue;
        }
        result += static_cast<char16_t>(code);
        i = first + digits;
    }
    return result;
}

// The length of the start of a UTF-8 sequence at the end of `bytes` that more bytes could
// still complete, or 0.
std::size_t heldBackLength(std::string_view bytes) {
    // The loop walks back over continuation bytes (10xxxxxx) to at most three bytes, looking for
    // the lead byte of the last sequence.
    for (std::size_t back = 1; back <= 3 && back <= bytes.size(); ++back) {
        const auto lead = static_cast<unsigned char>(bytes[bytes.size() - back]);
        if ((lead & 0xC0) == 0x80) {
            continue;
        }
        const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        // The function returns 0 when the sequence is already complete or when the byte cannot
        // lead a multi-byte sequence (ASCII, C0, C1 or above F4). For a tail "E4 B8", B8 is a
        // continuation byte, and E4 needs 3 bytes but has 2, so 2 bytes are held.
        if (length <= back || lead < 0xC2 || lead > 0xF4) {
            return 0;
        }
        if (back >= 2) {
            // The second byte narrows what may follow these leads.
            const auto second = static_cast<unsigned char>(bytes[bytes.size() - back + 1]);
            // These are the standard UTF-8 limits against overlong forms, surrogates and code
            // points beyond U+10FFFF; a tail that breaks them is decoded now rather than held.
            if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
                (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F)) {
                return 0;
            }
        }
        return back;
    }
    return 0;
}

// Bytes of a value are decoded as one stream, whatever stands between its pieces: a sequence
// cut by an escape or a quote goes on in the next piece, and one left unfinished at the end of
// the value is dropped, as Qt's decoder does.
void appendUtf8(std::u16string& text, std::string& held, std::string_view piece) {
    // `held` carries an unfinished tail from earlier pieces. Only the complete prefix is decoded,
    // and the tail stays for the next piece.
    held.append(piece);
    const std::size_t keep = heldBackLength(held);
    text += utf16FromUtf8(std::string_view(held).substr(0, held.size() - keep));
    held.erase(0, held.size() - keep);
}

// `limit` is the text's length after the last escape or quote, so characters those produced are
// never chopped: "a\t  " keeps its escaped tab and loses only the raw spaces.
void chopTrailingSpaces(std::u16string& text, std::size_t limit) {
    while (text.size() > limit && (text.back() == u' ' || text.back() == u'\t')) {
        text.pop_back();
    }
}

// A value: the text, or the list its unquoted commas make.
struct Value {
    std::u16string text;
    std::vector<std::u16string> list;
    bool isList = false;
};

Value unescapedValue(std::string_view str) {
    static constexpr std::array<std::pair<char, char>, 11> kEscapes{{{'a', '\a'},
                                                                     {'b', '\b'},
                                                                     {'f', '\f'},
                                                                     {'n', '\n'},
                                                                     {'r', '\r'},
                                                                     {'t', '\t'},
                                                                     {'v', '\v'},
                                                                     {'"', '"'},
                                                                     {'?', '?'},
                                                                     {'\'', '\''},
                                                                     {'\\', '\\'}}};
    Value value;
    std::string held;
    // inQuotes tracks being inside quotes. quoted records that the current item had any quote,
    // which turns off trailing-space chopping for that item.
    bool inQuotes = false;
    bool quoted = false;
    std::size_t i = 0;
    const auto skipSpaces = [&] {
        while (i < str.size() && (str[i] == ' ' || str[i] == '\t')) {
            ++i;
        }
    };
    skipSpaces();
    std::size_t chopLimit = 0;
    // The value ended inside an escape; its trailing blanks are then kept.
    bool ended = false;
    while (i < str.size() && !ended) {
        const char ch = str[i];
        if (ch == '\\') {
            ++i;
            // A lone backslash at the end ends the value.
            if (i >= str.size()) {
                ended = true;
                break;
            }
            const char escaped = str[i++];
            bool known = false;
            for (const auto& [letter, meaning] : kEscapes) {
                if (escaped == letter) {
                    value.text += static_cast<char16_t>(meaning);
                    known = true;
                }
            }
            if (known) {
                chopLimit = value.text.size();
                continue;
            }
            if (escaped == 'x' || (escaped >= '0' && escaped <= '7')) {
                const bool hex = escaped == 'x';
                // "\x" with no hex digit after it produces nothing, and the characters after it
                // are read normally.
                if (hex && (i >= str.size() || hexDigitValue(static_cast<char16_t>(str[i])) < 0)) {
                    if (i >= str.size()) {
                        ended = true;
                        break;
                    }
                    chopLimit = value.text.size();
                    continue;
                }
                char16_t code = hex ? 0 : static_cast<char16_t>(escaped - '0');
                // Digits are taken until the first non-digit with no length cap, and the code is
                // kept in 16 bits. For example, "\12" gives 1*8+2 = 10.
                while (i < str.size()) {
                    const int digit = hex ? hexDigitValue(static_cast<char16_t>(str[i]))
                                          : (str[i] >= '0' && str[i] <= '7' ? str[i] - '0' : -1);
                    if (digit < 0) {
                        break;
                    }
                    code = static_cast<char16_t>(code * (hex ? 16 : 8) + digit);
                    ++i;
                }
                value.text += code;
                // An escape that runs to the end ends the value as it is.
                ended = i >= str.size();
                chopLimit = value.text.size();
                continue;
            }
            // An escaped line break adds nothing; the other half of a "\r\n" or "\n\r" pair is
            // consumed with it.
            if (escaped == '\n' || escaped == '\r') {
                if (i < str.size() && (str[i] == '\n' || str[i] == '\r') && str[i] != escaped) {
                    ++i;
                }
            }
            // An unknown escape such as "\q" is consumed and adds nothing.
            chopLimit = value.text.size();
        } else if (ch == '"') {
            // The quote character itself is never added. Blanks after a closing quote are skipped,
            // so `"a"  ` is "a".
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes) {
                skipSpaces();
                chopLimit = value.text.size();
            }
        } else if (ch == ',' && !inQuotes) {
            // A quoted item keeps its trailing blanks.
            if (!quoted) {
                chopTrailingSpaces(value.text, chopLimit);
            }
            value.isList = true;
            value.list.push_back(std::move(value.text));
            value.text.clear();
            quoted = false;
            ++i;
            skipSpaces();
            // A new item starts with nothing protected from chopping.
            chopLimit = 0;
        } else {
            // The run starts at the current character, so a comma inside quotes, which reaches
            // this branch, is taken as text. The run stops at the next backslash, quote or comma.
            std::size_t j = i + 1;
            while (j < str.size() && str[j] != '\\' && str[j] != '"' && str[j] != ',') {
                ++j;
            }
            appendUtf8(value.text, held, str.substr(i, j - i));
            i = j;
        }
    }
    if (!ended && !quoted) {
        chopTrailingSpaces(value.text, chopLimit);
    }
    // The last item is added here, so "a,b" gives "a" and "b", and "a," ends with an empty item.
    if (value.isList) {
        value.list.push_back(std::move(value.text));
        value.text.clear();
    }
    return value;
}

bool startsWith(std::u16string_view text, std::u16string_view start) {
    return text.substr(0, start.size()) == start;
}

// The number of arguments of "@Rect(1 2 3 4)" and its kind: split at single spaces.
std::size_t argumentCount(std::u16string_view form, std::size_t open) {
    // Only the spaces after `open` are counted: "@Rect(1 2 3 4)" has three, giving 4.
    std::size_t count = 1;
    for (std::size_t i = open + 1; i < form.size(); ++i) {
        count += form[i] == u' ' ? 1 : 0;
    }
    return count;
}

// A single value as text, with its "@" form read: "@@x" is "@x", "@String(x)" is x,
// "@ByteArray(x)" its bytes taken as UTF-8, the forms of values without text (an invalid
// value, a rectangle, a size, a point) are empty. Qt's binary forms ("@Variant(", "@DateTime(")
// are not decoded: they stay the text they are, which no setting accepts.
std::u16string textOfSingle(const std::u16string& s) {
    if (s.empty() || s.front() != u'@') {
        return s;
    }
    if (s.back() == u')') {
        if (startsWith(s, u"@ByteArray(")) {
            std::string bytes;
            // Index 11 is just past "@ByteArray(", and the loop stops before the ")". Units above
            // 0xFF become "?" before the bytes are decoded.
            for (std::size_t i = 11; i + 1 < s.size(); ++i) {
                bytes += static_cast<char>(s[i] > 0xFF ? '?' : s[i]);
            }
            return utf16FromUtf8(bytes);
        }
        if (startsWith(s, u"@String(")) {
            // 8 is the length of "@String(", and 9 also drops the closing ")".
            return s.substr(8, s.size() - 9);
        }
        if ((startsWith(s, u"@Rect(") && argumentCount(s, 5) == 4) ||
            (startsWith(s, u"@Size(") && argumentCount(s, 5) == 2) ||
            (startsWith(s, u"@Point(") && argumentCount(s, 6) == 2) || s == u"@Invalid()") {
            return {};
        }
    }
    // "@@" stands for a literal leading "@"; an "@" text of no known form is returned unchanged.
    return startsWith(s, u"@@") ? s.substr(1) : s;
}

// A list as text: its items joined by ","; a list holding an "@" form has no text.
std::u16string textOfList(std::vector<std::u16string> items) {
    std::u16string joined;
    for (std::size_t k = 0; k < items.size(); ++k) {
        std::u16string& item = items[k];
        // An "@@" item loses one "@", and any other "@" item empties the whole list.
        if (!item.empty() && item.front() == u'@') {
            if (item.size() < 2 || item[1] != u'@') {
                return {};
            }
            item.erase(0, 1);
        }
        joined += (k ? u"," : u"") + item;
    }
    return joined;
}

} // namespace

IniFile::IniFile(std::string_view data) {
    // A UTF-8 byte-order mark is skipped.
    if (data.substr(0, 3) == "\xEF\xBB\xBF") {
        data.remove_prefix(3);
    }
    std::u16string section;
    std::size_t sectionStart = 0;
    std::size_t pos = 0;
    Line line;
    const auto flush = [&](std::size_t end) {
        // Text of a section name that appears again is joined to the earlier text with "\n", so
        // all its parts are parsed together later. Lines before the first section header go under
        // "".
        std::string& lines = unread_[section];
        if (!lines.empty()) {
            lines += '\n';
        }
        lines.append(data.substr(sectionStart, end - sectionStart));
    };
    while (readLine(data, pos, line)) {
        const std::string_view text = data.substr(line.start, line.length);
        // Only section headers matter here; key lines stay raw until a lookup. The text is never
        // empty, because readLine returned true.
        if (text.front() != '[') {
            continue;
        }
        flush(line.start);
        std::size_t close = text.find(']');
        // Without "]" the name runs to the end of the line, and the file counts as malformed.
        if (close == std::string_view::npos) {
            wellFormed_ = false;
            close = text.size();
        }
        const std::string_view name = trimmed(text.substr(1, close - 1));
        const auto equalsNoCase = [](std::string_view a, std::string_view b) {
            if (a.size() != b.size()) {
                return false;
            }
            for (std::size_t k = 0; k < a.size(); ++k) {
                // Only `a` is lowercased, so `b` must be given in lowercase.
                const char x = a[k] >= 'A' && a[k] <= 'Z' ? static_cast<char>(a[k] + 32) : a[k];
                if (x != b[k]) {
                    return false;
                }
            }
            return true;
        };
        // "general" in any case is the root section "". "%general" names a section literally
        // called "general", keeping the name's own case.
        if (equalsNoCase(name, "general")) {
            section.clear();
        } else {
            section =
                equalsNoCase(name, "%general") ? utf16FromUtf8(name.substr(1)) : unescapedKey(name);
            // The trailing "/" lets keys be joined as "section/key" and makes the prefix test in
            // value() match only whole section names.
            section += u'/';
        }
        // The section's text starts after its header line.
        sectionStart = pos;
    }
    // The last section runs to the point where readLine found nothing more.
    flush(line.start);
}

std::optional<std::string> IniFile::value(const std::string& key) {
    const std::u16string wanted = utf16FromUtf8(key);
    // The section a lookup reads: the last unread section name at or before the key, if the
    // key lies in it.
    auto after = unread_.upper_bound(wanted);
    if (after != unread_.begin()) {
        const auto candidate = std::prev(after);
        // Only a named section that is a prefix of the key gets parsed here.
        if (!candidate->first.empty() && startsWith(wanted, candidate->first)) {
            const std::u16string prefix = candidate->first;
            // The text is moved out and its entry erased, so each section is parsed at most once;
            // later lookups find its keys in values_.
            const std::string data = std::move(candidate->second);
            unread_.erase(candidate);
            std::size_t pos = 0;
            Line line;
            while (readLine(data, pos, line)) {
                if (line.equals == std::string_view::npos) {
                    continue;
                }
                const std::string_view text(data.data() + line.start, line.length);
                const std::size_t equals = line.equals - line.start;
                const Value value = unescapedValue(text.substr(equals + 1));
                // A key that appears again in the section overwrites the earlier value.
                values_[prefix + unescapedKey(trimmed(text.substr(0, equals)))] =
                    value.isList ? textOfList(value.list) : textOfSingle(value.text);
            }
        }
    }
    // Keys from sections parsed by earlier lookups are found here too.
    const auto found = values_.find(wanted);
    if (found == values_.end()) {
        return std::nullopt;
    }
    return utf8FromUtf16(found->second);
}
