#pragma once

#include <QCoreApplication>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli_effects.h"
#include "core/state/app_state.h"
#include "link/link.h"
#include "verb_args.h"

namespace kavrel::cli {

// Where a verb finds the sensor: --tcp HOST[:PORT] or --serial DEVICE [--baud RATE]; with
// --stats the link's statistics are printed before the final status line; with --trace FILE
// every frame on the wire is written to FILE.
struct LinkOptions {
    LinkKind kind = LinkKind::Tcp;
    std::string host;
    int tcpPort = 5000;
    std::string device;
    int baudIndex = 4;
    bool printStatistics = false;
    std::optional<std::string> tracePath;
};

// The option names every sensor verb accepts besides its own.
extern const std::vector<std::string_view> kLinkOptionNames;
extern const std::vector<std::string_view> kLinkSwitchNames;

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

    // Prints statusText as the final line (after the link statistics with --stats) and gives the
    // exit code for `ok`.
    int finish(bool ok);

  private:
    LinkOptions options_;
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

// Reads the 0/1 value of an option such as --set; `fallback` when absent.
std::optional<int> setOption(const VerbArgs& args, std::string_view name, int fallback);
// Reads a RAM/EEPROM target option ("ram", "eeprom"); RAM when absent.
std::optional<TransferTarget> targetOption(const VerbArgs& args, std::string_view name);

}  // namespace kavrel::cli
