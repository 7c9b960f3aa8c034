/*
 * Computes the pause before a reconnect try, decides which loop ends deserve one, and words the
 * progress texts. Nothing here keeps state: the caller counts the tries and passes the number in.
 */
#include "core/acquisition/reconnect_plan.h"

#include <algorithm>

namespace kavrel {

int reconnectDelayMs(int attempt) {
    long long delay = kReconnectFirstDelayMs;
    // The ceiling test ends the doubling early, so a huge attempt number cannot overflow. Try 5
    // reaches 8000 and is cut to 5000 below; an attempt below 1 gets the first delay.
    for (int i = 1; i < attempt && delay < kReconnectMaxDelayMs; ++i) delay *= 2;
    return static_cast<int>(std::min<long long>(delay, kReconnectMaxDelayMs));
}

std::string reconnectingText(int attempt) {
    return "Reconnecting ... (try " + std::to_string(attempt) + ")";
}

std::string cycleRetryText(int retry, const std::string& failure) {
    return "Cycle retry " + std::to_string(retry) + " of " + std::to_string(kCycleRetries) +
           " after: " + failure;
}

bool reconnectsAfter(LoopEnd end) {
    return end != LoopEnd::Stopped;
}

// The serial number appears only in the texts for a sensor that identified itself.
std::string reconnectOutcomeText(int attempt, ReconnectOutcome outcome, std::int16_t serial) {
    const std::string prefix = "Reconnect try " + std::to_string(attempt) + ": ";
    switch (outcome) {
        case ReconnectOutcome::NoLink:
            return prefix + "no link";
        case ReconnectOutcome::NotIdentified:
            return prefix + "link up, sensor not identified";
        case ReconnectOutcome::SameSensor:
            return prefix + "sensor " + std::to_string(serial) + " is back, the loop goes on";
        case ReconnectOutcome::OtherSensor:
            return prefix + "another sensor (serial number " + std::to_string(serial) +
                   ") answers; no loop resumed";
    }
    return prefix;
}

}  // namespace kavrel
