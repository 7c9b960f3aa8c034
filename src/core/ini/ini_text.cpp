/*
 * Holds the byte-level rules for INI text: trimming, name comparison, escaping and unescaping of
 * strings, and integer parsing. The functions share no state and work on ASCII values without
 * consulting the locale. escapeIniString and unescapeIniString are a pair: what the first writes,
 * the second turns back into the same bytes, so a new escape has to be added to both.
 */
#include "core/ini/ini_text.h"

#include <charconv>

namespace kavrel {

bool isIniSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The result is a view into the caller's bytes and must not outlive them; text of nothing but
// white space gives an empty view.
std::string_view trimIni(std::string_view text) {
    while (!text.empty() && isIniSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isIniSpace(text.back())) text.remove_suffix(1);
    return text;
}

namespace {

char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool isControl(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}

}  // namespace

bool iniNamesEqual(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    return true;
}

std::string escapeIniString(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '"':
                out += "\\\"";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default: {
                // The unsigned value keeps the table index in range: a signed char could shift to
                // a negative one. Byte 0x1B gives digits 1 and 11, written as \x1b.
                const auto byte = static_cast<unsigned char>(c);
                if (isControl(byte)) {
                    out += "\\x";
                    out.push_back(kHex[byte >> 4]);
                    out.push_back(kHex[byte & 0x0F]);
                } else {
                    out.push_back(c);
                }
            }
        }
    }
    return out;
}

std::string unescapeIniString(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A backslash in last place has nothing to escape and is copied, which also keeps the read
        // of text[i + 1] below inside the text.
        if (c != '\\' || i + 1 == text.size()) {
            out.push_back(c);
            continue;
        }
        const char next = text[i + 1];
        switch (next) {
            case '\\':
                out.push_back('\\');
                ++i;
                break;
            case '"':
                out.push_back('"');
                ++i;
                break;
            case 't':
                out.push_back('\t');
                ++i;
                break;
            case 'n':
                out.push_back('\n');
                ++i;
                break;
            case 'r':
                out.push_back('\r');
                ++i;
                break;
            case 'x': {
                const int high = i + 2 < text.size() ? hexValue(text[i + 2]) : -1;
                const int low = i + 3 < text.size() ? hexValue(text[i + 3]) : -1;
                // With fewer than two hex digits only the backslash is copied; the x and what
                // follows pass through the next rounds as plain text. A full \x1b gives 1 * 16 +
                // 11 = 27.
                if (high < 0 || low < 0) {
                    out.push_back(c);
                    break;
                }
                out.push_back(static_cast<char>(high * 16 + low));
                i += 3;
                break;
            }
            default:
                out.push_back(c);
                break;
        }
    }
    return out;
}

std::optional<long long> parseIniInteger(std::string_view text) {
    text = trimIni(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // from_chars accepts a minus but no plus, so the plus is removed by hand; the digit test
        // then stops "+-5" from being read as -5.
        if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    }
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    // Empty text and overflow show up in ec, while "12ab" parses as 12 and is refused because end
    // stops at the 'a'.
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace kavrel
