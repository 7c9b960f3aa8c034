/*
 * Reads the simulator's request log back, as lines of hex bytes or as orders and arguments. The
 * functions build on one another, and each call opens the file anew, so a later call sees what was
 * added since.
 */
#include "support/simulator_log.h"

#include <fstream>
#include <sstream>

namespace kavrel::testing {

std::vector<std::string> loggedRequests(const std::string& logPath) {
    std::ifstream log(logPath);
    std::vector<std::string> lines;
    // The simulator writes each line whole; a line without its end is still being written.
    for (std::string line; std::getline(log, line) && !log.eof();)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

std::vector<LoggedRequest> loggedOrdersAndArguments(const std::string& logPath) {
    std::vector<LoggedRequest> requests;
    for (const std::string& line : loggedRequests(logPath)) {
        std::istringstream bytes(line);
        std::string start;
        std::string order;
        // A line with fewer than two bytes is skipped, so the result can be shorter than the log.
        if (!(bytes >> start >> order)) continue;
        LoggedRequest request{std::stoi(order, nullptr, 16), 0};
        // The argument follows the order, low byte first.
        std::string low;
        std::string high;
        // "55 C2 34 12" gives 0x34 | 0x12 << 8 = 0x1234; without both bytes the argument stays 0.
        if (bytes >> low >> high)
            request.argument = std::stoi(low, nullptr, 16) | std::stoi(high, nullptr, 16) << 8;
        requests.push_back(request);
    }
    return requests;
}

std::vector<int> loggedOrders(const std::string& logPath) {
    std::vector<int> orders;
    for (const LoggedRequest& request : loggedOrdersAndArguments(logPath))
        orders.push_back(request.order);
    return orders;
}

}  // namespace kavrel::testing
