#pragma once

#include "core/config/parameter_set.h"

namespace kavrel::testing {

// Both sets as the program starts them before anything is read.
inline SensorConfiguration defaults() {
    SensorConfiguration config;
    initParameterData(config);
    return config;
}

}  // namespace kavrel::testing
