#pragma once

#include <cstdio>
#include <optional>
#include <span>
#include <string>

#include "core/acquisition/result_csv_columns.h"
#include "core/acquisition/run_result.h"
#include "sensor_session.h"

namespace kavrel::cli {

// --cycles N (until Ctrl-C when absent) and --csv FILE ("-" for standard output) of the polling
// verbs.
struct PollOptions {
    std::optional<long> cycles;
    std::optional<std::string> csvPath;
};
std::optional<PollOptions> pollOptions(const VerbArgs& args, std::string& error);

// One polled cycle as the sinks take it.
struct PolledCycle {
    long cycle = 0;
    const RunResult& result;
    std::span<const std::int16_t> video;     // empty for run
    std::span<const std::int16_t> spectrum;  // empty for run
};

// Where the results go: the CSV file of --csv (the window's REC columns), else standard output
// in the format of --format (text lines, the same CSV, or one JSON object per cycle). Every write
// is checked; a failed one ends the poll with a message naming the file and the reason.
class ResultSink {
  public:
    ResultSink(const std::optional<std::string>& csvPath, OutputFormat format,
               const ResultColumns& columns);
    ~ResultSink();
    ResultSink(const ResultSink&) = delete;
    ResultSink& operator=(const ResultSink&) = delete;

    // False (with the reason in error()) when the CSV file cannot be created.
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    // False once a write failed.
    bool put(const PolledCycle& cycle);
    // Closes the CSV file; false when what it wrote did not all reach it.
    bool close();

  private:
    bool writeText(const std::string& text);

    OutputFormat format_;
    ResultColumns columns_;
    std::FILE* file_ = nullptr;  // the CSV file, or standard output
    bool ownFile_ = false;
    bool csv_ = false;
    bool headerDone_ = false;
    std::string name_;
    std::string error_;
};

}  // namespace kavrel::cli
