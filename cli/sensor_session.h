#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli_effects.h"
#include "core/state/app_state.h"
#include "link/link.h"
#include "output_format.h"
#include "verb_args.h"

namespace kavrel::cli {

// Where a verb finds the sensor: --tcp HOST[:PORT] or --serial DEVICE [--baud RATE]; with
// --stats the link's statistics are said before the final status line; with --trace FILE
// every frame on the wire is written to FILE. --timeout MS limits every reply wait (the sensor's
// own 1.5 s on a serial line, 2 s over TCP, without it), --connect-timeout MS the TCP connect
// (4 s); --format picks how results are printed.
struct LinkOptions {
    LinkKind kind = LinkKind::Tcp;
    std::string host;
    int tcpPort = 5000;
    std::string device;
    int baudIndex = 4;
    bool printStatistics = false;
    std::optional<std::string> tracePath;
    std::optional<int> replyTimeoutMs;
    std::optional<int> connectTimeoutMs;
    OutputFormat format = OutputFormat::Text;
};

// The option names every sensor verb accepts besides its own; a verb that prints results adds
// --format (kFormatOption) to its own.
extern const std::vector<std::string_view> kLinkOptionNames;
extern const std::vector<std::string_view> kLinkSwitchNames;
inline constexpr std::string_view kFormatOption = "--format";

// Reads the link options; on a usage error `error` says why and nothing is returned.
std::optional<LinkOptions> parseLinkOptions(const VerbArgs& args, std::string& error);

// One verb's conversation with the sensor: the Qt application the link needs, the program
// state, the link, and Ctrl-C (SIGINT/SIGTERM) turned into a quit request that ends a wait at once.
class SensorSession {
  public:
    explicit SensorSession(const LinkOptions& options);
    ~SensorSession();

    // Starts the trace when one is asked for, then opens the serial device or connects to the
    // TCP server; false when either failed.
    bool open();
    // Opens the serial device or connects to the TCP server (again); a failure is said on
    // stderr when `report`. False when it failed.
    bool connectLink(bool report = true);
    bool interrupted() const { return state_.quitRequest == 1; }

    AppState& state() { return state_; }
    Link& link() { return *link_; }
    CliEffects& effects() { return effects_; }

    // Says statusText as the final line on standard error (after the link statistics with
    // --stats) and gives the exit code for `ok`: on failure the code that tells why (sensor not
    // reachable, busy, exchange failed, or 1 for anything else).
    int finish(bool ok);
    // The same with a code the verb decided (verification failed, a file it could not write).
    // The status is said as the error when `statusIsError`, else as a status beside the verb's
    // own message.
    int finishWith(int exit, bool statusIsError = false);

    // --expect-serial: asks the sensor's serial number by echo; false (and a message naming both
    // numbers) when it is not `expected` or the echo failed. Nothing is written to it then.
    bool isExpectedSensor(std::int32_t expected);
    // Another sensor than the one the verb began with answers (after a reconnect).
    void otherSensorAnswered() { wrongSensor_ = true; }

  private:
    int failureCode() const;
    // An exchange failed: time-out, bad frame, error reply, a line that went away.
    bool exchangeFailed() const;
    void onLineLost();

    LinkOptions options_;
    bool unreachable_ = false;  // the connect or the open failed
    bool busy_ = false;         // the conversation was closed at once
    bool lineLost_ = false;     // the line went away under an exchange
    bool wrongSensor_ = false;
    QElapsedTimer sinceConnect_;
    int argc_ = 1;
    std::vector<char*> argv_;
    std::unique_ptr<QCoreApplication> app_;
    AppState state_;
    CliEffects effects_;
    std::unique_ptr<Link> link_;
    struct InterruptWatch;
    std::unique_ptr<InterruptWatch> interrupt_;
};

// Common start of a sensor verb: parses the words with the verb's own valued options and
// switches and the link options, and builds the session. Returns nothing after printing a usage
// error (`exit` then holds the exit code).
struct VerbStart {
    VerbArgs args;
    LinkOptions link;
};
std::optional<VerbStart> startVerb(std::string_view verb, const std::vector<std::string>& words,
                                   std::vector<std::string_view> valued, int& exit,
                                   std::vector<std::string_view> switches = {});

// --expect-serial N of the verbs that write to the sensor: N as a 16-bit serial number
// (0..65535, or -32768..-1 as the sensor's signed word), nothing when absent. False on a bad N.
bool expectedSerialOption(const VerbArgs& args, std::optional<std::int32_t>& expected);
inline constexpr const char* kExpectSerialError =
    "--expect-serial takes the sensor's serial number, 0 to 65535";

// Reads the 0/1 value of an option such as --set; `fallback` when absent.
std::optional<int> setOption(const VerbArgs& args, std::string_view name, int fallback);
// Reads a RAM/EEPROM target option ("ram", "eeprom"); RAM when absent.
std::optional<TransferTarget> targetOption(const VerbArgs& args, std::string_view name);

}  // namespace kavrel::cli
