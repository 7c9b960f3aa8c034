#pragma once

namespace kavrel {

class Link;

// Asks the sensor for the rate of `baudIndex` (at the old rate), then reopens COM port `comPort`
// at the new one. Shows and logs each step. Returns 1 when the sensor agreed and the port is open
// at the new rate, else -1 (a refused order leaves the port open at the old rate).
int ChangeBaudRate(Link& link, int comPort, int baudIndex);

}  // namespace kavrel
