#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "sim/testing/sim_process.h"

namespace kavrel::soak {

// Counts the requests kavrel-sim received from its request log, read on as it grows.
class RequestCounter {
  public:
    explicit RequestCounter(std::string logPath);
    ~RequestCounter();
    RequestCounter(const RequestCounter&) = delete;
    RequestCounter& operator=(const RequestCounter&) = delete;

    // Reads what the simulator has logged since the last call; the total so far.
    std::uint64_t update();

  private:
    std::string path_;
    int fd_ = -1;
    std::uint64_t count_ = 0;
};

// One fault armed at a time through the simulator's stdin, on every N-th request with N drawn
// from 50..150, so about 1% of the exchanges go wrong; each time the armed fault has struck, the
// next kind is drawn. It is armed only while no exchange waits: the simulator then has logged
// every request it received, so the strikes fall on known request numbers.
class FaultInjector {
  public:
    // The kinds a request without a store can meet; store-different strikes only on stores.
    static const std::vector<std::string>& kinds();

    FaultInjector(sim::testing::SimProcess& sim, RequestCounter& requests, std::uint32_t seed);

    // Call while no exchange waits: books the strikes of the armed fault and re-arms after one.
    // False when the simulator refused a command.
    bool step();
    // Switches faults off and books the strikes so far.
    bool stop();

    // Requests numbered 1.. that met a fault, with the kind that struck them.
    const std::map<std::uint64_t, std::string>& strikes() const { return strikes_; }
    std::uint64_t strikesAfter(std::uint64_t request) const;
    const std::string& lastError() const { return error_; }

  private:
    bool arm();
    void book(std::uint64_t requests);

    sim::testing::SimProcess& sim_;
    RequestCounter& requests_;
    std::mt19937 random_;
    std::vector<std::string> deck_;
    bool armed_ = false;
    std::string kind_;
    std::uint64_t armedAt_ = 0;
    std::uint64_t everyN_ = 0;
    std::map<std::uint64_t, std::string> strikes_;
    std::string error_;
};

}  // namespace kavrel::soak
