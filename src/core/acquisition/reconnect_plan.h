#pragma once

#include <cstdint>
#include <string>

namespace kavrel {

// How a link that went away during a run or video loop is won back when the user has asked for
// it: a try to reconnect after a pause that starts at half a second and doubles up to a ceiling,
// and, while the line is still up, a few more tries of a cycle whose exchange failed.

inline constexpr int kReconnectFirstDelayMs = 500;
inline constexpr int kReconnectMaxDelayMs = 5000;
// Tries of a failed cycle on a line that is still up, before the loop ends.
inline constexpr int kCycleRetries = 3;

// The pause before try `attempt` (1, 2, ...): 500, 1000, 2000, 4000, then 5000 ms each.
int reconnectDelayMs(int attempt);

// "Reconnecting ... (try 3)"
std::string reconnectingText(int attempt);

// "Cycle retry 2 of 3 after: Timeout RS232-Line!"
std::string cycleRetryText(int retry, const std::string& failure);

// Why a loop ended, as far as reconnecting cares.
enum class LoopEnd {
    Stopped,       // the user or the closing window ended it
    Timeout,       // an exchange got no complete reply in time, the line still up
    ServerClosed,  // the sensor's server closed the TCP conversation
    DeviceLost,    // the serial device vanished
};

// A loop ended this way is worth reconnecting for (only when the option is on).
bool reconnectsAfter(LoopEnd end);

// What the try to reconnect came to, for the status line and the connection log.
enum class ReconnectOutcome {
    NoLink,         // opening or connecting failed; another try follows
    NotIdentified,  // the link is up, the sensor did not identify; another try follows
    SameSensor,     // the sensor of before: the loop goes on
    OtherSensor,    // another serial number answers: no loop resumes
};

std::string reconnectOutcomeText(int attempt, ReconnectOutcome outcome, std::int16_t serial);

}  // namespace kavrel
