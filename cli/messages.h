#pragma once

#include <string>
#include <string_view>

namespace kavrel::cli {

// Standard error carries everything that is not a result: status texts, retries, link
// statistics, warnings and errors. With --quiet only errors are said.
void setQuiet(bool quiet);
bool quiet();

// A status or progress line; said once, however often the same line comes in a row.
void sayStatus(const std::string& line);
// An error or a warning: said even with --quiet, and once as well.
void sayError(const std::string& line);

// Writes `text` to standard output at once. On failure `error` holds the reason ("cannot write
// standard output: No space left on device"), which the caller says; it is not said again when
// the verb ends.
bool writeStandardOutput(std::string_view text, std::string& error);

// Flushes and closes standard output. When a result could not be written there (a full device,
// a closed pipe), says so on standard error and returns kExitFailed instead of `exit`.
int finishStandardOutput(int exit);

}  // namespace kavrel::cli
