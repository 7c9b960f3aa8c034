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

std::vector<int> loggedOrders(const std::string& logPath) {
    std::vector<int> orders;
    for (const std::string& line : loggedRequests(logPath)) {
        std::istringstream bytes(line);
        std::string start;
        std::string order;
        if (bytes >> start >> order) orders.push_back(std::stoi(order, nullptr, 16));
    }
    return orders;
}

}  // namespace kavrel::testing
