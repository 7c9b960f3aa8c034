#pragma once

#include <string>
#include <vector>

namespace kavrel::testing {

// What kavrel-sim wrote to its request log (--log) so far: one line of hex bytes per request
// received ("55 05 00 00 00 00 AA 3C"), in arrival order. Empty when there is no log yet.
std::vector<std::string> loggedRequests(const std::string& logPath);

// The order byte of every logged request.
std::vector<int> loggedOrders(const std::string& logPath);

// A logged request read as what it asks: its order byte and argument.
struct LoggedRequest {
    int order = 0;
    int argument = 0;
    bool operator==(const LoggedRequest&) const = default;
};
std::vector<LoggedRequest> loggedOrdersAndArguments(const std::string& logPath);

}  // namespace kavrel::testing
