/*
 * Keeps a list of addresses with the latest first and reads a port number out of typed text.
 */
#include "core/files/address_list.h"

#include <algorithm>
#include <cctype>

namespace kavrel {

namespace {

bool sameAddress(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

void enterAddress(std::vector<std::string>& list, const std::string& address) {
    // `address` must not refer to an entry of `list`, because this erase moves or destroys entries
    // before the insert reads it.
    std::erase_if(list, [&](const std::string& entry) { return sameAddress(entry, address); });
    list.insert(list.begin(), address);
    if (list.size() > kAddressListLimit) list.resize(kAddressListLimit);
}

int portFromText(std::string_view text) {
    constexpr int kCap = 999999;
    int value = 0;
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return 0;
    for (const char c : text.substr(first)) {
        if (c < '0' || c > '9') break;
        // Capping at each digit keeps the sum below 10 million, so a long run of digits cannot
        // overflow.
        value = std::min(kCap, value * 10 + (c - '0'));
    }
    return value;
}

}  // namespace kavrel
