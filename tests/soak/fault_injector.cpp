/*
 * Drives the simulator's faults and works out which requests they hit, purely by counting. The
 * newlines in the request log give the number of requests so far; from the number at arming and
 * the interval N, the struck requests follow by arithmetic. A step does nothing until the armed
 * fault has struck, then books its strikes, switches it off and arms the next kind. A refused
 * command leaves its text in the error and returns false.
 */
#include "fault_injector.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <iterator>
#include <utility>

namespace kavrel::soak {

RequestCounter::RequestCounter(std::string logPath) : path_(std::move(logPath)) {}

RequestCounter::~RequestCounter() {
    if (fd_ >= 0) ::close(fd_);
}

// The descriptor stays open between calls, so each read goes on where the last ended. A log that
// can't be opened yet leaves the count as it is and is tried again on the next call.
std::uint64_t RequestCounter::update() {
    if (fd_ < 0) fd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) return count_;
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(fd_, chunk, sizeof chunk);
        if (got <= 0) break;
        count_ += static_cast<std::uint64_t>(
            std::count(chunk, chunk + static_cast<std::size_t>(got), '\n'));
    }
    return count_;
}

const std::vector<std::string>& FaultInjector::kinds() {
    static const std::vector<std::string> all = {"no-reply",         "late-reply",
                                                 "bad-header-crc",   "bad-data-crc",
                                                 "error-1",          "error-2",
                                                 "error-other",      "short-data",
                                                 "oversized-length", "disconnect-mid-reply",
                                                 "split-reply",      "garbage-before"};
    return all;
}

FaultInjector::FaultInjector(sim::testing::SimProcess& sim, RequestCounter& requests,
                             std::uint32_t seed)
    : sim_(sim), requests_(requests), random_(seed) {}

void FaultInjector::book(std::uint64_t requests) {
    if (!armed_) return;
    // Armed at request 1000 with N = 60, a count of 1130 books 1060 and 1120. Booking the same
    // range twice rewrites the same keys, so step() and stop() may both do it.
    for (std::uint64_t at = armedAt_ + everyN_; at <= requests; at += everyN_) strikes_[at] = kind_;
}

bool FaultInjector::arm() {
    // Drawn from a shuffled deck of every kind, so even a short soak meets each of them.
    if (deck_.empty()) {
        deck_ = kinds();
        std::shuffle(deck_.begin(), deck_.end(), random_);
    }
    kind_ = deck_.back();
    deck_.pop_back();
    everyN_ = std::uniform_int_distribution<std::uint64_t>(50, 150)(random_);
    // Read before the command is sent, as the strikes are counted from this number.
    armedAt_ = requests_.update();
    const std::string answer = sim_.control("fault " + kind_ + " " + std::to_string(everyN_));
    armed_ = answer.rfind("ok", 0) == 0;
    if (!armed_) error_ = "fault " + kind_ + ": " + answer;
    return armed_;
}

bool FaultInjector::step() {
    const std::uint64_t requests = requests_.update();
    if (armed_ && requests < armedAt_ + everyN_) return true;
    book(requests);
    if (armed_ && !stop()) return false;
    return arm();
}

bool FaultInjector::stop() {
    // Must come before armed_ is cleared, because book() ignores a disarmed fault.
    book(requests_.update());
    armed_ = false;
    const std::string answer = sim_.control("fault off");
    if (answer.rfind("ok", 0) == 0) return true;
    error_ = "fault off: " + answer;
    return false;
}

// upper_bound leaves out a strike on `request` itself.
std::uint64_t FaultInjector::strikesAfter(std::uint64_t request) const {
    return static_cast<std::uint64_t>(std::distance(strikes_.upper_bound(request), strikes_.end()));
}

}  // namespace kavrel::soak
