/*
 * Declares the raw-frame handlers that the offline verb table points to.
 */
#pragma once

#include <string>
#include <vector>

#include "verb.h"

namespace kavrel::cli {

int runFrame(const std::vector<std::string>& args);
int runCrc(const std::vector<std::string>& args);

}  // namespace kavrel::cli
