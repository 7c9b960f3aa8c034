#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kavrel {

// The recently used IP addresses keep at most this many entries, the latest first.
inline constexpr std::size_t kAddressListLimit = 10;

// Puts `address` at the top of the list. An entry of the same text (host names ignore letter
// case, so the comparison does too) moves up instead of appearing twice; entries beyond the
// limit drop off the end.
void enterAddress(std::vector<std::string>& list, const std::string& address);

// The TCP port a typed port number stands for: its leading decimal digits after any blanks, 0
// when there are none ("5000x" is 5000, "" and "abc" are 0). Values beyond the port range stay
// beyond it (capped at 999999), so the connect reports them.
int portFromText(std::string_view text);

}  // namespace kavrel
