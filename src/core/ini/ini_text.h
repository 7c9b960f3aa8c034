#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kavrel {

// Text rules shared by the INI reader and writer.

// Blanks, tabs and the other white-space bytes of the C locale.
bool isIniSpace(char c);
std::string_view trimIni(std::string_view text);

// Section names and tags compare without regard to ASCII case.
bool iniNamesEqual(std::string_view a, std::string_view b);

// Backslash, double quote, tab, LF and CR become \\ \" \t \n \r; every other control byte
// becomes \x and two lower-case hex digits. All other bytes pass unchanged.
std::string escapeIniString(std::string_view text);

// Undoes escapeIniString. An escape it does not know (or a lone trailing backslash) stays
// as written, so hand-edited files with Windows paths keep their backslashes.
std::string unescapeIniString(std::string_view text);

// A decimal integer with an optional sign and nothing else around it (after trimming).
// Nothing for text that is no integer or does not fit 64 bits.
std::optional<long long> parseIniInteger(std::string_view text);

}  // namespace kavrel
