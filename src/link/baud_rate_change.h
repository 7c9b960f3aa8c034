#pragma once

#include "core/protocol/operation_result.h"

namespace kavrel {

class Link;

// Asks the sensor for the rate of `baudIndex` (at the old rate), then reopens COM port `comPort`
// at the new one. Shows and logs each step. Done when the sensor agreed and the port is open at
// the new rate (a refused order leaves the port open at the old rate). The view names the port
// once it was opened again.
OperationResult ChangeBaudRate(Link& link, int comPort, int baudIndex);

}  // namespace kavrel
