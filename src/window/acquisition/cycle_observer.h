#pragma once

#include "core/acquisition/run_result.h"

namespace kavrel {

// Told of the acquisition loops' life: the outermost loop's start and end, and every cycle taken,
// before the cycle's request flags are served (so an observer may still hold one back).
class CycleObserver {
  public:
    virtual ~CycleObserver() = default;
    virtual void loopStarted() = 0;
    virtual void cycleTaken(const RunResult& result) = 0;
    virtual void loopEnded() = 0;
};

}  // namespace kavrel
