#pragma once

#include <fstream>
#include <optional>
#include <ostream>
#include <string>

#include "sensor_session.h"

namespace kavrel::cli {

// --cycles N (until Ctrl-C when absent) and --csv FILE of the polling verbs.
struct PollOptions {
    std::optional<long> cycles;
    std::optional<std::string> csvPath;
};
std::optional<PollOptions> pollOptions(const VerbArgs& args, std::string& error);

// Where the result lines go: the CSV file when one is given, else stdout. Reports a file that
// cannot be created.
class ResultSink {
  public:
    explicit ResultSink(const std::optional<std::string>& csvPath);
    bool ok() const { return !csv_ || file_.good(); }
    bool csv() const { return csv_; }
    std::ostream& out();

  private:
    bool csv_ = false;
    std::ofstream file_;
};

}  // namespace kavrel::cli
